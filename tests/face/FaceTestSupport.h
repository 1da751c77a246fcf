#pragma once

// What the face tests stand on: the product editor with its members opened
// to the tests, resource tables made by the test (real PNG bytes and JSON
// text behind a mirl::ArtSource), a play head and real audio blocks to feed
// the processor's published members; and from tests/support a recorder of
// every area the editor asks to repaint, real windows and message pumping,
// and rendering into images.

#include "ArtTable.h"
#include "Desktop.h"
#include "ProcessorRig.h"
#include "Rendering.h"
#include "RepaintRecorder.h"

#include "PluginEditor.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace facetest
{
//==============================================================================
// The product editor with its state reachable from the tests.
class Probe : public VelmoraEditor
{
public:
    explicit Probe (VelmoraProcessor& p) : VelmoraEditor (p) {}
    Probe (VelmoraProcessor& p, const mirl::ArtSource& source) : VelmoraEditor (p, source) {}

    using VelmoraEditor::animator;
    using VelmoraEditor::captionAreas;
    using VelmoraEditor::curve;
    using VelmoraEditor::eject;
    using VelmoraEditor::ejectStartMs;
    using VelmoraEditor::ejecting;
    using VelmoraEditor::faders;
    using VelmoraEditor::glow;
    using VelmoraEditor::hasLastPos;
    using VelmoraEditor::lastPos;
    using VelmoraEditor::onSwitch;
    using VelmoraEditor::pointerAngle;
    using VelmoraEditor::pointerInit;
    using VelmoraEditor::pointerVelocity;
    using VelmoraEditor::reelTurns;
    using VelmoraEditor::skin;
    using VelmoraEditor::stereoSelector;

    // Ticks only when a test asks for one.
    void holdAnimation() { animator.stopTimer(); }

    // Stops the animation's clock at `ms`, where it stays until set again.
    void setClock (double ms) { clockMs = [ms] { return ms; }; }

    // Where the tests' eject presses fall on the animation's clock.
    static constexpr double pressMs = 1.0e6;

    // An eject accepted `seconds` before the clock's now, which then stands still.
    void startEjectAgo (double seconds)
    {
        ejecting = true;
        ejectStartMs = pressMs;
        setClock (pressMs + seconds * 1000.0);
    }
};

//==============================================================================
// Resource tables made by the tests. Each has its own name list (the art
// store cache's key) and lookup function.
enum class Fixture
{
    solid,       // every face picture as a solid colour, the product's layout numbers
    keyless,     // the same pictures, a layout document with no face keys
    panelOnly,   // the panel but no cap0
    cap0Only,    // cap0 but no panel
    undecodable, // every picture present, none of them decodes
    narrowWindow,// the solid pictures, a curve window 4 by 5 design pixels
    count
};

mirl::ArtSource source (Fixture);

// The fixtures' pointer: its layout square at 1x ("pointer" in their layout),
// and the mark on its picture's tip, at the top centre (1x pixels).
namespace pointerFixture
{
inline const juce::Rectangle<float> square { 409.7f, 176.2f, 87.5f, 87.5f };
inline constexpr int tipWidth = 12;
inline constexpr int tipLength = 20;
}

// Colours of the solid fixture pictures.
namespace colour
{
inline const juce::Colour panel { 0xFF404040 };
inline const juce::Colour cap { 0xFF2060C0 };
inline const juce::Colour reel { 0xFFC0C020 };
inline const juce::Colour pointer { 0xFFFF0000 };
inline const juce::Colour pointerTip { 0xFF0000FF }; // a mark at the pointer's tip, straight up when unturned
inline const juce::Colour onButton { 0xFF20C0C0 };
inline const juce::Colour lampLit { 0xFFFFFF00 };
inline const juce::Colour cdTray { 0xFFC060C0 };
inline const juce::Colour ejectButton { 0xFF60C060 };
inline const juce::Colour recess { 0xFF0B0B0A };
inline const juce::Colour phosphor { 0xFF86FFA6 };
}

using testsupport::RepaintRecorder;

//==============================================================================
// A play head whose position the test moves.
struct TestPlayHead final : juce::AudioPlayHead
{
    bool present = true;
    double seconds = 0.0;

    juce::Optional<PositionInfo> getPosition() const override;
};

// A stereo (or mono) sine block through the processor; amplitude 0 runs silence.
void runBlock (VelmoraProcessor&, int numSamples, float amplitude, int channels = 2);

// Sets a parameter from the host side, on the message thread.
using rig::setParameter;

using testsupport::pumpPendingMessages;

//==============================================================================
using testsupport::describe;
using testsupport::pixelAt;
using testsupport::render;
using testsupport::renderScales;
using testsupport::writeRender;

// Largest channel difference (r, g, b).
int distance (juce::Colour, juce::Colour);

// The points of a path's sub-paths, in order.
std::vector<juce::Point<float>> pointsOf (const juce::Path&);
}

#pragma once

// The product's editor window. With the face pictures it shows the pictured
// hi-fi unit: the controls become invisible input areas over the panel, and
// the editor paints what moves (reels, the response curve in its window, the
// CD tray, the ON switch and lamp, the selector pointer, the fader caps) and
// animates it at 60 Hz. Without them the same controls draw themselves in a
// plain column layout with a caption under each fader.

#include "PluginProcessor.h"
#include "VelmoraControls.h"

#include "mirl/EditorBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class VelmoraEditor : public mirl::EditorBase
{
public:
    explicit VelmoraEditor (VelmoraProcessor&);
    ~VelmoraEditor() override;

    void paint (juce::Graphics&) override;
    void layoutContent (juce::Rectangle<int> contentArea) override;

    // Face mode: the skin holds "panel" and "cap0" with bytes at some density.
    // Decodes nothing.
    bool hasFace() const;

    // A layout key's rectangle in design pixels, or the fallback.
    juce::Rectangle<float> rect (const char* key, juce::Rectangle<float> fallback) const;

    // Design pixels to window pixels, unrounded.
    juce::Rectangle<float> toScreen (juce::Rectangle<float> design) const;

    // The combined response of the six faders as a path in design pixels.
    void rebuildCurve();

    // One animation step: reels, glow, pointer spring, the end of an eject.
    void tick();

    // The eject button's click: starts the tray's judder unless one started
    // less than five seconds ago.
    void pressEject();

    // The tray's displacement (a fraction of 4 design pixels, down positive)
    // at a time in seconds since the accepted press.
    float trayOffset (double seconds) const;

    // Where the selector pointer rests, in degrees, leaning while the knob is held.
    float pointerTarget() const;

    // The 60 Hz animation timer; it runs its callback and nothing else.
    class Animator : public juce::Timer
    {
    public:
        Animator() = default;
        ~Animator() override;

        void timerCallback() override;

        std::function<void()> callback;

        JUCE_DECLARE_NON_COPYABLE (Animator)
    };

    // The invisible eject button over the face's eject picture.
    class Eject : public juce::Button
    {
    public:
        Eject();
        ~Eject() override;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        JUCE_DECLARE_NON_COPYABLE (Eject)
    };

    // The words of one band: its fader's title and description, and the
    // caption and frequency painted under it in the column layout.
    struct BandText
    {
        const char* caption;
        const char* title;
        const char* frequency;
        const char* description;
    };

    static const std::array<BandText, velmora::numBands> text;

protected:
    // Builds the editor on another resource table (the product's own is the
    // usual one); tests use it to stand the face on tables of their own.
    VelmoraEditor (VelmoraProcessor&, const mirl::ArtSource&);

    VelmoraProcessor& processorRef;
    std::array<std::unique_ptr<velmoraui::Fader>, velmora::numBands> faders;
    std::array<juce::Rectangle<int>, velmora::numBands> captionAreas;
    velmoraui::Selector stereoSelector;
    velmoraui::OnButton onSwitch;
    Eject eject;
    Animator animator;
    juce::Path curve;
    float glow = 0.0f;
    float reelTurns = 0.0f;
    double lastPos = 0.0;
    bool hasLastPos = false;
    // The animation's clock in milliseconds: the high-resolution counter.
    // Tests give it one of their own, so that the phase a paint shows does not
    // depend on how fast the machine renders.
    std::function<double()> clockMs = [] { return juce::Time::getMillisecondCounterHiRes(); };
    double ejectStartMs = -1.0e9;
    bool ejecting = false;
    float pointerAngle = 0.0f;
    float pointerVelocity = 0.0f;
    bool pointerInit = false;

private:
    void faderChanged (int band, const std::function<void()>& previous);
    void selectorChanged();
    void onSwitchChanged();

    // Repaints the smallest whole-pixel rectangle holding a design rectangle.
    void repaintDesign (juce::Rectangle<float> design);

    void paintFace (juce::Graphics&);
    void paintCaption (juce::Graphics&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraEditor)
};

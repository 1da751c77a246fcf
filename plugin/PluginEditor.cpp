/*
 * Builds the plug-in's editor around six gain faders, a stereo selector, an ON switch and an eject
 * button, in one of two layouts. When the skin has panel art and cap pictures, controls are placed
 * on a drawn face from layout-document rectangles, with built-in fallbacks. A 60 Hz animator then
 * turns the reels from the transport, eases the curve window's glow toward the output level,
 * springs the selector's pointer and plays the eject animation. Without that art, controls are
 * laid out in columns with text captions. Each fader change rebuilds a response curve from the
 * same filter design the engine uses, evaluated at 48 kHz.
 */
#include "PluginEditor.h"

#include "FilterDesign.h"

#include "mirl/LookAndFeel.h"
#include "mirl/Palette.h"

#include <MirlArt.h>

#include <cmath>

namespace
{
//==============================================================================
// The face's built-in rectangles, in design pixels: the same numbers as the
// product's layout document, so the face looks the same whether a key is
// found there or not.
const std::array<juce::Rectangle<float>, velmora::numBands> travelRects { {
    { 102.6f, 194.4f, 23.0f, 83.8f },
    { 147.4f, 194.4f, 24.1f, 83.8f },
    { 194.7f, 194.4f, 22.3f, 83.8f },
    { 243.1f, 194.4f, 22.3f, 83.8f },
    { 291.0f, 194.4f, 23.0f, 83.8f },
    { 339.9f, 194.4f, 23.4f, 83.8f },
} };

// The cap pictures' rectangles, slightly wider than their travels. Painting shifts them vertically
// with each fader's value.
const std::array<juce::Rectangle<float>, velmora::numBands> capRects { {
    { 98.8f, 220.9f, 30.4f, 32.3f },
    { 143.7f, 220.5f, 31.5f, 33.0f },
    { 191.0f, 220.1f, 29.7f, 33.8f },
    { 239.4f, 221.1f, 29.7f, 31.9f },
    { 287.3f, 221.1f, 30.4f, 31.9f },
    { 336.2f, 220.3f, 30.8f, 33.4f },
} };

// Each of these rectangles is both a built-in place and the fallback for the layout-document key
// of the same role, looked up through rect or place.
const juce::Rectangle<float> reelLeftRect { 281.9f, 1.1f, 17.8f, 17.8f };
const juce::Rectangle<float> reelRightRect { 357.2f, 1.5f, 17.8f, 17.8f };
const juce::Rectangle<float> cdTrayRect { 115.7f, 380.5f, 311.6f, 19.3f };
const juce::Rectangle<float> ejectRect { 442.9f, 376.8f, 50.4f, 25.2f };
const juce::Rectangle<float> onButtonRect { 438.8f, 294.5f, 26.7f, 15.9f };
const juce::Rectangle<float> lampRect { 441.6f, 272.9f, 22.3f, 22.3f };
const juce::Rectangle<float> pointerRect { 409.7f, 176.2f, 87.5f, 87.5f };
// Not a place: the pointer's angles in degrees for Both (x), Mid (y) and Side (width).
const juce::Rectangle<float> pointerTurns { 0.0f, 37.3f, 73.9f, 0.0f };
const juce::Rectangle<float> knobRect { 411.3f, 177.7f, 84.4f, 84.4f };
const juce::Rectangle<float> windowRect { 95.7f, 134.3f, 289.3f, 23.7f };
const juce::Rectangle<float> onHitRect { 436.5f, 278.1f, 31.2f, 48.3f };
// The selector's clickable area, which contains the knob and the three words.
const juce::Rectangle<float> selectorRect { 404.3f, 150.2f, 100.9f, 115.0f };

const std::array<juce::Rectangle<float>, 3> wordRects { {
    { 407.2f, 167.6f, 20.8f, 12.6f },
    { 445.1f, 152.1f, 17.8f, 11.1f },
    { 482.2f, 167.6f, 21.5f, 12.6f },
} };

// The three mode words' layout keys, in the same order as wordRects and the Both, Mid and Side
// angles of pointerTurns.
const std::array<const char*, 3> wordKeys { "wordBoth", "wordMid", "wordSide" };

// The curve's trace and the window's centre line, always at a reduced alpha.
const juce::Colour phosphor { 0xFF86FFA6 };
// The hollow behind a displaced tray, a pressed eject button and the latched ON switch.
const juce::Colour recess { 0xFF0B0B0A };

//==============================================================================
constexpr int faceDesignWidth = 520;
constexpr int faceDesignHeight = 416;

const juce::String ejectName { "Eject" };
const juce::String ejectDescription { "Tries to open the CD tray." };
const juce::String ejectHelp { "Eject. The tray has not opened in years." };

// The spring below assumes each tick is tickSeconds long, so the two rates must match, or the
// pointer's timing changes.
constexpr int animationHz = 60;

// Vector layout, in design pixels (scaled and rounded).
constexpr float columnWidth = 140.0f;
constexpr float columnBottomMargin = 44.0f;
constexpr float onStripHeight = 40.0f;
constexpr float onWidth = 104.0f;
constexpr float onHeight = 30.0f;
constexpr float selectorHeight = 170.0f;
constexpr float faderGap = 8.0f;
constexpr float captionHeight = 40.0f;
constexpr float faderInset = 6.0f;

// Face layout.
constexpr int maximumFaderPad = 12;  // the look and feel's largest slider thumb radius
// A cap 32.3 design pixels high gets a grab zone of about 11.3 pixels each side of its centre at
// scale 1.
constexpr float capGrabShare = 0.35f; // of the cap's height, each side of its centre
constexpr int wordGrowth = 3;        // window pixels, not scaled
constexpr float faderRepaintGrowth = 12.0f;

// Response curve.
constexpr double curveSampleRate = 48000.0;
constexpr int curvePoints = 240;
constexpr double curveLowHz = 20.0;
// Frequency is 20 × 1000^t for t in 0..1: t = 0 gives 20 Hz, t = 0.5 about 632 Hz, and t = 1 gives
// 20 kHz.
constexpr double curveSpan = 1000.0;  // 20 Hz to 20 kHz
// ±6 dB reaches the window's top or bottom edge; larger levels are clipped to the edge.
constexpr float curveFullScaleDb = 6.0f;
constexpr float curveInset = 3.0f;

// Animation.
constexpr float reelLeftTurnsPerSecond = -0.35f;
constexpr float reelRightTurnsPerSecond = -0.55f;
constexpr double reelJumpSeconds = 2.0;
constexpr float glowFloorDb = -60.0f;
// Levels are floored at −60 dB and shifted by 48, so −48 dB lands at 0 and 0 dB at 48 before the
// division by 48.
constexpr float glowRangeDb = 48.0f;
constexpr float glowSilent = -12.0f;
constexpr float glowEase = 0.25f;
constexpr float glowRepaintStep = 0.002f;
constexpr float springStiffness = 900.0f;
// Stiffness 900 is a natural rate of 30 rad/s. Damping 33 then gives a damping ratio of 0.55, so
// the pointer overshoots a little before settling.
constexpr float springDamping = 33.0f;
constexpr float tickSeconds = 1.0f / 60.0f;
constexpr float pointerRestAngle = 0.01f;
constexpr float pointerRestVelocity = 0.05f;
constexpr float pointerLeanDegrees = 7.0f;
// A press starts the 1.2 s animation. Further presses are ignored until 5 s after the start.
constexpr double ejectLockoutMs = 5000.0;
constexpr double ejectSeconds = 1.2;

// Painting.
constexpr float trayTravel = 4.0f;          // design pixels at a tray offset of 1
constexpr float trayJudder = 0.7f;          // design pixels sideways
constexpr float trayJudderRate = 46.0f * juce::MathConstants<float>::pi; // 23 shakes a second
// Times in seconds into the eject, bounding the sideways judder to the tray's wobble phase in
// trayOffset.
constexpr float judderStart = 0.32f, judderEnd = 0.72f;
constexpr double ejectPressedSeconds = 0.18;
constexpr float pressedDrop = 1.2f;         // design pixels
constexpr float brightnessOff = 0.22f;
constexpr float brightnessBase = 0.55f;
constexpr float brightnessGlow = 0.45f;
constexpr float centreLineAlpha = 0.07f;

struct Stroke
{
    float alpha, width;
};

// Two wide faint strokes under the fine bright one make the trace glow.
constexpr std::array<Stroke, 3> traceStrokes { { { 0.10f, 3.0f }, { 0.25f, 1.5f }, { 0.95f, 0.6f } } };

constexpr float monoShade = 0.45f;
constexpr float monoPointerOpacity = 0.45f;
constexpr int monoWordGrowth = 2;           // window pixels, not scaled
constexpr float captionFontHeight = 15.0f;
constexpr float frequencyFontHeight = 11.0f;
constexpr float captionShare = 0.55f;

// For example, prefix "cap" and band 3 give the key "cap3".
juce::String digitKey (const char* prefix, int band)
{
    return juce::String (prefix) + juce::String (band);
}

float smoothStep (float u)
{
    u = juce::jlimit (0.0f, 1.0f, u);
    // The cubic has zero slope at both ends, so the tray starts and stops without a jerk. For
    // example, 0.5 maps to 0.5 and 0.25 to about 0.16.
    return u * u * (3.0f - 2.0f * u);
}
}

//==============================================================================
const std::array<VelmoraEditor::BandText, velmora::numBands> VelmoraEditor::text { {
    { "WEIGHT", "Weight", "40 HZ", "Weight: a gentle low shelf. The felt end of the kick and the bass, without touching the note." },
    { "BODY", "Body", "120 HZ", "Body: a wide bell. Body, and the mud that comes with it." },
    { "BOX", "Box", "400 HZ", "Box: a wide bell. The thing that makes a mix sound small." },
    { "VOICE", "Voice", "1.2 KHZ", "Voice: a wide bell where voices and guitars live. The hardest fader to use, and the most useful." },
    { "BITE", "Bite", "4 KHZ", "Bite: a wide bell. Bite and edge." },
    { "AIR", "Air", "12 KHZ", "Air: a gentle high shelf. Air, with nothing sharp in it." },
} };

//==============================================================================
VelmoraEditor::Animator::~Animator() = default;

void VelmoraEditor::Animator::timerCallback()
{
    // The callback is set only in face mode, so a timer event before that does nothing.
    if (callback != nullptr)
        callback();
}

VelmoraEditor::Eject::Eject()
    : juce::Button (ejectName)
{
}

VelmoraEditor::Eject::~Eject() = default;

void VelmoraEditor::Eject::paintButton (juce::Graphics&, bool, bool)
{
    // The editor paints the eject picture itself.
}

//==============================================================================
VelmoraEditor::VelmoraEditor (VelmoraProcessor& p)
    : VelmoraEditor (p, mirl::ArtSource { MirlArt::namedResourceList, MirlArt::namedResourceListSize, MirlArt::getNamedResource })
{
}

// The other constructor delegates here with the built-in art resources. This one takes an art
// source, so the face can be tried with other art.
VelmoraEditor::VelmoraEditor (VelmoraProcessor& p, const mirl::ArtSource& source)
    : mirl::EditorBase (p, source, faceDesignWidth, faceDesignHeight),
      processorRef (p),
      stereoSelector (p.apvts, "stereo"),
      onSwitch (*p.apvts.getParameter ("bypass"))
{
    for (int i = 0; i < velmora::numBands; ++i)
    {
        const auto band = (size_t) i;
        auto& fader = faders[band];
        fader = std::make_unique<velmoraui::Fader> (p.apvts, VelmoraProcessor::faderIDs[band],
                                                    text[band].title, text[band].description);

        // The fader's own handler repaints the fader; it keeps running first.
        auto previous = fader->onValueChange;
        // Wraps the fader's existing handler rather than replacing it. faderChanged calls it
        // first, then adds the face's repaints.
        fader->onValueChange = [this, i, previous] { faderChanged (i, previous); };
        addAndMakeVisible (*fader);
    }

    // Read once: a later change of the host's channel layout shows at the next opening.
    stereoSelector.setStereo (p.getTotalNumOutputChannels() >= 2);
    stereoSelector.onChange = [this] { selectorChanged(); };
    addAndMakeVisible (stereoSelector);

    onSwitch.onChange = [this] { onSwitchChanged(); };
    addAndMakeVisible (onSwitch);

    eject.setTitle (ejectName);
    eject.setDescription (ejectDescription);
    eject.setHelpText (ejectHelp);
    eject.onClick = [this] { pressEject(); };
    // Added hidden: the eject button only has a place and a picture in face mode, which shows it
    // below.
    addChildComponent (eject);

    if (hasFace())
    {
        for (auto& fader : faders)
            fader->faceMode = true;

        onSwitch.faceMode = true;
        eject.setVisible (true);
        // The curve is built before the first paint, which draws it without rebuilding.
        rebuildCurve();
        animator.callback = [this] { tick(); };
        animator.startTimerHz (animationHz);
    }

    // Last: its resize runs the first layout, which needs every control and the mode.
    setDefaultSize();
}

VelmoraEditor::~VelmoraEditor()
{
    // No animation step may run while the members go.
    animator.stopTimer();
}

//==============================================================================
bool VelmoraEditor::hasFace() const
{
    // Presence of bytes only; nothing is decoded to decide.
    return skin.panel != nullptr && skin.panel->best > 0 && skin.art ("cap0") != nullptr;
}

juce::Rectangle<float> VelmoraEditor::rect (const char* key, juce::Rectangle<float> fallback) const
{
    return skin.manifest.rect (key, fallback);
}

juce::Rectangle<float> VelmoraEditor::toScreen (juce::Rectangle<float> design) const
{
    // Design pixels are scaled by the UI scale and offset by the design area's origin. At scale
    // 1.5 with the area at (10, 0), design (100, 200, 20, 40) maps to (160, 300, 30, 60).
    const auto area = getDesignArea().toFloat();
    const float s = getUiScale();

    return { area.getX() + design.getX() * s, area.getY() + design.getY() * s,
             design.getWidth() * s, design.getHeight() * s };
}

void VelmoraEditor::repaintDesign (juce::Rectangle<float> design)
{
    // Rounding outward to integers makes sure fractional edges are repainted too.
    repaint (toScreen (design).getSmallestIntegerContainer());
}

//==============================================================================
void VelmoraEditor::faderChanged (int band, const std::function<void()>& previous)
{
    if (previous != nullptr)
        previous();

    if (! hasFace())
        return;

    rebuildCurve();
    // The cap picture is wider than the fader's bounds, so the repaint area is grown by 12 design
    // pixels at the current scale to cover it.
    const int growth = juce::roundToInt (faderRepaintGrowth * getUiScale());
    repaint (faders[(size_t) band]->getBounds().expanded (growth));
    // The curve window shows the new response, so it is repainted with the fader.
    repaintDesign (rect ("window", windowRect));
}

void VelmoraEditor::selectorChanged()
{
    if (hasFace())
        repaint (stereoSelector.getBounds());
}

void VelmoraEditor::onSwitchChanged()
{
    if (! hasFace())
        return;

    // The curve's brightness follows the ON state.
    repaint (onSwitch.getBounds());
    // The window is repainted because the curve's brightness comes from the ON state in paintFace.
    repaintDesign (rect ("window", windowRect));
}

//==============================================================================
void VelmoraEditor::layoutContent (juce::Rectangle<int> contentArea)
{
    const float s = getUiScale();
    const auto scaled = [s] (float k) { return juce::roundToInt (k * s); };

    if (hasFace())
    {
        for (int i = 0; i < velmora::numBands; ++i)
        {
            const auto band = (size_t) i;
            const auto t = place (digitKey ("travel", i), travelRects[band]);
            // The slider's thumb radius for this width: its usable track is then exactly the travel.
            const int pad = juce::jmin (maximumFaderPad, t.getWidth() / 2);
            auto& fader = *faders[band];
            fader.setBounds (t.getX(), t.getY() - pad,
                             juce::jmax (0, t.getWidth()), juce::jmax (0, t.getHeight() + 2 * pad));

            const auto c = rect (digitKey ("cap", i).toRawUTF8(), capRects[band]);
            // Multiplied by the scale because the fader compares it with mouse positions in window
            // pixels.
            fader.capHalfHeight = c.getHeight() * capGrabShare * s;
        }

        const auto sel = place ("selectorHit", selectorRect);
        stereoSelector.setBounds (sel);

        std::array<juce::Rectangle<int>, 3> words;

        // The selector takes its knob and word areas in its own coordinates, so each is moved by
        // the selector's origin.
        for (size_t w = 0; w < words.size(); ++w)
            words[w] = place (wordKeys[w], wordRects[w]).expanded (wordGrowth)
                                                         .translated (-sel.getX(), -sel.getY());

        const auto knob = place ("knob", knobRect).translated (-sel.getX(), -sel.getY());
        stereoSelector.setFace (knob, words);

        onSwitch.setBounds (place ("onHit", onHitRect));
        eject.setBounds (place ("ejectButton", ejectRect));
        return;
    }

    const int x = contentArea.getX(), y = contentArea.getY();
    const int w = contentArea.getWidth(), h = contentArea.getHeight();

    // The right column: selector at the top, the ON switch in a strip above a bottom margin.
    const int rw = juce::jmin (w, scaled (columnWidth));
    const int columnX = x + w - rw;
    // The min calls keep each size within the space left, so a small window shrinks parts to zero
    // rather than past the content area.
    const int remaining = h - juce::jmin (h, scaled (columnBottomMargin));
    const int st = juce::jmin (remaining, scaled (onStripHeight));
    const juce::Rectangle<int> strip (columnX, y + remaining - st, rw, st);
    // At scale 1 with a 600 × 400 content area, the column is 140 wide, the strip spans 316..356,
    // and the selector gets the top 170 pixels.
    onSwitch.setBounds (strip.withSizeKeepingCentre (scaled (onWidth), scaled (onHeight)));
    stereoSelector.setBounds (columnX, y, rw, juce::jmin (remaining - st, scaled (selectorHeight)));

    // Six equal columns on the left, each a fader over its caption.
    const int leftWidth = (w - rw) - juce::jmin (w - rw, scaled (faderGap));
    // In the same example, 460 − 8 leaves 452 pixels: six columns of 75, with the 2 left over
    // unused on the right.
    const int colW = leftWidth / velmora::numBands;
    const int capH = juce::jmin (h, scaled (captionHeight));
    const int inset = scaled (faderInset);
    int left = x, spare = leftWidth;

    for (size_t band = 0; band < faders.size(); ++band)
    {
        // spare stops the columns from passing leftWidth. captionAreas are written only here, and
        // paintCaption uses them in the vector layout.
        const int cw = juce::jmin (colW, spare);
        captionAreas[band] = { left, y + h - capH, cw, capH };
        faders[band]->setBounds (left, y + inset, juce::jmax (0, cw), juce::jmax (0, h - capH - 2 * inset));
        left += cw;
        spare -= cw;
    }
}

//==============================================================================
void VelmoraEditor::rebuildCurve()
{
    std::array<velmora::Coeffs, velmora::numBands> sections;

    for (size_t band = 0; band < sections.size(); ++band)
    {
        const auto& b = velmora::bands[band];
        // Each fader's value is passed as a band gain in dB, so the curve uses exactly the
        // sections the engine designs, but always at 48 kHz and whatever the stereo mode.
        sections[band] = velmora::design (b.kind, b.frequencyHz, b.q, faders[band]->getValue(), curveSampleRate);
    }

    // The path is built in design pixels. paintFace scales it and moves it to the design area, so
    // a resize does not need a rebuild.
    const auto w = rect ("window", windowRect);
    const float left = w.getX() + curveInset;
    const float top = w.getY() + curveInset;
    const float width = juce::jmax (0.0f, w.getWidth() - 2.0f * curveInset);
    const float height = juce::jmax (0.0f, w.getHeight() - 2.0f * curveInset);
    const float centreY = top + height * 0.5f;

    curve.clear();

    for (int i = 0; i < curvePoints; ++i)
    {
        const float t = (float) i / (float) (curvePoints - 1);
        // omega is the point's frequency in radians per sample at the curve's rate.
        const double omega = juce::MathConstants<double>::twoPi * curveLowHz * std::pow (curveSpan, (double) t) / curveSampleRate;
        const double c1 = std::cos (omega), s1 = std::sin (omega);
        const double c2 = std::cos (2.0 * omega), s2 = std::sin (2.0 * omega);
        double power = 1.0;

        for (const auto& c : sections)
        {
            // Real and imaginary parts of b0 + b1·e^−jω + b2·e^−j2ω, and of the denominator with
            // a0 = 1. The imaginary sign is dropped, which does not change the squared magnitude.
            const double nr = c.b0 + c.b1 * c1 + c.b2 * c2, ni = c.b1 * s1 + c.b2 * s2;
            const double dr = 1.0 + c.a1 * c1 + c.a2 * c2, di = c.a1 * s1 + c.a2 * s2;
            // The squared magnitudes multiply because the sections run in series. Converting once
            // to dB below gives the total level.
            power *= (nr * nr + ni * ni) / (dr * dr + di * di);
        }

        const float level = (float) (10.0 * std::log10 (power));
        // A level that is not a number (a degenerate section) stays on the centre line.
        const float v = std::isnan (level) ? 0.0f : juce::jlimit (-1.0f, 1.0f, level / curveFullScaleDb);
        const float px = left + t * width;
        // Positive levels go up. +6 dB sits at the inset top edge and −6 dB at the inset bottom
        // edge.
        const float py = centreY - v * height * 0.5f;

        if (i == 0)
            curve.startNewSubPath (px, py);
        else
            curve.lineTo (px, py);
    }
}

//==============================================================================
float VelmoraEditor::pointerTarget() const
{
    const auto turns = rect ("pointerTurns", pointerTurns);
    const std::array<float, 3> angles { turns.getX(), turns.getY(), turns.getWidth() };
    // The knob value is rounded to the nearest of the three detents, and clamped so no value
    // indexes outside the angles.
    const int i = juce::jlimit (0, 2, juce::roundToInt (stereoSelector.knob.getValue()));
    return angles[(size_t) i] + pointerLeanDegrees * stereoSelector.knob.getLean();
}

float VelmoraEditor::trayOffset (double seconds) const
{
    const auto t = (float) seconds;

    // 0–0.08 s holds still; 0.08–0.32 s eases out to 1. 0.32–0.72 s wobbles around 1 with an
    // amplitude that falls from 0.22 to 0.044. 0.72–0.95 s eases back to 0. 0.95–1.15 s dips
    // slightly past rest, down to −0.18 at 1.05 s.
    if (std::isnan (t) || t < 0.08f)
        return 0.0f;

    if (t < 0.32f)
        return smoothStep ((t - 0.08f) / 0.24f);

    if (t < 0.72f)
        return 1.0f + 0.22f * std::sin (81.68141f * t) * (1.0f - 2.0f * (t - 0.32f));

    if (t < 0.95f)
        return 1.0f - smoothStep ((t - 0.72f) / 0.23f);

    if (t < 1.15f)
        return -0.18f * std::sin ((t - 0.95f) * 3.1415927f / 0.2f);

    return 0.0f;
}

void VelmoraEditor::pressEject()
{
    // Presses closer together than the lock-out leave ejectStartMs alone, so the running animation
    // keeps its phase.
    const double now = clockMs();

    // A press inside the lock-out neither restarts nor lengthens the judder.
    if (now - ejectStartMs >= ejectLockoutMs)
    {
        ejectStartMs = now;
        ejecting = true;
    }
}

void VelmoraEditor::tick()
{
    // Reels: the transport's clock, or the audio processed when there is none.
    const double pos = processorRef.positionValid.load (std::memory_order_relaxed)
                           ? processorRef.positionSeconds.load (std::memory_order_relaxed)
                           : (double) processorRef.samplesProcessed.load (std::memory_order_relaxed)
                                 / juce::jmax (processorRef.sampleRate.load (std::memory_order_relaxed), 1.0);

    if (hasLastPos)
    {
        // reelTurns accumulates seconds of position. paintFace turns it into angle with each
        // reel's turns per second.
        const double d = pos - lastPos;

        // A locate, a loop back or a switch of clock is absorbed without a turn.
        if (d != 0.0 && std::isfinite (d) && std::abs (d) < reelJumpSeconds)
        {
            reelTurns += (float) d;
            repaintDesign (rect ("reelLeft", reelLeftRect).getUnion (rect ("reelRight", reelRightRect)).expanded (1.0f));
        }
    }

    lastPos = pos;
    // The first tick only records the position, so the reels do not jump when the editor opens
    // mid-song.
    hasLastPos = true;

    // Glow: eased toward the output level, 0 at -48 dB, 1 at 0 dB.
    const float level = processorRef.outputLevel.load (std::memory_order_relaxed);
    // A level of 0.5 is about −6 dB: x = 42 and the target is 0.875. Silence gives −12, which the
    // clamp turns into 0.
    const float x = level > 0.0f ? juce::jmax (20.0f * std::log10 (level), glowFloorDb) + glowRangeDb : glowSilent;
    const float target = juce::jlimit (0.0f, 1.0f, x / glowRangeDb);
    const float oldGlow = glow;
    // Each tick moves a quarter of the remaining distance, so the glow approaches its target
    // exponentially.
    glow = oldGlow + (target - oldGlow) * glowEase;

    // Repaints only for visible changes, so a settled glow stops costing paints.
    if (std::abs (glow - oldGlow) > glowRepaintStep)
        repaintDesign (rect ("window", windowRect).expanded (2.0f));

    // Pointer: a damped spring toward the detent's angle.
    const float goal = pointerTarget();

    if (! pointerInit)
    {
        // The first tick snaps to the goal, so the pointer does not swing in when the editor
        // opens.
        pointerAngle = goal;
        pointerInit = true;
    }

    if (std::abs (goal - pointerAngle) > pointerRestAngle || std::abs (pointerVelocity) > pointerRestVelocity)
    {
        // Velocity is updated first and the angle then uses the new velocity, which keeps this
        // stiff spring stable at 1/60 s steps. Angles are in degrees.
        pointerVelocity += (springStiffness * (goal - pointerAngle) - springDamping * pointerVelocity) * tickSeconds;
        pointerAngle += pointerVelocity * tickSeconds;

        // Within 0.01 degrees and 0.05 degrees per second, the spring is settled onto the goal.
        // Later ticks then skip it and stop repainting.
        if (std::abs (goal - pointerAngle) <= pointerRestAngle && std::abs (pointerVelocity) <= pointerRestVelocity)
        {
            pointerAngle = goal;
            pointerVelocity = 0.0f;
        }

        repaintDesign (rect ("pointer", pointerRect).expanded (2.0f));
    }

    // Eject: the tick that ends it repaints too, so the tray's resting state shows.
    if (ejecting)
    {
        if ((clockMs() - ejectStartMs) / 1000.0 > ejectSeconds)
            ejecting = false;

        repaintDesign (rect ("cdTray", cdTrayRect).expanded (2.0f, 6.0f)
                           .getUnion (rect ("ejectButton", ejectRect).expanded (2.0f)));
    }
}

//==============================================================================
void VelmoraEditor::paint (juce::Graphics& g)
{
    mirl::EditorBase::paint (g);

    if (hasFace())
        paintFace (g);
    else
        paintCaption (g);
}

void VelmoraEditor::paintFace (juce::Graphics& g)
{
    // The pixel scale chooses the art's resolution for this context. The UI scale maps design
    // pixels to window pixels.
    const float p = skin.pixelScale (g);
    const float s = getUiScale();
    const auto area = getDesignArea();
    const auto a = area.toFloat();
    const auto stretch = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit);

    const juce::Graphics::ScopedSaveState faceState (g);
    // Clipped to the design area so displaced layers, such as the tray or a rotated reel, cannot
    // draw outside the face.
    g.reduceClipRegion (area);

    // A layer at its own place, or moved by a displacement given in design pixels.
    const auto drawArt = [&] (const char* name, juce::Rectangle<float> fallback, float dx, float dy)
    {
        if (const auto* art = skin.art (name))
        {
            g.setOpacity (1.0f);
            // Displacements are in design pixels and are multiplied by the scale, so animations
            // keep their look at every size.
            art->draw (g, toScreen (rect (name, fallback)).translated (dx * s, dy * s), p, stretch);
        }
    };

    const auto drawRotatedArt = [&] (const char* name, juce::Rectangle<float> fallback, float angle, float opacity)
    {
        const auto* art = skin.art (name);

        if (art == nullptr)
            return;

        const auto r = toScreen (rect (name, fallback));
        const juce::Graphics::ScopedSaveState state (g);
        // Rotates about the rectangle's centre. The scoped state then removes the transform and
        // opacity before the next layer.
        g.addTransform (juce::AffineTransform::rotation (angle, r.getX() + r.getWidth() * 0.5f,
                                                         r.getY() + r.getHeight() * 0.5f));
        g.setOpacity (opacity);
        art->draw (g, r, p, stretch);
    };

    const auto fillRecess = [&] (const char* name, juce::Rectangle<float> fallback)
    {
        // Filled before a displaced layer so the gap it leaves shows as a dark hollow instead of
        // the panel under it.
        g.setColour (recess);
        g.fillRect (toScreen (rect (name, fallback)));
    };

    // Reels: anticlockwise while the transport runs forward.
    const float twoPi = juce::MathConstants<float>::twoPi;
    drawRotatedArt ("reelLeft", reelLeftRect, reelTurns * reelLeftTurnsPerSecond * twoPi, 1.0f);
    drawRotatedArt ("reelRight", reelRightRect, reelTurns * reelRightTurnsPerSecond * twoPi, 1.0f);

    const bool on = onSwitch.getToggleState();

    // The curve window.
    {
        const auto r = toScreen (rect ("window", windowRect));
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (r.getSmallestIntegerContainer());

        // Off, the trace stays at 0.22. On, it runs from 0.55 with no output to 1.0 at full glow.
        // A glow of 0.875 gives about 0.94.
        const float b = on ? brightnessBase + brightnessGlow * glow : brightnessOff;

        g.setColour (phosphor.withAlpha (centreLineAlpha * b));
        // The line's y is rounded to a whole pixel so the one-pixel line stays sharp instead of
        // smearing over two rows.
        g.fillRect (juce::Rectangle<float> (r.getX(), (float) juce::roundToInt (r.getY() + r.getHeight() * 0.5f),
                                            r.getWidth(), 1.0f));

        juce::Path mapped (curve);
        // The same mapping as toScreen, applied to the whole path.
        mapped.applyTransform (juce::AffineTransform::scale (s).translated (a.getX(), a.getY()));

        for (const auto& stroke : traceStrokes)
        {
            g.setColour (phosphor.withAlpha (stroke.alpha * b));
            g.strokePath (mapped, juce::PathStrokeType (stroke.width * s, juce::PathStrokeType::curved,
                                                        juce::PathStrokeType::butt));
        }
    }

    // Tray and eject button while an eject runs, phased by the clock at paint time.
    if (ejecting)
    {
        // The tray's phase comes from the clock at paint time, not from the tick count, so
        // irregular ticks do not change its timing.
        const double t = (clockMs() - ejectStartMs) / 1000.0;
        const float o = trayOffset (t);

        // At offset 0 the tray is not drawn over the panel, which already shows it at rest.
        if (o != 0.0f)
        {
            fillRecess ("cdTray", cdTrayRect);
            const auto tf = (float) t;
            // The sideways judder only applies during the wobble phase. Outside it the tray moves
            // straight up and down.
            const float dx = (tf > judderStart && tf < judderEnd) ? trayJudder * std::sin (trayJudderRate * tf) : 0.0f;
            drawArt ("cdTray", cdTrayRect, dx, trayTravel * o);
        }

        // The eject button shows as pressed for the first 0.18 s of each eject.
        if (t < ejectPressedSeconds)
        {
            fillRecess ("ejectButton", ejectRect);
            drawArt ("ejectButton", ejectRect, 0.0f, pressedDrop);
        }
    }

    // The latched switch and its lamp.
    if (on)
    {
        fillRecess ("onButton", onButtonRect);
        drawArt ("onButton", onButtonRect, 0.0f, pressedDrop);
        drawArt ("lampLit", lampRect, 0.0f, 0.0f);
    }

    // Pointer, at the target until the first animation step has set the spring.
    const bool stereo = stereoSelector.stereo;
    // Before the first tick has set the spring, the target is drawn directly, so the first paint
    // matches the first tick's snap.
    const float degrees = pointerInit ? pointerAngle : pointerTarget();
    drawRotatedArt ("pointer", pointerRect, juce::degreesToRadians (degrees), stereo ? 1.0f : monoPointerOpacity);

    // A mono track has no sides: the knob and its words are shaded.
    if (! stereo)
    {
        g.setColour (juce::Colours::black.withAlpha (monoShade));
        // A mono output disables the sides, so a translucent black disc and boxes dim the knob and
        // its words.
        g.fillEllipse (toScreen (rect ("knob", knobRect)));

        for (size_t w = 0; w < wordKeys.size(); ++w)
            g.fillRect (toScreen (rect (wordKeys[w], wordRects[w])).expanded ((float) monoWordGrowth));
    }

    // Caps: each at its fader's value row, measured from the travel's centre.
    for (int i = 0; i < velmora::numBands; ++i)
    {
        const auto band = (size_t) i;
        const auto capKey = digitKey ("cap", i);
        const auto* art = skin.art (capKey);

        if (art == nullptr)
            continue;

        const auto& fader = *faders[band];
        const auto travel = rect (digitKey ("travel", i).toRawUTF8(), travelRects[band]);
        // capY is the thumb's y for the fader's value in window pixels. The cap is shifted by its
        // distance from the travel's centre, so at the value drawn at that centre it sits on its
        // own rectangle.
        const float capY = (float) fader.getY() + fader.getPositionOfValue (fader.getValue());
        const float centre = a.getY() + (travel.getY() + travel.getHeight() * 0.5f) * s;
        const auto c = toScreen (rect (capKey.toRawUTF8(), capRects[band]));

        g.setOpacity (1.0f);
        art->draw (g, c.translated (0.0f, capY - centre), p, stretch);
    }
}

void VelmoraEditor::paintCaption (juce::Graphics& g)
{
    const float s = getUiScale();

    for (size_t band = 0; band < captionAreas.size(); ++band)
    {
        const auto box = captionAreas[band].toFloat();
        // The top 55% holds the name, aligned to its bottom. The rest holds the frequency, aligned
        // to its top, so the two lines meet near the split.
        const auto top = box.withHeight (juce::jmin (box.getHeight() * captionShare, box.getHeight()));
        const auto bottom = box.withTrimmedTop (top.getHeight());

        g.setColour (mirl::colours::text);
        g.setFont (mirl::LookAndFeel::titleFont (captionFontHeight * s));
        g.drawText (text[band].caption, top, juce::Justification::centredBottom, false);

        g.setColour (mirl::colours::textDim);
        g.setFont (mirl::LookAndFeel::bodyFont (frequencyFontHeight * s));
        g.drawText (text[band].frequency, bottom, juce::Justification::centredTop, false);
    }
}

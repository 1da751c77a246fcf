#include "VelmoraControls.h"

#include "mirl/LookAndFeel.h"
#include "mirl/Palette.h"

#include <cmath>

namespace velmoraui
{
namespace
{
//==============================================================================
// Fader
const juce::String faderHelp { "Double-click for zero; Ctrl-drag for fine moves." };

constexpr int glideHz = 60;
// 1 - e^(-1/5.4): a 90 ms time constant at 60 ticks a second.
constexpr double glideFactor = 0.169049610098708;
// Closer than this to the target, the glide lands on it.
constexpr double glideSettle = 0.002;
// The zero-snap zone is this many pixels of travel wide on each side of 0.
constexpr double snapPixels = 3.0;
// ... measured on no less than this much travel.
constexpr double minimumSnapTravel = 20.0;
constexpr int maximumPad = 12;
constexpr double fineSensitivity = 0.25;
constexpr int fineThresholdPixels = 1;
constexpr float vectorCapHalfHeight = 9.0f;
constexpr float maximumCapWidth = 42.0f;
constexpr float capCorner = 3.0f;

//==============================================================================
// Selector
const juce::String selectorTitle { "Stereo" };
const juce::String selectorDescription { "Which part of the stereo image the six faders move: both, the middle only, or the sides only." };
const juce::String stereoHelp { "Which part of the stereo image the six faders move. Both: the whole mix. Mid: only what is in the middle. "
                                "Side: only the width. Click the switch to step, or click a word to go straight there." };
const juce::String monoHelp { "A mono track has no sides, so the faders move everything." };

constexpr int numDetents = 3;
constexpr int dragPixelsForFullRange = 110;
constexpr float rotaryStart = 5.0f * juce::MathConstants<float>::pi / 3.0f; // 300 degrees
constexpr float rotaryEnd = 7.0f * juce::MathConstants<float>::pi / 3.0f;   // 420 degrees
constexpr float wordStepRadians = 1.0471976f;                               // 60 degrees between words
constexpr float wordRadiusBeyondKnob = 22.0f;
constexpr float wordWidth = 48.0f;
constexpr float wordHeight = 18.0f;
constexpr float wordHitGrowth = 4.0f;
constexpr float wordFontHeight = 13.0f;
constexpr float knobShare = 0.46f; // knob side over the selector's shorter side
constexpr float knobDrop = 0.18f;  // knob lowered by this share of its side, leaving room for the words
constexpr float monoAlpha = 0.35f;

// Proportions along the drag for each detent, and the zones that map to them.
constexpr std::array<double, numDetents> detentProportions { 0.1, 0.5, 0.9 };
constexpr double lowerZoneEdge = 0.2;
constexpr double upperZoneEdge = 0.8;
constexpr std::array<double, numDetents + 1> zoneEdges { 0.0, lowerZoneEdge, upperZoneEdge, 1.0 };

//==============================================================================
// ON button
const juce::String onName { "On" };
const juce::String onDescription { "Velmora in or out. Off is your DAW's bypass, crossfaded so it never clicks." };
const juce::String onHelp { "On: Velmora is working, and the lamp is lit. Off is the same switch as your DAW's bypass, "
                            "crossfaded so it never clicks. Velmora holds loudness, so this is a fair, level-matched A/B." };
const juce::String onLabel { "ON" };
constexpr float onCorner = 4.0f;
constexpr float onFontHeight = 15.0f;

juce::Point<float> direction (float angle) { return { std::sin (angle), -std::cos (angle) }; }

int detentOf (double value) { return juce::jlimit (0, numDetents - 1, juce::roundToInt (value)); }
}

//==============================================================================
Fader::Fader (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
              const juce::String& title, const juce::String& description)
    : juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox),
      capHalfHeight (vectorCapHalfHeight),
      attachment (state, parameterID, *this)
{
    setTitle (title);
    setDescription (description);
    setHelpText (faderHelp);
    setSliderSnapsToMousePosition (true);
    setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    setVelocityModeParameters (fineSensitivity, fineThresholdPixels, 0.0, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    setScrollWheelEnabled (true);
    setMouseCursor (juce::MouseCursor::NormalCursor);
    onValueChange = [this] { repaint(); };
}

Fader::~Fader()
{
    // Closed mid-move: the gesture ends while the attachment can still tell the host.
    stopGlide();
    releaseSlider();
}

int Fader::pad() const
{
    // The version-4 look and feel's thumb radius, which insets the slider's value region.
    return juce::jmin ((int) ((float) getWidth() * 0.5f), maximumPad);
}

bool Fader::isOverCap (float y) const
{
    return std::abs (y - getPositionOfValue (getValue())) <= capHalfHeight;
}

juce::MouseEvent Fader::gripped (const juce::MouseEvent& e) const
{
    return e.withNewPosition (juce::Point<float> (e.position.x, e.position.y - grabOffset));
}

double Fader::valueAt (float y) const
{
    const auto p = (float) pad();
    const auto u = (y - p) / juce::jmax ((float) getHeight() - 2.0f * p, 1.0f);
    const auto proportion = juce::jlimit (0.0, 1.0, 1.0 - (double) u);
    const auto v = getMinimum() + (getMaximum() - getMinimum()) * proportion;
    return std::abs (v) < snapWidth ? 0.0 : v;
}

void Fader::updateCursor (float y)
{
    setMouseCursor (isOverCap (y) ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void Fader::mouseMove (const juce::MouseEvent& e)
{
    juce::Slider::mouseMove (e);
    updateCursor (e.position.y);
}

void Fader::mouseDown (const juce::MouseEvent& e)
{
    // A glide let go of earlier still holds its gesture: that one ends first.
    releaseSlider();

    const auto capY = getPositionOfValue (getValue());
    const bool over = std::abs (e.position.y - capY) <= capHalfHeight;

    fineMode = e.mods.testFlags (juce::ModifierKeys::ctrlAltCommandModifiers);
    grabOffset = (over || fineMode) ? e.position.y - capY : 0.0f;
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    // The slider sees the press at the cap centre, so the value does not jump;
    // it opens the drag (the host gesture), or resets to 0 on Alt alone.
    const auto atCap = e.withNewPosition (juce::Point<float> (e.position.x, capY));
    juce::Slider::mouseDown (atCap);
    unreleased.emplace (atCap);
    glideTarget = getValue();

    if (! over && ! fineMode)
    {
        glideTarget = valueAt (e.position.y);
        animating = true;
        startTimerHz (glideHz);
    }
    else
    {
        // Grabbed where it is: a glide still running stops here, and cannot
        // pull against the moves that follow.
        stopGlide();
    }
}

void Fader::mouseDrag (const juce::MouseEvent& e)
{
    if (fineMode || e.mods.isPopupMenu())
    {
        juce::Slider::mouseDrag (gripped (e));
        return;
    }

    // A plain drag only moves the target; the glide sets the value.
    glideTarget = valueAt (e.position.y - grabOffset);

    if (! animating)
    {
        animating = true;
        startTimerHz (glideHz);
    }
}

void Fader::mouseUp (const juce::MouseEvent& e)
{
    const auto release = gripped (e);
    fineMode = false;
    grabOffset = 0.0f;
    updateCursor (e.position.y);

    if (animating && openDrags > 0)
    {
        // The cap glides on: the slider's release, which ends the host
        // gesture, waits until it lands, so the host records the whole move.
        unreleased.emplace (release);
        releaseOnLanding = true;
        return;
    }

    unreleased.reset();
    juce::Slider::mouseUp (release);
}

void Fader::mouseDoubleClick (const juce::MouseEvent& e)
{
    // It arrives after the second release: a glide that press started stops
    // (its gesture ends) before the return to 0 dB, a gesture of its own.
    stopGlide();
    juce::Slider::mouseDoubleClick (e);
}

void Fader::startedDragging()
{
    // Whatever else opens a gesture while a let-go glide still holds one (the
    // wheel, an accessibility client) takes over from the glide: the cap stops
    // where it is and that gesture ends first, so gestures never nest.
    if (releaseOnLanding)
        stopGlide();

    ++openDrags;
}

void Fader::stoppedDragging() { --openDrags; }

void Fader::stopGlide()
{
    animating = false;
    stopTimer();

    if (releaseOnLanding)
        releaseSlider();
}

void Fader::releaseSlider()
{
    releaseOnLanding = false;

    if (! unreleased.has_value())
        return;

    const auto e = *unreleased;
    unreleased.reset();
    juce::Slider::mouseUp (e);
}

void Fader::resized()
{
    juce::Slider::resized();
    const auto p = pad();
    snapWidth = (getMaximum() - getMinimum()) * snapPixels
              / juce::jmax ((double) (float) (getHeight() - 2 * p), minimumSnapTravel);
}

double Fader::snapValue (double attemptedValue, juce::Slider::DragMode dragMode)
{
    // A slider with no travel computes its drag position as 0 / 0, and a host
    // may have sent NaN: keep a finite value (0 dB when there is none).
    if (! std::isfinite (attemptedValue))
        return std::isfinite (getValue()) ? getValue() : 0.0;

    if (dragMode == juce::Slider::absoluteDrag && std::abs (attemptedValue) < snapWidth)
        return 0.0;

    return attemptedValue;
}

void Fader::timerCallback()
{
    // Only a glide under way moves the cap.
    if (! animating)
        return;

    const auto v = getValue();
    auto next = v + (glideTarget - v) * glideFactor;

    if (std::abs (glideTarget - next) < glideSettle || ! std::isfinite (next))
        next = glideTarget;

    if (next != v)
        setValue (next, juce::sendNotificationSync);

    if (next == glideTarget)
        stopGlide();
}

void Fader::paint (juce::Graphics& g)
{
    if (faceMode)
        return;

    const auto w = (float) getWidth();
    const auto cx = w * 0.5f;
    const auto y = [this] (double v) { return getPositionOfValue (v); };

    g.setColour (mirl::colours::textDim);

    for (int db = -3; db <= 3; ++db)
    {
        if (db == 0)
            g.fillRect (juce::Rectangle<float> (cx - 0.42f * w, y (0.0) - 0.5f, 0.84f * w, 1.0f));
        else
            g.fillRect (juce::Rectangle<float> (cx - 0.22f * w, y ((double) db) - 0.5f, 0.44f * w, 1.0f));
    }

    const auto top = y (getMaximum());
    const juce::Rectangle<float> slot (cx - 3.0f, top, 6.0f, y (getMinimum()) - top);
    g.setColour (mirl::colours::background.darker (0.4f));
    g.fillRoundedRectangle (slot, capCorner);
    g.setColour (mirl::colours::outline);
    g.drawRoundedRectangle (slot, capCorner, 1.0f);

    // A host can hand the parameter a NaN: there is no position to show.
    const auto value = getValue();
    if (! std::isfinite (value))
        return;

    const auto yValue = y (value);
    const auto yZero = y (0.0);

    if (std::abs (yValue - yZero) > 0.5f)
    {
        g.setColour (mirl::colours::accentSoft);
        g.fillRect (juce::Rectangle<float> (cx - 2.0f, juce::jmin (yZero, yValue), 4.0f, std::abs (yValue - yZero)));
    }

    const auto capW = juce::jmax (0.0f, juce::jmin (maximumCapWidth, w - 6.0f));
    const juce::Rectangle<float> cap (cx - capW / 2.0f, yValue - vectorCapHalfHeight, capW, 2.0f * vectorCapHalfHeight);
    const bool lit = isMouseOverOrDragging() || hasKeyboardFocus (false);
    g.setColour (lit ? mirl::colours::text : mirl::colours::text.darker (0.15f));
    g.fillRoundedRectangle (cap, capCorner);
    g.setColour (mirl::colours::outline.darker (0.3f));
    g.drawRoundedRectangle (cap, capCorner, 1.0f);

    g.setColour (value != 0.0 ? mirl::colours::accent : mirl::colours::outline.darker (0.2f));
    g.fillRect (juce::Rectangle<float> (cx - capW / 2.0f + 4.0f, yValue - 1.0f, juce::jmax (0.0f, capW - 8.0f), 2.0f));
}

//==============================================================================
Selector::Knob::~Knob() = default;

double Selector::Knob::valueToProportionOfLength (double value)
{
    const auto n = juce::roundToInt (value);
    return detentProportions[(size_t) (n < 1 ? 0 : (n == 1 ? 1 : 2))];
}

double Selector::Knob::proportionOfLengthToValue (double proportion)
{
    lastProportion = proportion;

    if (proportion < lowerZoneEdge)
        return 0.0;

    if (proportion > upperZoneEdge)
        return 2.0;

    return 1.0;
}

float Selector::Knob::getLean() const
{
    if (! isMouseButtonDown (false))
        return 0.0f;

    const auto d = (size_t) detentOf (getValue());
    const auto lo = zoneEdges[d];
    const auto hi = zoneEdges[d + 1];
    return (float) juce::jlimit (-1.0, 1.0, (lastProportion - (lo + hi) / 2.0) / ((hi - lo) / 2.0));
}

void Selector::Knob::mouseDown (const juce::MouseEvent& e)
{
    // An Alt-click is the slider's return to Both, and a double-click's second
    // press is followed by it after its release: neither release steps the knob.
    pressWasReset = isDoubleClickReturnEnabled()
                    && (e.getNumberOfClicks() > 1 || e.mods.withoutMouseButtons() == juce::ModifierKeys::altModifier);
    juce::Slider::mouseDown (e);
}

void Selector::Knob::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    if (isEnabled() && e.mouseWasClicked() && ! pressWasReset && ! e.mods.isCtrlDown() && ! e.mods.isRightButtonDown())
    {
        // The step is a gesture of its own, so the host records it like a drag.
        const ScopedDragNotification gesture (*this);
        setValue ((double) ((juce::roundToInt (getValue()) + 1) % numDetents), juce::sendNotificationSync);
    }
}

void Selector::Knob::paint (juce::Graphics& g)
{
    if (faceMode)
        return;

    const auto area = getLocalBounds().toFloat().reduced (2.0f);
    const auto r = area.getWidth() / 2.0f;
    const auto c = area.getCentre();
    const auto rotary = getRotaryParameters();
    const auto d = (float) detentOf (getValue());
    const auto u = direction (rotary.startAngleRadians + (rotary.endAngleRadians - rotary.startAngleRadians) * d * 0.5f);

    g.setColour (mirl::colours::panel.brighter (isMouseOverOrDragging() ? 0.25f : 0.1f));
    g.fillEllipse (area);
    g.setColour (mirl::colours::outline);
    g.drawEllipse (area, 1.5f);

    g.setColour (mirl::colours::text);
    g.drawLine (juce::Line<float> (c - u * (0.12f * r), c + u * (0.9f * r)), 5.0f);

    const auto hub = juce::Rectangle<float> (0.42f * r, 0.42f * r).withCentre (c);
    g.setColour (mirl::colours::panel);
    g.fillEllipse (hub);
    g.setColour (mirl::colours::outline);
    g.drawEllipse (hub, 1.0f);

    g.setColour (mirl::colours::accent);
    g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (c + u * (0.8f * r)));
}

//==============================================================================
Selector::Selector (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
    : helpText (stereoHelp),
      attachment (state, parameterID, knob),
      words { "BOTH", "MID", "SIDE" }
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setRotaryParameters (rotaryStart, rotaryEnd, true);
    knob.setMouseDragSensitivity (dragPixelsForFullRange);
    knob.setTitle (selectorTitle);
    knob.setDescription (selectorDescription);
    knob.setHelpText (helpText);
    knob.onValueChange = [this] { knobChanged(); };
    addAndMakeVisible (knob);
}

Selector::~Selector() = default;

void Selector::knobChanged()
{
    repaint();

    if (onChange != nullptr)
        onChange();
}

void Selector::setValueAsGesture (int index)
{
    if (knob.getValue() == (double) index)
        return;

    const juce::Slider::ScopedDragNotification gesture (knob);
    knob.setValue ((double) index, juce::sendNotificationSync);
}

void Selector::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    for (int i = 0; i < numDetents; ++i)
    {
        if (labelBounds (i).expanded (wordHitGrowth).contains (e.position))
        {
            setValueAsGesture (i);
            return;
        }
    }
}

juce::Point<float> Selector::labelCentre (int index) const
{
    const auto a = (float) (index - 1) * wordStepRadians;
    const auto bounds = knob.getBounds().toFloat();
    const auto r = bounds.getWidth() / 2.0f + wordRadiusBeyondKnob;
    return bounds.getCentre() + direction (a) * r;
}

juce::Rectangle<float> Selector::labelBounds (int index) const
{
    if (faceMode)
        return wordAreas[(size_t) juce::jlimit (0, numDetents - 1, index)].toFloat();

    const auto c = labelCentre (index);
    return { c.x - wordWidth / 2.0f, c.y - wordHeight / 2.0f, wordWidth, wordHeight };
}

void Selector::resized()
{
    if (faceMode)
    {
        knob.setBounds (knobArea);
        return;
    }

    const auto b = getLocalBounds();
    const auto s = knobShare * (float) juce::jmin (b.getWidth(), b.getHeight());
    const auto side = (int) s;
    const auto drop = (int) (knobDrop * s);
    knob.setBounds (b.getX() + b.getWidth() / 2 - side / 2, b.getY() + b.getHeight() / 2 + drop - side / 2, side, side);
}

void Selector::paint (juce::Graphics& g)
{
    if (faceMode)
        return;

    const auto sel = juce::roundToInt (knob.getValue());
    const auto bounds = knob.getBounds().toFloat();
    const auto kc = bounds.getCentre();
    const auto k = bounds.getWidth();
    const auto r1 = k / 2.0f + 6.0f;
    const auto r2 = k / 2.0f + 13.0f;

    g.setFont (mirl::LookAndFeel::bodyFont (wordFontHeight));

    for (int i = 0; i < numDetents; ++i)
    {
        const auto u = direction ((float) (i - 1) * wordStepRadians);
        g.setColour (sel == i ? mirl::colours::accent : mirl::colours::textDim);
        g.drawLine (juce::Line<float> (kc + u * r1, kc + u * r2), 2.0f);

        g.setColour (sel == i ? mirl::colours::text : mirl::colours::textDim);
        g.drawText (words[i], labelBounds (i), juce::Justification::centred, false);
    }
}

void Selector::setFace (juce::Rectangle<int> newKnobArea, std::array<juce::Rectangle<int>, 3> newWordAreas)
{
    faceMode = true;
    knobArea = newKnobArea;
    wordAreas = newWordAreas;
    knob.faceMode = true;
    resized();
    repaint();
}

void Selector::setStereo (bool isStereo)
{
    stereo = isStereo;
    setEnabled (isStereo);

    if (! faceMode)
        setAlpha (isStereo ? 1.0f : monoAlpha);

    knob.setHelpText (isStereo ? helpText : monoHelp);
}

//==============================================================================
OnButton::OnButton (juce::RangedAudioParameter& bypass)
    : juce::Button (onName),
      attachment (bypass, [this] (float value) { bypassChanged (value); }, nullptr)
{
    setTitle (onName);
    setDescription (onDescription);
    setHelpText (onHelp);
    setClickingTogglesState (false);
    attachment.sendInitialUpdate();
}

OnButton::~OnButton() = default;

void OnButton::bypassChanged (float value)
{
    setToggleState (value < 0.5f, juce::dontSendNotification);
    repaint();

    if (onChange != nullptr)
        onChange();
}

void OnButton::clicked()
{
    // Lit means the effect is in: a click asks for bypass, and the toggle
    // follows when the parameter reports back.
    attachment.setValueAsCompleteGesture (getToggleState() ? 1.0f : 0.0f);
}

void OnButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (faceMode)
        return;

    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    const bool on = getToggleState();
    const auto fill = on ? mirl::colours::good
                         : mirl::colours::panel.brighter (shouldDrawButtonAsHighlighted ? 0.2f : 0.08f);

    g.setColour (fill);
    g.fillRoundedRectangle (r.translated (0.0f, shouldDrawButtonAsDown ? 1.0f : 0.0f), onCorner);
    g.setColour (mirl::colours::outline);
    g.drawRoundedRectangle (r, onCorner, 1.0f);

    g.setColour (on ? mirl::colours::background : mirl::colours::textDim);
    g.setFont (mirl::LookAndFeel::titleFont (onFontHeight));
    g.drawText (onLabel, r, juce::Justification::centred, false);
}
}

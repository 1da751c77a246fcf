/*
 * Implements the kit's status displays: a four-state lamp, a text readout window, a horizontal
 * value lane with optional marks, and a developer readout that is hidden by default. The painted
 * widgets draw from their skin pointer when one is set, using the lamp strip, the bezel picture
 * and the value-text renderer, and fall back to palette drawing otherwise. Lamp and value window
 * keep their accessible description in step with what they show and announce each change. The lane
 * rewrites its description only when it is given text. All three painted widgets report the
 * static-text accessibility role.
 */
#include "mirl/StatusWidgets.h"

#include "mirl/ValueText.h"

#include <cmath>

namespace mirl
{
namespace
{
bool present (const ArtImage* picture) noexcept
{
    return picture != nullptr && picture->best > 0;
}

float pixelScaleOf (const Skin* skin, juce::Graphics& g)
{
    // With no skin, drawing works at a pixel scale of 1.
    return skin != nullptr ? skin->pixelScale (g) : 1.0f;
}

// Display components read as static text: their value travels in the description.
std::unique_ptr<juce::AccessibilityHandler> staticTextHandler (juce::Component& component)
{
    return std::make_unique<juce::AccessibilityHandler> (component, juce::AccessibilityRole::staticText);
}

void announceValueChange (juce::Component& component)
{
    if (auto* handler = component.getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

// The window behind a readout or a lane: the bezel picture, nothing over a
// panel picture (the face shows through), or a dark rounded window.
void paintWindowBackground (juce::Graphics& g, const Skin* skin, juce::Rectangle<float> bounds,
                            float pixelScale, float cornerSize)
{
    // The bezel is stretched over the bounds only when the bounds are non-empty and the image for
    // this scale is valid; otherwise the later steps apply.
    if (skin != nullptr && skin->bezel != nullptr && bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
    {
        const auto& image = skin->bezel->forScale (pixelScale);

        if (image.isValid())
        {
            g.setOpacity (1.0f);
            g.drawImage (image, bounds, juce::RectanglePlacement::stretchToFit);
            return;
        }
    }

    if (skin != nullptr && present (skin->panel))
        return;

    // The window is the background colour darkened by 40%. The outline is inset half a pixel so
    // the 1 px stroke stays inside the bounds.
    g.setColour (colours::background.darker (0.4f));
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (colours::outline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), cornerSize, 1.0f);
}

juce::Colour lampColour (Lamp::State state)
{
    switch (state)
    {
        case Lamp::State::off:  return colours::outline;
        case Lamp::State::warn: return colours::warn;
        case Lamp::State::good: return colours::good;
        // lit falls through to the return after the switch, which also covers any value outside
        // the four named states.
        case Lamp::State::lit:  break;
    }

    return colours::accent;
}

int lampFrame (Lamp::State state)
{
    switch (state)
    {
        case Lamp::State::off:  return 0;
        case Lamp::State::warn: return 1;
        case Lamp::State::good: return 2;
        case Lamp::State::lit:  break;
    }

    // Frame order in the strip is off, warn, good, lit. With the default three-frame strip, the
    // clamp in Lamp::paint shows lit as frame 2.
    return 3;
}

constexpr int defaultLampFrames = 3;

// Lane values and mark positions live in 0..1; a NaN counts as 0.
float clampUnit (float v) noexcept
{
    // Examples: 1.3 becomes 1, −0.2 becomes 0, and NaN becomes 0.
    return std::isnan (v) ? 0.0f : juce::jlimit (0.0f, 1.0f, v);
}
}

//==============================================================================
Lamp::Lamp (const juce::String& title)
{
    setTitle (title);
    // Starts with the same wording setState uses when given empty text.
    setDescription (title + ": off");
    setInterceptsMouseClicks (false, false);
}

Lamp::~Lamp() = default;

void Lamp::setState (State newState, const juce::String& text)
{
    // Empty text is spoken as "off" whatever the state.
    const auto description = getTitle() + ": " + (text.isEmpty() ? juce::String ("off") : text);

    // Repeated calls with the same state and wording neither announce nor repaint, so polling this
    // every tick stays quiet.
    if (newState == state && description == getDescription())
        return;

    state = newState;
    setDescription (description);
    announceValueChange (*this);
    repaint();
}

void Lamp::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (skin != nullptr && present (skin->lamp))
    {
        const auto frames = skin->manifest.frames ("lamp", defaultLampFrames);
        g.setOpacity (1.0f);

        if (skin->lamp->drawFrame (g, bounds, skin->pixelScale (g), juce::jmin (lampFrame (state), frames - 1), frames))
            return;
    }

    const auto colour = lampColour (state);
    // The disc sits in a centred square of side m, inset 12%; e.g. 50×20 bounds give m 20, inset
    // 2.4, and a 15.2 px disc at (17.4, 2.4).
    const auto m = juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto inset = 0.12f * m;
    const auto diameter = juce::jmax (0.0f, m - 2.0f * inset);
    const juce::Rectangle<float> disc (bounds.getX() + (bounds.getWidth() - m) * 0.5f + inset,
                                       bounds.getY() + (bounds.getHeight() - m) * 0.5f + inset,
                                       diameter, diameter);

    g.setColour (colour);
    g.fillEllipse (disc);

    if (state != State::off)
    {
        // Any state other than off adds a 25% alpha glow, grown by 14% of m on every side.
        g.setColour (colour.withAlpha (0.25f));
        g.fillEllipse (disc.expanded (0.14f * m));
    }

    g.setColour (colours::background.withAlpha (0.6f));
    // The rim is 6% of m wide, at least 1 px.
    g.drawEllipse (disc, juce::jmax (0.06f * m, 1.0f));
}

std::unique_ptr<juce::AccessibilityHandler> Lamp::createAccessibilityHandler()
{
    return staticTextHandler (*this);
}

//==============================================================================
ValueWindow::ValueWindow (const juce::String& title)
{
    setTitle (title);
    setInterceptsMouseClicks (true, false);
}

ValueWindow::~ValueWindow() = default;

void ValueWindow::setText (const juce::String& newText, const juce::String& spoken)
{
    // The spoken text goes into the description when given; otherwise the shown text is used.
    const auto description = getTitle() + ": " + (spoken.isEmpty() ? newText : spoken);

    if (newText == text && description == getDescription())
        return;

    text = newText;
    setDescription (description);
    announceValueChange (*this);
    repaint();
}

void ValueWindow::setDimmed (bool shouldBeDimmed)
{
    if (shouldBeDimmed == dimmed)
        return;

    dimmed = shouldBeDimmed;
    repaint();
}

void ValueWindow::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto pixelScale = pixelScaleOf (skin, g);

    paintWindowBackground (g, skin, bounds, pixelScale, 4.0f);

    if (text.isEmpty())
        return;

    const auto marginX = 0.06f * bounds.getWidth();
    // textHeight is used here as a fraction of the window height: the text band is that fraction
    // of the height, centred vertically, with 6% side margins.
    const auto marginY = 0.5f * (1.0f - textHeight) * bounds.getHeight();
    const juce::Rectangle<float> area (bounds.getX() + marginX,
                                       bounds.getY() + marginY,
                                       juce::jmax (0.0f, bounds.getWidth() - 2.0f * marginX),
                                       juce::jmax (0.0f, bounds.getHeight() - 2.0f * marginY));

    // Without a skin the text falls back to the body font.
    const Skin noSkin;
    drawValueText (g, skin != nullptr ? *skin : noSkin, text, area, juce::Justification::centred, pixelScale,
                   dimmed ? colours::textDim : colours::text);
}

std::unique_ptr<juce::AccessibilityHandler> ValueWindow::createAccessibilityHandler()
{
    return staticTextHandler (*this);
}

//==============================================================================
Lane::Lane (const juce::String& title)
{
    setTitle (title);
    setInterceptsMouseClicks (true, false);
}

Lane::~Lane() = default;

void Lane::setValue (float newValue, const juce::String& text)
{
    // Tiny moves are not worth a repaint unless they bring new words.
    constexpr float minimumChange = 0.002f;

    const auto clamped = clampUnit (newValue);

    // A clamped change under 0.002 with no text is dropped; e.g. 0.500 to 0.501 is skipped.
    // Because the clamped value is compared, repeated values above 1 are also skipped.
    if (std::abs (clamped - value) < minimumChange && text.isEmpty())
        return;

    value = clamped;

    // Without text the description keeps whatever it held before.
    if (text.isNotEmpty())
        setDescription (getTitle() + ": " + text);

    repaint();
}

void Lane::setMark (int index, float position, juce::Colour markColour, const juce::String& label)
{
    // Indices outside 0..numMarks−1 are ignored. A stored mark is always marked shown, with its
    // position clamped to 0..1.
    if (! juce::isPositiveAndBelow (index, numMarks))
        return;

    marks[(size_t) index] = { clampUnit (position), markColour, label, true };
    repaint();
}

void Lane::clearMarks()
{
    // Every slot is reset to a default-built Mark.
    marks.fill (Mark {});
    repaint();
}

void Lane::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    paintWindowBackground (g, skin, bounds, pixelScaleOf (skin, g), 3.0f);

    // The bar area is inset by 22% of the height on all sides; e.g. 200×20 bounds give a
    // 191.2×11.2 inner area. If the lane is too small for that, only the window is painted.
    const auto inner = bounds.reduced (0.22f * bounds.getHeight());

    if (inner.getWidth() <= 0.0f || inner.getHeight() <= 0.0f)
        return;

    g.setColour (colour);

    if (bipolar)
    {
        const auto centre = inner.getX() + inner.getWidth() * 0.5f;
        // A bipolar lane fills from the centre towards the value; e.g. 0.25 fills the
        // quarter-width just left of the centre, and 0.5 fills nothing.
        const auto offset = (value - 0.5f) * inner.getWidth();
        g.fillRect (juce::Rectangle<float> (juce::jmin (centre, centre + offset), inner.getY(),
                                            std::abs (offset), inner.getHeight()));
    }
    else
    {
        // A unipolar lane fills from the left edge, in proportion to the value.
        g.fillRect (juce::Rectangle<float> (inner.getX(), inner.getY(),
                                            juce::jmax (value * inner.getWidth(), 0.0f), inner.getHeight()));
    }

    for (const auto& mark : marks)
    {
        if (! mark.shown)
            continue;

        const auto x = inner.getX() + mark.position * inner.getWidth();
        g.setColour (mark.colour);
        // Marks are 2 px wide, centred on their position, and span the full lane height rather
        // than the inner bar.
        g.fillRect (juce::Rectangle<float> (x - 1.0f, bounds.getY(), 2.0f, bounds.getHeight()));
    }
}

std::unique_ptr<juce::AccessibilityHandler> Lane::createAccessibilityHandler()
{
    return staticTextHandler (*this);
}

//==============================================================================
DevReadout::DevReadout()
{
    // Starts hidden, takes no clicks and is left out of accessibility.
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    setVisible (false);
}

DevReadout::~DevReadout() = default;
}

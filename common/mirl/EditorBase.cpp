/*
 * Implements the base editor: it takes its art source's shared store from the cache, keeps its own
 * Skin copy, and fits a fixed design size uniformly, centred, into whatever window size it gets.
 * In picture mode it paints a tiled backdrop with an edge shade, then the panel and lettering
 * stretched over the design area. Otherwise it paints a plain title strip with the product name
 * and version. resized sets skin.scale first, then places the About panel and the logo badge, and
 * finally hands the content area to layoutContent. Named rectangles come from the manifest's
 * "layout." keys via place, which scales design pixels into window pixels.
 */
#include "mirl/EditorBase.h"

#include "mirl/Identity.h"
#include "mirl/Palette.h"

#include <cmath>

namespace mirl
{
namespace
{
    // The plain title strip and the built-in rectangles, in design pixels.
    constexpr float stripHeight = 30.0f;
    constexpr float stripMargin = 12.0f;
    constexpr float versionGap = 6.0f;
    constexpr float titleFontHeight = 16.0f;
    constexpr float versionFontHeight = 12.0f;
    constexpr float plainLogoSize = 24.0f;
    constexpr float plainLogoRightInset = 36.0f; // the margin plus the badge
    constexpr float plainLogoTop = 3.0f;

    // The edge shade starts once the window's half-diagonal exceeds the design
    // area's by this factor.
    constexpr float shadeThreshold = 1.02f;
    constexpr juce::uint8 shadeAlpha = 0x4D;

    constexpr float badgePressedInset = 0.04f;
    constexpr float badgeHoverAlpha = 0.08f;
    constexpr float badgeFocusThickness = 1.5f;

    // Rounds to the nearest whole pixel, so the scaled offset and the scaled size of a rectangle
    // are each rounded on their own.
    int scaled (float designPixels, float scale) noexcept
    {
        return juce::roundToInt (designPixels * scale);
    }
}

//==============================================================================
EditorBase::EditorBase (juce::AudioProcessor& p, const ArtSource& source, int width, int height)
    : juce::AudioProcessorEditor (p),
      artCache(),
      skin (artCache->forSource (source).makeSkin()),
      designWidth (width),
      designHeight (height)
{
    // The look and feel gets a pointer to this editor's Skin copy, so it sees the scale that
    // resized writes into it.
    lookAndFeel.skin = &skin;
    setLookAndFeel (&lookAndFeel);

    logoBadge.skin = &skin;
    logoBadge.setTitle (identity::makerName());
    logoBadge.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoBadge.onClick = [this] { logoClicked(); };
    // The badge is added hidden; resized shows it only when a "logo" picture exists.
    addChildComponent (logoBadge);

    // paint always starts with a full background fill, which is what makes the editor opaque.
    setOpaque (true);
}

// A default ArtSource has a null table, so every editor built this way shares the cache's
// null-address store, which holds no art.
EditorBase::EditorBase (juce::AudioProcessor& p, int width, int height)
    : EditorBase (p, ArtSource {}, width, height)
{
}

EditorBase::~EditorBase()
{
    // Nothing may still use the look and feel when the members go.
    setLookAndFeel (nullptr);
}

//==============================================================================
void EditorBase::setDefaultSize()
{
    // Limits stay within what a window can be, so a design size of 0 (or one
    // beyond the largest window) still gives a sane constrainer.
    const int minWidth = juce::jlimit (0, maxWindowSize, designWidth);
    const int minHeight = juce::jlimit (0, maxWindowSize, designHeight);

    // The design size becomes the minimum window size, and the window opens at exactly that size.
    setResizable (true, true);
    setResizeLimits (minWidth, minHeight, maxWindowSize, maxWindowSize);
    setSize (minWidth, minHeight);
}

juce::Rectangle<int> EditorBase::getDesignArea() const
{
    const auto bounds = getLocalBounds();

    // With no usable design size, the whole editor is the design area and no scaling applies.
    if (designWidth <= 0 || designHeight <= 0)
        return bounds;

    // The smaller ratio keeps the aspect, and the result is centred. A 1000 x 500 window with a
    // 500 x 400 design gives s = 1.25, an area of 625 x 500, and x = 500 - 312 = 188.
    const float s = juce::jmin ((float) bounds.getWidth() / (float) designWidth,
                                (float) bounds.getHeight() / (float) designHeight);
    const int w = juce::roundToInt (s * (float) designWidth);
    const int h = juce::roundToInt (s * (float) designHeight);

    return { bounds.getX() + bounds.getWidth() / 2 - w / 2,
             bounds.getY() + bounds.getHeight() / 2 - h / 2,
             w, h };
}

float EditorBase::getUiScale() const
{
    // A zero design width would divide by zero, so the scale stays 1.
    if (designWidth < 1)
        return 1.0f;

    return (float) getDesignArea().getWidth() / (float) designWidth;
}

juce::Rectangle<int> EditorBase::place (const juce::String& name, juce::Rectangle<float> fallback) const
{
    const auto area = getDesignArea();
    const float s = getUiScale();
    // The manifest rectangle, or the fallback, is scaled by the UI scale and offset to the design
    // area's corner.
    const auto r = skin.manifest.rect (name, fallback);

    return { area.getX() + scaled (r.getX(), s),
             area.getY() + scaled (r.getY(), s),
             scaled (r.getWidth(), s),
             scaled (r.getHeight(), s) };
}

juce::Rectangle<int> EditorBase::getContentArea() const
{
    // A picture editor, or any manifest with a "content" rectangle, uses the manifest. Its
    // fallback is the area below the strip inside the margins. The plain branch computes the same
    // area in scaled pixels, and its jmax calls keep width and height non-negative in tiny
    // windows.
    if (isPictureMode() || skin.manifest.hasRect ("content"))
        return place ("content", { stripMargin, stripHeight,
                                   (float) designWidth - 2.0f * stripMargin,
                                   (float) designHeight - stripHeight - stripMargin });

    const auto area = getDesignArea();
    const float s = getUiScale();
    const int t = scaled (stripHeight, s);
    const int m = scaled (stripMargin, s);

    return { area.getX() + m,
             area.getY() + t + m,
             juce::jmax (0, area.getWidth() - 2 * m),
             juce::jmax (0, juce::jmax (0, area.getHeight() - t) - 2 * m) };
}

juce::Rectangle<int> EditorBase::logoBounds() const
{
    // Only a picture editor takes the logo position from the manifest. Otherwise the badge sits at
    // the top right, 36 design pixels in from the right edge. For a 500-wide design at scale 2,
    // that is x = 928, y = 6, with a size of 48.
    if (isPictureMode() && skin.manifest.hasRect ("logo"))
        return place ("logo", {});

    const auto area = getDesignArea();
    const float s = getUiScale();

    return { area.getX() + scaled ((float) designWidth - plainLogoRightInset, s),
             area.getY() + scaled (plainLogoTop, s),
             scaled (plainLogoSize, s),
             scaled (plainLogoSize, s) };
}

//==============================================================================
void EditorBase::paint (juce::Graphics& g)
{
    // Fills the letterbox bars around the design area as well.
    g.fillAll (colours::background);
    const auto area = getDesignArea();

    if (isPictureMode())
    {
        const float pixelScale = skin.pixelScale (g);
        paintBackdrop (g);

        // The backdrop still covers an empty design area; only the panel and lettering are
        // skipped.
        if (area.isEmpty())
            return;

        // Pictures take the alpha of the current colour; the backdrop may have
        // left a translucent fill behind.
        g.setColour (juce::Colours::black);
        // The panel and then the lettering are each stretched over the whole design area, the
        // lettering on top.
        skin.panel->draw (g, area.toFloat(), pixelScale, juce::RectanglePlacement::stretchToFit);

        if (skin.lettering != nullptr)
            skin.lettering->draw (g, area.toFloat(), pixelScale, juce::RectanglePlacement::stretchToFit);

        return;
    }

    const float s = getUiScale();
    // The strip is clamped to the design area's height so it never overhangs a very short window.
    const int sh = juce::jmax (0, juce::jmin (area.getHeight(), scaled (stripHeight, s)));
    const int m = scaled (stripMargin, s);
    const juce::Rectangle<int> titleBox (area.getX() + m, area.getY(), juce::jmax (0, area.getWidth() - 2 * m), sh);

    g.setColour (colours::text);
    g.setFont (LookAndFeel::titleFont (titleFontHeight * s));
    g.drawText (identity::productName(), titleBox, juce::Justification::centredLeft, true);

    auto versionBox = titleBox;

    // The version text ends versionGap before the badge. The jmin stops the box from getting a
    // negative width when the badge sits left of the title margin.
    if (logoBadge.isVisible())
    {
        const int right = logoBadge.getX() - scaled (versionGap, s);
        const int left = juce::jmin (titleBox.getX(), right);
        versionBox = { left, titleBox.getY(), right - left, titleBox.getHeight() };
    }

    g.setColour (colours::textDim);
    g.setFont (LookAndFeel::bodyFont (versionFontHeight * s));
    g.drawText ("v" + identity::productVersion(), versionBox, juce::Justification::centredRight, true);

    g.setColour (colours::outline);
    g.drawHorizontalLine (area.getY() + sh, (float) versionBox.getX(), (float) versionBox.getRight());
}

void EditorBase::paintBackdrop (juce::Graphics& g)
{
    const auto* backdrop = skin.art ("backdrop");

    if (backdrop == nullptr)
        return;

    const auto& image = backdrop->forScale (skin.pixelScale (g));

    if (! image.isValid())
        return;

    // The tiling starts at the editor's origin and covers the whole window, bars included.
    g.setTiledImageFill (image, 0, 0, 1.0f);
    g.fillAll();

    const auto area = getDesignArea();
    const auto bounds = getLocalBounds().toFloat();
    // d is the design area's half-diagonal and e the window's. Design area 625 x 500 in a 1000 x
    // 500 window: d is about 400.2 and e about 559.0, so 1.02 x 400.2 is below e and the shade is
    // drawn.
    const float d = std::hypot ((float) area.getWidth(), (float) area.getHeight()) * 0.5f;
    const float e = std::hypot (bounds.getWidth(), bounds.getHeight()) * 0.5f;

    // Close to the design shape: no shade (this also covers an empty editor).
    if (shadeThreshold * d >= e)
        return;

    const auto centre = bounds.getCentre();
    // The radial gradient reaches full shade at distance e, the window's corners. A transparent
    // stop at d / e (about 0.716 in the example) keeps everything within the design area's reach
    // clear. The jlimit keeps that stop strictly between the two end stops.
    juce::ColourGradient shade (juce::Colours::transparentBlack, centre,
                                juce::Colours::black.withAlpha (shadeAlpha), centre.translated (0.0f, e),
                                true);
    shade.addColour (juce::jlimit (0.001, 0.999, (double) (d / e)), juce::Colours::transparentBlack);
    g.setGradientFill (shade);
    g.fillAll();
}

void EditorBase::resized()
{
    // The scale is set first because the look and feel and the art read skin.scale while the
    // content is laid out and painted.
    skin.scale = getUiScale();

    if (aboutPanel != nullptr)
        aboutPanel->setBounds (getLocalBounds());

    // The badge's visibility follows the store's art on each resize.
    const bool hasLogo = skin.art ("logo") != nullptr;
    logoBadge.setVisible (hasLogo);

    if (hasLogo)
        logoBadge.setBounds (logoBounds());

    // layoutContent runs last, once the scale and the badge are final; here it does nothing.
    layoutContent (getContentArea());
}

void EditorBase::layoutContent (juce::Rectangle<int>)
{
}

void EditorBase::logoClicked()
{
    // The panel is created on the first click and kept, so later clicks only show it again.
    if (aboutPanel == nullptr)
    {
        aboutPanel = std::make_unique<AboutPanel>();
        addChildComponent (*aboutPanel);
    }

    aboutPanel->setBounds (getLocalBounds());
    aboutPanel->setVisible (true);
    // Passing true to toFront also gives the panel keyboard focus, above the content.
    aboutPanel->toFront (true);
}

void EditorBase::timerCallback()
{
    // The kit never starts this timer; should anything start it, it just stops.
    stopTimer();
}

//==============================================================================
EditorBase::LogoBadge::LogoBadge()
    : juce::Button (identity::makerName())
{
}

EditorBase::LogoBadge::~LogoBadge() = default;

void EditorBase::LogoBadge::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (skin == nullptr)
        return;

    const auto* logo = skin->art ("logo");

    if (logo == nullptr)
        return;

    auto r = getLocalBounds().toFloat();

    // Pressing shrinks the logo by 4% of its width on every side, about 1.9 pixels for a 48-pixel
    // badge.
    if (shouldDrawButtonAsDown)
    {
        const float e = badgePressedInset * r.getWidth();
        r = { r.getX() + e, r.getY() + e,
              juce::jmax (0.0f, r.getWidth() - 2.0f * e),
              juce::jmax (0.0f, r.getHeight() - 2.0f * e) };
    }

    if (r.getWidth() > 0.0f && r.getHeight() > 0.0f)
    {
        g.setColour (juce::Colours::black); // pictures take the current colour's alpha
        logo->draw (g, r, skin->pixelScale (g), juce::RectanglePlacement::stretchToFit);
    }

    // The hover wash is skipped while the button is pressed, so the two states never stack.
    if (shouldDrawButtonAsHighlighted && ! shouldDrawButtonAsDown)
    {
        g.setColour (juce::Colours::white.withAlpha (badgeHoverAlpha));
        g.fillEllipse (r);
    }

    // The focus ring is inset by 1 pixel so its stroke stays inside the bounds.
    if (hasKeyboardFocus (false))
    {
        g.setColour (colours::accent);
        g.drawEllipse (r.getX() + 1.0f, r.getY() + 1.0f,
                       juce::jmax (0.0f, r.getWidth() - 2.0f), juce::jmax (0.0f, r.getHeight() - 2.0f),
                       badgeFocusThickness);
    }
}

//==============================================================================
namespace
{
    // The About panel's column, in pixels (it does not scale with the editor).
    constexpr int columnMaxWidth = 324;
    constexpr int columnMargin = 24;
    constexpr int columnHeight = 166;
    constexpr int accentBarHeight = 3;

    struct Row
    {
        int top, height;
    };

    // Row offsets within the centred column. A gap is left between the blurb, which ends at 94,
    // and the link at 106. The close row ends at 166, which is columnHeight.
    constexpr Row titleRow { 0, 38 }, versionRow { 38, 28 }, blurbRow { 66, 28 }, linkRow { 106, 28 }, closeRow { 138, 28 };

    constexpr float aboutTitleFontHeight = 26.0f;
    constexpr float aboutVersionFontHeight = 13.0f;
    constexpr float aboutBlurbFontHeight = 14.0f;
}

EditorBase::AboutPanel::AboutPanel()
    : linkButton (identity::makerHost()),
      closeButton ("Close")
{
    setOpaque (true);

    titleLabel.setText (identity::productName(), juce::dontSendNotification);
    titleLabel.setFont (LookAndFeel::titleFont (aboutTitleFontHeight));
    titleLabel.setColour (juce::Label::textColourId, colours::text);

    versionLabel.setText ("Version " + identity::productVersion(), juce::dontSendNotification);
    versionLabel.setFont (LookAndFeel::bodyFont (aboutVersionFontHeight));
    versionLabel.setColour (juce::Label::textColourId, colours::textDim);

    blurbLabel.setText ("Free, from " + identity::makerName() + ".", juce::dontSendNotification);
    blurbLabel.setFont (LookAndFeel::bodyFont (aboutBlurbFontHeight));
    blurbLabel.setColour (juce::Label::textColourId, colours::textDim);

    for (auto* label : { &titleLabel, &versionLabel, &blurbLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    linkButton.onClick = [this] { linkClicked(); };
    closeButton.onClick = [this] { closeClicked(); };
    linkButton.setTitle ("Open " + identity::makerHost());

    addAndMakeVisible (linkButton);
    addAndMakeVisible (closeButton);
}

EditorBase::AboutPanel::~AboutPanel() = default;

void EditorBase::AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (colours::background);
    g.setColour (colours::accentSoft);
    const auto bounds = getLocalBounds();
    // The accent bar across the top is clipped to the panel's height.
    g.fillRect (bounds.withHeight (juce::jmin (accentBarHeight, bounds.getHeight())));
}

void EditorBase::AboutPanel::resized()
{
    const auto bounds = getLocalBounds();
    // The column is at most 324 pixels wide less the 24-pixel margin, centred in both directions.
    // A 200-wide panel gives c = 176 and left = 12. A panel shorter than 166 pixels gives a
    // negative top.
    const int c = juce::jmin (bounds.getWidth(), columnMaxWidth) - columnMargin;
    const int left = bounds.getX() + (bounds.getWidth() - c) / 2;
    const int top = bounds.getY() + (bounds.getHeight() - columnHeight) / 2;
    // Windows narrower than the margin would give a negative width.
    const int width = juce::jmax (0, c);

    const auto placeRow = [&] (juce::Component& component, Row row)
    {
        component.setBounds (left, top + row.top, width, row.height);
    };

    placeRow (titleLabel, titleRow);
    placeRow (versionLabel, versionRow);
    placeRow (blurbLabel, blurbRow);
    placeRow (linkButton, linkRow);
    placeRow (closeButton, closeRow);
}

void EditorBase::AboutPanel::linkClicked()
{
    // Nothing to report when no browser opens; the panel stays open either way.
    [[maybe_unused]] const bool opened = identity::makerAddress().launchInDefaultBrowser();
}

void EditorBase::AboutPanel::closeClicked()
{
    // Closing only hides the panel; the editor keeps it for the next logo click.
    setVisible (false);
}
}

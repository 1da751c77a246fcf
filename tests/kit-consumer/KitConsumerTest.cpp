// The kit in a second product: "Orrin Test Unit" by "Example Maker", made up
// for this test, adds the kit with its own JUCE setup, identity, design size
// and resource table (the kit's art alone, so its editor runs in plain mode
// with the maker's badge). The kit must report that product, draw its name
// and version in the title strip and show it, with the maker's link, on the
// About panel.

#include "Rendering.h"
#include "TestProcessor.h"

#include "mirl/EditorBase.h"
#include "mirl/Identity.h"
#include "mirl/LookAndFeel.h"
#include "mirl/Palette.h"

#include <OrrinArt.h>
#include <gtest/gtest.h>

#include <string>

namespace
{
// The made-up product, as its build hands it to the kit.
const juce::String productName = "Orrin Test Unit";
const juce::String productVersion = "9.8.7";
const juce::String makerName = "Example Maker";
const juce::String makerHost = "example.org";

// A design size of its own, not the plug-in's.
constexpr int designW = 480;
constexpr int designH = 360;

// The plain strip in design pixels: 30 high, 12 from the sides; the badge a
// 24-pixel square 36 from the right and 3 from the top, the version text
// ending 6 before it; the name at 16 pixels in the title font, the version at
// 12 in the body font.
const juce::Rectangle<int> titleBox { 12, 0, designW - 24, 30 };
const juce::Rectangle<int> badgeBox { designW - 36, 3, 24, 24 };
const juce::Rectangle<int> versionBox = titleBox.withRight (badgeBox.getX() - 6);
constexpr float titleHeight = 16.0f;
constexpr float versionHeight = 12.0f;

const mirl::ArtSource orrinArt { OrrinArt::namedResourceList, OrrinArt::namedResourceListSize, &OrrinArt::getNamedResource };

class OrrinEditor : public mirl::EditorBase
{
public:
    explicit OrrinEditor (juce::AudioProcessor& p) : mirl::EditorBase (p, orrinArt, designW, designH)
    {
        setDefaultSize();
    }

    using mirl::EditorBase::aboutPanel;
    using mirl::EditorBase::isPictureMode;
    using mirl::EditorBase::logoBadge;
};

// Columns of a box where the rendering differs from the ground: where text
// (or anything else) was drawn. Anti-aliased edges fainter than the threshold
// do not count.
struct Span
{
    int first = -1, last = -1;
};

Span inkColumns (const juce::Image& image, juce::Rectangle<int> box, juce::Colour ground)
{
    constexpr int threshold = 48;
    Span span;

    for (int x = box.getX(); x < box.getRight(); ++x)
        for (int y = box.getY(); y < box.getBottom(); ++y)
        {
            if (testsupport::colourDistance (image.getPixelAt (x, y), ground) > threshold)
            {
                if (span.first < 0)
                    span.first = x;

                span.last = x;
                break;
            }
        }

    return span;
}

// A line of text in a box drawn as the kit draws it: its ink spans the text's
// width at the place its justification gives, to within the glyphs' side
// bearings. A different text (another product's name) would not fit.
void expectText (const juce::Image& image, juce::Rectangle<int> box, const juce::String& text,
                 const juce::Font& font, juce::Justification justification, const std::string& what)
{
    const float width = font.getStringWidthFloat (text);
    const float left = justification.testFlags (juce::Justification::left)    ? (float) box.getX()
                     : justification.testFlags (juce::Justification::right)   ? (float) box.getRight() - width
                                                                               : (float) box.getX() + ((float) box.getWidth() - width) * 0.5f;
    const auto ink = inkColumns (image, box, mirl::colours::background);
    constexpr float bearing = 3.0f;

    ASSERT_GE (ink.first, 0) << what << ": nothing drawn in " << box.toString() << " for \"" << text << "\"";
    EXPECT_NEAR ((float) ink.first, left, bearing) << what << ": \"" << text << "\" starts elsewhere";
    EXPECT_NEAR ((float) ink.last + 1.0f, left + width, bearing) << what << ": \"" << text << "\" ends elsewhere";
}
}

TEST (KitConsumer, ReportsTheProductItWasBuiltFor)
{
    struct Case
    {
        const char* what;
        juce::String actual, expected;
    };

    const Case cases[] = {
        { "product name", mirl::identity::productName(), productName },
        { "product version", mirl::identity::productVersion(), productVersion },
        { "maker name", mirl::identity::makerName(), makerName },
        { "maker host", mirl::identity::makerHost(), makerHost },
        { "maker address", mirl::identity::makerAddress().toString (true), "https://" + makerHost },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.what;
}

TEST (KitConsumer, EditorBaseDrawsTheProductsStripAndTheMakersBadge)
{
    testsupport::TestProcessor processor;
    OrrinEditor editor (processor);

    ASSERT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, designW, designH));
    EXPECT_FALSE (editor.isPictureMode()) << "the kit's art has no panel picture";
    ASSERT_TRUE (editor.logoBadge.isVisible()) << "the kit's art has the maker's logo";
    EXPECT_EQ (editor.logoBadge.getBounds(), badgeBox);
    EXPECT_EQ (editor.logoBadge.getTitle(), makerName);

    const auto image = testsupport::render (editor);
    EXPECT_TRUE (testsupport::writeRender (image, "plain-" + juce::String (designW) + "x" + juce::String (designH)));

    // The name in the strip's left half, the version in the right.
    const auto half = titleBox.withWidth (titleBox.getWidth() / 2);
    expectText (image, half, productName,
                mirl::LookAndFeel::titleFont (titleHeight), juce::Justification::centredLeft, "title strip");
    expectText (image, versionBox.withLeft (half.getRight()), "v" + productVersion,
                mirl::LookAndFeel::bodyFont (versionHeight), juce::Justification::centredRight, "title strip");

    // The rule under the strip, and the badge's picture across its square.
    for (const int x : { versionBox.getX(), versionBox.getCentreX(), versionBox.getRight() - 1 })
        EXPECT_EQ (testsupport::describe (image.getPixelAt (x, titleBox.getBottom())), testsupport::describe (mirl::colours::outline))
            << "rule at x " << x;

    const auto badgeInk = inkColumns (image, badgeBox, mirl::colours::background);
    EXPECT_LE (badgeInk.first, badgeBox.getX() + 2) << "the logo fills the badge";
    EXPECT_GE (badgeInk.last, badgeBox.getRight() - 3) << "the logo fills the badge";
}

TEST (KitConsumer, AboutPanelShowsTheProductAndTheMaker)
{
    testsupport::TestProcessor processor;
    OrrinEditor editor (processor);
    editor.logoClicked();

    ASSERT_NE (editor.aboutPanel, nullptr);
    const auto& panel = *editor.aboutPanel;
    ASSERT_TRUE (panel.isVisible());
    ASSERT_EQ (panel.getBounds(), editor.getLocalBounds());

    EXPECT_EQ (panel.linkButton.getButtonText(), makerHost);
    EXPECT_EQ (panel.linkButton.getTitle(), "Open " + makerHost);

    const auto image = testsupport::render (editor);
    EXPECT_TRUE (testsupport::writeRender (image, "about-" + juce::String (designW) + "x" + juce::String (designH)));

    struct Row
    {
        const juce::Label& label;
        juce::String text;
    };

    for (const auto& row : { Row { panel.titleLabel, productName },
                             Row { panel.versionLabel, "Version " + productVersion },
                             Row { panel.blurbLabel, "Free, from " + makerName + "." } })
    {
        EXPECT_EQ (row.label.getText(), row.text);
        expectText (image, row.label.getBounds(), row.text, row.label.getFont(),
                    row.label.getJustificationType(), "About panel");
    }

    EXPECT_EQ (testsupport::describe (image.getPixelAt (designW / 2, 1)), testsupport::describe (mirl::colours::accentSoft))
        << "the accent bar";

    for (const auto* button : { &panel.linkButton, &panel.closeButton })
        EXPECT_GE (inkColumns (image, button->getBounds(), mirl::colours::background).first, 0)
            << button->getButtonText() << " button drawn";
}

// The About panel: its texts, its centred column at several sizes, its accent
// bar, and how the logo badge opens it, Close hides it and the next click
// brings the same panel back in front.

#include "EditorTestSupport.h"

#include "mirl/Identity.h"
#include "mirl/Palette.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
using Rect = juce::Rectangle<int>;

struct Rows
{
    Rect title, version, blurb, link, close;
};

Rows rowsOf (const mirl::EditorBase::AboutPanel& panel)
{
    return { panel.titleLabel.getBounds(), panel.versionLabel.getBounds(), panel.blurbLabel.getBounds(),
             panel.linkButton.getBounds(), panel.closeButton.getBounds() };
}

// The rows of a column of width c at (left, top).
Rows column (int left, int top, int c)
{
    return { { left, top, c, 38 }, { left, top + 38, c, 28 }, { left, top + 66, c, 28 },
             { left, top + 106, c, 28 }, { left, top + 138, c, 28 } };
}

// The front child among those that are not kept on top by the framework (the
// editor's resize corner stays above everything).
const juce::Component* frontmost (const juce::Component& parent)
{
    for (int i = parent.getNumChildComponents(); --i >= 0;)
        if (! parent.getChildComponent (i)->isAlwaysOnTop())
            return parent.getChildComponent (i);

    return nullptr;
}

void expectRows (const Rows& actual, const Rows& expected, const std::string& label)
{
    EXPECT_EQ (actual.title, expected.title) << label << " title " << actual.title.toString();
    EXPECT_EQ (actual.version, expected.version) << label << " version " << actual.version.toString();
    EXPECT_EQ (actual.blurb, expected.blurb) << label << " blurb " << actual.blurb.toString();
    EXPECT_EQ (actual.link, expected.link) << label << " link " << actual.link.toString();
    EXPECT_EQ (actual.close, expected.close) << label << " close " << actual.close.toString();
}
}

TEST (AboutPanel, ShowsTheProductAndTheMakersLink)
{
    const mirl::EditorBase::AboutPanel panel;

    EXPECT_EQ (panel.titleLabel.getText(), "Velmora LQM-350");
    EXPECT_EQ (panel.versionLabel.getText(), "Version 0.1.1");
    EXPECT_EQ (panel.blurbLabel.getText(), "Free, from Quillfern Audio.");
    EXPECT_EQ (panel.linkButton.getButtonText(), "quillfern.audio");
    EXPECT_EQ (panel.linkButton.getTitle(), "Open quillfern.audio");
    EXPECT_EQ (panel.closeButton.getButtonText(), "Close");
    EXPECT_TRUE (panel.isOpaque());

    struct LabelLook
    {
        const juce::Label* label;
        float height;
        bool bold;
        juce::Colour colour;
    };

    for (const auto& l : { LabelLook { &panel.titleLabel, 26.0f, true, mirl::colours::text },
                           LabelLook { &panel.versionLabel, 13.0f, false, mirl::colours::textDim },
                           LabelLook { &panel.blurbLabel, 14.0f, false, mirl::colours::textDim } })
    {
        const auto text = l.label->getText();
        EXPECT_FLOAT_EQ (l.label->getFont().getHeight(), l.height) << text;
        EXPECT_EQ (l.label->getFont().isBold(), l.bold) << text;
        EXPECT_EQ (l.label->findColour (juce::Label::textColourId), l.colour) << text;
        EXPECT_EQ (l.label->getJustificationType(), juce::Justification (juce::Justification::centred)) << text;
        EXPECT_TRUE (l.label->isVisible()) << text;
        EXPECT_TRUE (l.label->getName().isEmpty()) << text;
    }

    // The address opened: the maker's host under the secure scheme, no path.
    EXPECT_EQ (mirl::identity::makerAddress().toString (true), "https://quillfern.audio");
}

// The 166-pixel column, centred, 300 wide when the panel allows it.
TEST (AboutPanel, RowsFormACentredColumn)
{
    struct Case
    {
        int w, h;
        Rows expected;
    };

    const Case cases[] = {
        { 520, 416, { { 110, 125, 300, 38 }, { 110, 163, 300, 28 }, { 110, 191, 300, 28 },
                      { 110, 231, 300, 28 }, { 110, 263, 300, 28 } } },
        { 1000, 500, column (350, 167, 300) },
        { 300, 416, column (12, 125, 276) },
        { 324, 166, column (12, 0, 300) },
        { 520, 100, column (110, -33, 300) }, // starts above a panel lower than the column
        { 10, 2, column (12, -82, 0) },       // narrower than the margins: rows of zero width
    };

    mirl::EditorBase::AboutPanel panel;

    for (const auto& c : cases)
    {
        panel.setSize (c.w, c.h);
        expectRows (rowsOf (panel), c.expected, std::to_string (c.w) + "x" + std::to_string (c.h));
    }
}

// The accent bar: the top 3 rows in the soft accent, or the whole panel when lower.
TEST (AboutPanel, AccentBarAlongTheTop)
{
    mirl::EditorBase::AboutPanel panel;

    panel.setSize (520, 416);
    auto image = snapshot (panel);
    for (const int x : { 0, 260, 519 })
    {
        for (const int y : { 0, 1, 2 })
            EXPECT_EQ (image.getPixelAt (x, y), mirl::colours::accentSoft) << x << "," << y;
        EXPECT_EQ (image.getPixelAt (x, 3), mirl::colours::background) << x;
    }
    EXPECT_EQ (image.getPixelAt (5, 400), mirl::colours::background);

    panel.setSize (520, 2);
    image = snapshot (panel);
    EXPECT_EQ (image.getPixelAt (100, 0), mirl::colours::accentSoft);
    EXPECT_EQ (image.getPixelAt (100, 1), mirl::colours::accentSoft);
}

// The logo opens the panel over the whole editor; Close hides it; the next
// click shows the same panel, with the same texts, in front of everything.
TEST (AboutPanel, LogoOpensItCloseHidesItAndItComesBackInFront)
{
    TestProcessor processor;
    TestEditor editor (processor, source (Table::face));
    ASSERT_EQ (editor.aboutPanel, nullptr) << "no panel before the first click";

    ASSERT_TRUE (editor.logoBadge.onClick != nullptr);
    editor.logoBadge.onClick();

    auto* panel = editor.aboutPanel.get();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->getParentComponent(), &editor);
    EXPECT_EQ (panel->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (frontmost (editor), panel) << "in front";
    expectRows (rowsOf (*panel), column (110, 125, 300), "520x416");

    // It covers the editor: the accent bar sits on top of the face.
    auto image = snapshot (editor);
    EXPECT_EQ (image.getPixelAt (260, 1), mirl::colours::accentSoft);
    EXPECT_EQ (image.getPixelAt (28, 388), mirl::colours::background) << "the badge is under the panel";

    // Every resize keeps it covering the editor, shown or hidden.
    editor.setSize (1000, 500);
    EXPECT_EQ (panel->getBounds(), editor.getLocalBounds());
    expectRows (rowsOf (*panel), column (350, 167, 300), "1000x500");

    panel->closeButton.onClick();
    EXPECT_FALSE (panel->isVisible());
    EXPECT_EQ (editor.aboutPanel.get(), panel) << "kept for the next click";

    editor.setSize (700, 600);
    EXPECT_EQ (panel->getBounds(), editor.getLocalBounds());

    image = snapshot (editor);
    EXPECT_LT (colourDistance (image.getPixelAt (350, 300), facePanelColour), 4) << "closed: the face shows again";

    // Something the product adds later sits above the hidden panel...
    juce::Component later;
    editor.addAndMakeVisible (later);
    ASSERT_EQ (frontmost (editor), &later);

    // ...until the logo is clicked again.
    editor.logoBadge.onClick();
    EXPECT_EQ (editor.aboutPanel.get(), panel) << "the same panel";
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (frontmost (editor), panel) << "in front again";
    EXPECT_EQ (panel->titleLabel.getText(), "Velmora LQM-350");
    EXPECT_EQ (panel->getBounds(), editor.getLocalBounds());

    // A click while it is shown only brings it to the front.
    editor.logoClicked();
    EXPECT_EQ (editor.aboutPanel.get(), panel);
    EXPECT_TRUE (panel->isVisible());

    editor.removeChildComponent (&later);
}

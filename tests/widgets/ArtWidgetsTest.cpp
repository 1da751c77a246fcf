// The kit's choice widgets: art selector, art button and button group.

#include "WidgetFixtures.h"

#include "mirl/ArtWidgets.h"
#include "mirl/Palette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <thread>

using namespace widgettest;

namespace
{
// Each rendering check runs at every one of these scales, so a frame that is chosen or stretched
// wrongly at a non-integer scale shows up as a pixel mismatch.
const float scales[] = { 1.0f, 1.5f, 2.0f, 3.0f };
// Tolerance passed to colourDistance when a pixel should match a solid strip cell.
constexpr int exact = 2;
// Looser tolerance, used only with areaContains when looking for text colours.
constexpr int blended = 8;

// Colours of the strip cells. A test compares a rendered pixel with cells[expectedCell] to learn
// which frame was drawn, so the entries must stay distinct from each other.
const std::vector<juce::Colour> cells { juce::Colour (0xff800000), juce::Colour (0xff008000), juce::Colour (0xff000080),
                                        juce::Colour (0xff808000), juce::Colour (0xff008080) };
// Colours of the lettering cells that makeWordsStrip draws. They are compared at the art button's
// centre.
const std::vector<juce::Colour> wordCells { juce::Colour (0xffffa0a0), juce::Colour (0xffa0ffa0), juce::Colour (0xffa0a0ff) };

// Returns the first n entries of cells. n must not exceed cells.size(), which is 5, or the range
// runs past the end.
std::vector<juce::Colour> firstCells (int n)
{
    return { cells.begin(), cells.begin() + n };
}

// Builds a layout document that gives a frame count for one art name: framesJson("button", 3)
// yields {"frames": {"button": 3}}. The name is inserted without escaping, so it must not contain
// quotes.
juce::String framesJson (const juce::String& name, int count)
{
    return "{\"frames\": {\"" + name + "\": " + juce::String (count) + "}}";
}

// Lettering cells: transparent with a coloured block over their middle third,
// so the button frame shows around the lettering.
juce::Image makeWordsStrip()
{
    constexpr int cellWidth = 30, height = 30;
    // Cells sit side by side, so three 30-wide cells make a 90 by 30 image. The last argument
    // clears it to transparent.
    juce::Image image (juce::Image::ARGB, cellWidth * (int) wordCells.size(), height, true);
    juce::Graphics g (image);

    for (size_t i = 0; i < wordCells.size(); ++i)
    {
        g.setColour (wordCells[i]);
        // Cell i spans x from 30*i to 30*i+30. Its block covers x 30*i+10 to 30*i+20 and y 10 to
        // 20, which is the middle third each way.
        g.fillRect ((int) i * cellWidth + 10, 10, 10, 10);
    }

    return image;
}

// Gives the centre in the parent's coordinates, because getBounds is relative to the parent. The
// tests pass it to DesktopWindow::click for a button whose parent is the group shown in that
// window.
juce::Point<float> centreOf (const juce::Component& c)
{
    return c.getBounds().toFloat().getCentre();
}

// The button group of the "mode" parameter (Low, Mid, High) over the tests'
// processor, 300 by 40.
struct ModeGroup
{
    // At 300 wide the three buttons sit side by side at 100 by 40 each (compare the Layouts
    // cases), so each centre is easy to click.
    ModeGroup() { group.setSize (300, 40); }

    // The buttons' on states, left to right: "001" for High.
    juce::String onStates() const
    {
        juce::String s;
        // The string has one character per button, so an empty group gives an empty string.
        for (int i = 0; i < group.getNumButtons(); ++i)
            s << (group.getButton (i)->getToggleState() ? "1" : "0");
        return s;
    }

    // Declared first so it is constructed before mode and group, which both take references into
    // it. Reordering the members would bind them to a processor that is not yet built.
    ParamProcessor processor;
    juce::RangedAudioParameter& mode = processor.parameter ("mode");
    mirl::ButtonGroup group { processor.state, "mode", "Band" };
};
}

//==============================================================================
TEST (Selector, CycleAndPopupClicks)
{
    // Clicks need a real desktop window. Without a display the test is skipped, not failed.
    if (! testsupport::displayAvailable())
        GTEST_SKIP() << "no display";

    struct Case
    {
        const char* name;
        mirl::Selector::Mode mode;
        int items;
        // Read in the cases below, not the comment beside it: -1 means nothing selected.
        int selectedBefore; // -1: nothing selected
        juce::ModifierKeys keys;
        // true makes the click a right-button click.
        bool right;
        int selectedAfter;
        // Whether the popup list is showing after the click.
        bool listOpens;
    };

    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

    // In cycle mode a plain click moves to the next item, wraps from the last item to the first,
    // and goes to the first when nothing is selected. Ctrl, a right-click, popup mode and an empty
    // list open the list instead and keep the selection.
    const Case cases[] = {
        { "cycle: B goes to C", mirl::Selector::Mode::cycle, 3, 1, {}, false, 2, false },
        { "cycle: C wraps to A", mirl::Selector::Mode::cycle, 3, 2, {}, false, 0, false },
        { "cycle: nothing selected goes to A", mirl::Selector::Mode::cycle, 3, -1, {}, false, 0, false },
        { "cycle: one item stays", mirl::Selector::Mode::cycle, 1, 0, {}, false, 0, false },
        { "cycle: ctrl-click opens the list", mirl::Selector::Mode::cycle, 3, 1, ctrl, false, 1, true },
        { "cycle: no items opens the (empty) list", mirl::Selector::Mode::cycle, 0, -1, {}, false, -1, true },
        { "popup: a click opens the list", mirl::Selector::Mode::popup, 3, 1, {}, false, 1, true },
        { "cycle: right-click opens the list", mirl::Selector::Mode::cycle, 3, 1, {}, true, 1, true },
    };

    for (const auto& c : cases)
    {
        mirl::Selector selector ("Shape", c.mode);
        selector.setSize (120, 30);

        // Items are named A, B, C and so on, with IDs starting at 1, because a ComboBox item ID
        // may not be 0.
        for (int i = 0; i < c.items; ++i)
            selector.addItem (juce::String::charToString ((juce::juce_wchar) ('A' + i)), i + 1);

        // An index of -1 clears the selection. dontSendNotification keeps this setup out of the
        // change count below.
        selector.setSelectedItemIndex (c.selectedBefore, juce::dontSendNotification);

        int changes = 0;
        // Counted straight after the click, so only a change notified during click itself counts.
        // One posted to a later message loop turn would not.
        selector.onChange = [&] { ++changes; };

        {
            // Scoped so the window is taken down at the end of each case, while the selector it
            // shows still exists.
            DesktopWindow desk (selector);
            // The click lands at the centre of the 120 by 30 selector.
            desk.click ({ 60.0f, 15.0f }, c.keys, c.right);

            EXPECT_EQ (selector.getSelectedItemIndex(), c.selectedAfter) << c.name;
            // Exactly one notification when the index changed, else none. For example, "one item
            // stays" goes from 0 to 0 and expects none.
            EXPECT_EQ (changes, c.selectedAfter != c.selectedBefore ? 1 : 0) << c.name << ": change sent at once";
            EXPECT_EQ (selector.isPopupActive(), c.listOpens) << c.name;
            // Closes any open list so it does not carry over into the next selector.
            selector.hidePopup();
        }
    }
}

TEST (Selector, TitleDescriptionAndTextColour)
{
    ArtTable table;
    // Two art names get pictures, so setSkin can point at either one. "missing" has no picture.
    table.picture ("selector", makeStrip (firstCells (3), 10, 10));
    table.picture ("dial", makeStrip (firstCells (3), 10, 10));
    auto art = makeSkin (std::move (table));

    mirl::Selector selector ("Shape", mirl::Selector::Mode::popup);
    // The label becomes the title and description, and the component name stays empty. The art
    // name defaults to "selector", and there is no art until a skin is set.
    EXPECT_EQ (selector.getName(), "");
    EXPECT_EQ (selector.getTitle(), "Shape");
    EXPECT_EQ (selector.getDescription(), "Shape");
    EXPECT_EQ (selector.getArtName(), "selector");
    EXPECT_FALSE (selector.hasArt());

    struct Case
    {
        const mirl::Skin* skin;
        const char* artName;
        bool hasArt;
    };

    // The cases run in order on one selector. Each setSkin must therefore replace the previous
    // art, and the last case must drop art through a null skin.
    const Case cases[] = {
        { &art->skin, "selector", true },
        { &art->skin, "dial", true },
        { &art->skin, "missing", false },
        { nullptr, "selector", false },
    };

    for (const auto& c : cases)
    {
        selector.setSkin (c.skin, c.artName);
        EXPECT_EQ (selector.hasArt(), c.hasArt) << c.artName;
        // With art, the combo box's own text colour is transparent, so only the picture shows.
        // Without art it is the kit's text colour.
        EXPECT_EQ (selector.findColour (juce::ComboBox::textColourId),
                   c.hasArt ? juce::Colours::transparentBlack : mirl::colours::text) << c.artName;
    }
}

TEST (Selector, FrameForTheSelectedItem)
{
    struct Case
    {
        const char* name;
        int stripCells;
        const char* frameKey; // frames entry written for the art name, or none
        int frames;
        int items;
        int selected;
        int expectedCell;
    };

    // With a frame count, an index past the last frame shows the last frame (items 3 and 4 of 3
    // frames show cell 2), and no selection shows frame 0. With no count the strip is read as one
    // frame per item, with at least one frame. A count of 0 reads as 1.
    const Case cases[] = {
        { "5 items, 3 frames: item 0", 3, "selector", 3, 5, 0, 0 },
        { "5 items, 3 frames: item 1", 3, "selector", 3, 5, 1, 1 },
        { "5 items, 3 frames: item 2", 3, "selector", 3, 5, 2, 2 },
        { "5 items, 3 frames: item 3", 3, "selector", 3, 5, 3, 2 },
        { "5 items, 3 frames: item 4", 3, "selector", 3, 5, 4, 2 },
        { "nothing selected", 3, "selector", 3, 5, -1, 0 },
        { "no count: one frame per item", 5, nullptr, 0, 5, 3, 3 },
        { "no count, one item: one frame", 1, nullptr, 0, 1, 0, 0 },
        { "no count, no items: one frame", 1, nullptr, 0, 0, -1, 0 },
        { "count 0 reads as 1", 1, "selector", 0, 4, 3, 0 },
    };

    for (const auto& c : cases)
    {
        ArtTable table;
        table.picture ("selector", makeStrip (firstCells (c.stripCells), 12, 12));

        // Only cases with a key write a count. The others leave the frame count to be derived from
        // the item count.
        if (c.frameKey != nullptr)
            table.json ("common", framesJson (c.frameKey, c.frames));

        auto art = makeSkin (std::move (table));
        mirl::Selector selector ("Shape", mirl::Selector::Mode::cycle);
        selector.setSize (48, 24);

        for (int i = 0; i < c.items; ++i)
            selector.addItem ("Item " + juce::String (i), i + 1);

        selector.setSelectedItemIndex (c.selected, juce::dontSendNotification);
        // The skin is set after the items and the selection, so the frame must come from state
        // already in place.
        selector.setSkin (&art->skin, "selector");

        for (auto scale : scales)
        {
            const auto image = render (selector, scale);
            // The centre of the 48 by 24 selector.
            EXPECT_LE (colourDistance (pixelAt (image, scale, 24.0f, 12.0f), cells[(size_t) c.expectedCell]), exact)
                << c.name << ", scale " << scale;
            // A point in the bottom-left pixel, so the chosen frame must cover the whole selector,
            // not just its middle.
            EXPECT_LE (colourDistance (pixelAt (image, scale, 0.5f, 23.5f), cells[(size_t) c.expectedCell]), exact)
                << c.name << ": stretched over the whole selector, scale " << scale;
        }
    }
}

TEST (Selector, FallsBackToTheFrameworkComboBox)
{
    auto broken = brokenSkin ("selector");

    struct Case
    {
        const char* name;
        const mirl::Skin* skin;
        bool textShown;
    };

    // With no skin the combo box draws its text. With a picture that fails to decode, it still
    // paints itself but its text is hidden.
    const Case cases[] = {
        { "no skin", nullptr, true },
        { "picture that does not decode: text hidden", &broken->skin, false },
    };

    for (const auto& c : cases)
    {
        mirl::Selector selector ("Shape", mirl::Selector::Mode::popup);
        selector.setSize (120, 30);
        // A wide item text, so text pixels are found in the area if the text is drawn at all.
        selector.addItem ("WWWW", 1);
        selector.setSelectedId (1, juce::dontSendNotification);
        selector.setSkin (c.skin, "selector");

        // The largest of the scales.
        const auto scale = 3.0f;
        const auto image = render (selector, scale);
        // Something opaque at the centre shows that the framework combo box painted in both cases.
        EXPECT_GT (pixelAt (image, scale, 60.0f, 15.0f).getAlpha(), 0) << c.name << ": the combo box paints itself";
        EXPECT_EQ (areaContains (image, scale, { 0, 0, 120, 30 }, mirl::colours::text, blended), c.textShown) << c.name;
    }
}

//==============================================================================
TEST (ArtButton, FrameForEachState)
{
    // onAndOver is toggled on while hovered. Every other look has the toggle off, except on.
    enum Look { normal, over, down, on, onAndOver };

    struct Case
    {
        int stripCells;
        int frames; // 0: no frames entry (default 2)
        Look look;
        int expectedCell;
    };

    // With 2 frames, normal and over show 0, while down and on show 1. A third frame is the hover
    // frame, so over shows cell 2 but on stays 1 even when hovered. No frames entry acts as 2, a
    // single frame serves every look, and with 4 frames over still shows 2.
    const Case cases[] = {
        { 2, 2, normal, 0 }, { 2, 2, over, 0 }, { 2, 2, down, 1 }, { 2, 2, on, 1 }, { 2, 2, onAndOver, 1 },
        { 3, 3, normal, 0 }, { 3, 3, over, 2 }, { 3, 3, down, 1 }, { 3, 3, on, 1 }, { 3, 3, onAndOver, 1 },
        { 2, 0, over, 0 }, { 2, 0, down, 1 },
        { 1, 1, down, 0 }, { 1, 1, over, 0 }, { 1, 1, on, 0 },
        { 4, 4, over, 2 },
    };

    for (const auto& c : cases)
    {
        ArtTable table;
        // The strip has as many cells as the frame count. In the no-entry cases its 2 cells match
        // the default.
        table.picture ("button", makeStrip (firstCells (c.stripCells), 16, 8));

        // A count of 0 writes no entry, to test the default.
        if (c.frames > 0)
            table.json ("common", framesJson ("button", c.frames));

        auto art = makeSkin (std::move (table));
        mirl::ArtButton button ("Go");
        button.setSize (80, 40);
        button.skin = &art->skin;
        button.setToggleState (c.look == on || c.look == onAndOver, juce::dontSendNotification);
        // down is a press, over and onAndOver are hovering, and every other look is normal.
        button.setState (c.look == down ? juce::Button::buttonDown
                         : (c.look == over || c.look == onAndOver) ? juce::Button::buttonOver
                                                                   : juce::Button::buttonNormal);

        for (auto scale : scales)
        {
            const auto image = render (button, scale);
            // A point near the top-left corner, inside the frame, which the lettering never
            // covers.
            EXPECT_LE (colourDistance (pixelAt (image, scale, 1.0f, 1.0f), cells[(size_t) c.expectedCell]), exact)
                << c.stripCells << " cells, look " << (int) c.look << ", scale " << scale;
        }
    }
}

TEST (ArtButton, LetteringOrReadoutText)
{
    // Both button frames use this colour, so the frame check holds whether the button is on or
    // off.
    const auto frameColour = cells[0];

    struct Case
    {
        const char* name;
        bool words;         // a "words" strip that decodes
        bool brokenWords;   // one that does not
        int frame, frames;  // lettering frame and count
        bool toggled;
        int expectedWordCell; // -1: no lettering cell
        bool textDrawn;
    };

    // A valid frame and count show that words cell, and a frame past the strip shows the last one.
    // A frame of -1, a count of 0 or no words picture fall back to the readout text. A words
    // picture that fails to decode draws neither.
    const Case cases[] = {
        { "lettering frame 1 of 3", true, false, 1, 3, false, 1, false },
        { "lettering frame beyond the strip: the last", true, false, 7, 3, false, 2, false },
        { "no lettering frame: readout text", true, false, -1, 3, false, -1, true },
        { "no lettering count: readout text", true, false, 1, 0, false, -1, true },
        { "no words picture: readout text", false, false, 1, 3, false, -1, true },
        { "words that do not decode: nothing", false, true, 1, 3, false, -1, false },
        { "readout text when on", false, false, -1, 0, true, -1, true },
    };

    for (const auto& c : cases)
    {
        ArtTable table;
        table.picture ("button", makeStrip ({ frameColour, frameColour }, 16, 8));
        if (c.words)
            table.picture ("words", makeWordsStrip());
        if (c.brokenWords)
            table.rawPicture ("words", "??");

        auto art = makeSkin (std::move (table));
        mirl::ArtButton button ("HIGH");
        button.setSize (120, 60);
        button.skin = &art->skin;
        // Sets the lettering frame and the frame count together, as the cases pair them.
        button.setLetteringFrame (c.frame, c.frames);
        button.setToggleState (c.toggled, juce::dontSendNotification);

        // "On" shows frame 1 of the strip; both frames are the same colour here.
        const auto textColour = c.toggled ? mirl::colours::background : mirl::colours::text;

        for (auto scale : scales)
        {
            const auto image = render (button, scale);
            const auto where = juce::String (c.name) + ", scale " + juce::String (scale);
            // A corner pixel outside the lettering block, where only the button frame shows.
            EXPECT_LE (colourDistance (pixelAt (image, scale, 2.0f, 2.0f), frameColour), exact) << where;

            if (c.expectedWordCell >= 0)
            {
                // The button's centre falls inside the words cell's coloured block once the 30 by
                // 30 cell is stretched over 120 by 60.
                EXPECT_LE (colourDistance (pixelAt (image, scale, 60.0f, 30.0f), wordCells[(size_t) c.expectedWordCell]), exact) << where;
            }

            // Readout text: inside 10% .. 90% across and 30% .. 70% down.
            EXPECT_EQ (areaContains (image, scale, { 12, 18, 96, 24 }, textColour, blended), c.textDrawn) << where;
            // No text colour may reach the top 16 units. That area lies above the band where the
            // readout text goes, which starts at 18, 30% of 60.
            EXPECT_FALSE (areaContains (image, scale, { 0, 0, 120, 16 }, textColour, blended)) << where;
        }
    }
}

TEST (ArtButton, FallbacksWithoutUsableButtonArt)
{
    // One skin whose "button" picture fails to decode, and one with no pictures at all.
    ArtTable brokenTable;
    brokenTable.rawPicture ("button", "broken");
    auto broken = makeSkin (std::move (brokenTable));
    auto empty = makeSkin (ArtTable());

    mirl::ArtButton button ("GO");
    button.setSize (90, 80);
    // The constructor's text serves as the button text, the title and the description.
    EXPECT_EQ (button.getButtonText(), "GO");
    EXPECT_EQ (button.getTitle(), "GO");
    EXPECT_EQ (button.getDescription(), "GO");

    struct Case
    {
        const char* name;
        const mirl::Skin* skin;
        bool frameworkBackground; // the framework's text button
        bool readoutText;
    };

    // With no skin, or no button picture, the framework's text button paints its background. A
    // picture that fails to decode paints no background but still draws the readout text.
    const Case cases[] = {
        { "no skin", nullptr, true, false },
        { "skin without a button picture", &empty->skin, true, false },
        { "button picture that does not decode", &broken->skin, false, true },
    };

    for (const auto& c : cases)
    {
        // One button is reused, so each case checks that assigning skin alone changes how it
        // paints.
        button.skin = c.skin;

        for (auto scale : scales)
        {
            const auto image = render (button, scale);
            const auto where = juce::String (c.name) + ", scale " + juce::String (scale);
            // A point at the top centre (y 8 of 80), away from the text band. It is opaque only
            // when the framework background is painted.
            EXPECT_EQ (pixelAt (image, scale, 45.0f, 8.0f).getAlpha() > 0, c.frameworkBackground) << where;

            // Readout text inside 10% .. 90% across and 30% .. 70% down.
            if (c.readoutText)
            {
                // 10% to 90% of 90 is 9 to 81, and 30% to 70% of 80 is 24 to 56. That gives x 9, y
                // 24, 72 wide, 32 high.
                EXPECT_TRUE (areaContains (image, scale, { 9, 24, 72, 32 }, mirl::colours::text, blended)) << where;
            }
        }
    }
}

//==============================================================================
namespace
{
// Makes groups as editors of one process would and prints every button's
// radio identifier, group by group: "title id id ...; title ...".
void printRadioIdentifiers()
{
    // All groups share this one state, so all take identifiers from the same process-wide
    // sequence.
    ParamProcessor processor;
    auto& state = processor.state;

    mirl::ButtonGroup first (state, "mode", "Mode");
    mirl::ButtonGroup missing (state, "nope", "Nope");    // takes no identifier
    mirl::ButtonGroup second (state, "pair", "Pair");
    mirl::ButtonGroup noStrings (state, "gain", "Gain");  // takes one, has no buttons
    mirl::ButtonGroup third (state, "mode", "Mode again");
    mirl::ButtonGroup later (state, "pair", "Pair later"); // as another editor would, later on

    juce::StringArray groups;

    // Groups are walked in construction order, so the identifiers print in the order they were
    // taken.
    for (auto* group : { &first, &missing, &second, &noStrings, &third, &later })
    {
        auto line = group->getTitle();
        for (int i = 0; i < group->getNumButtons(); ++i)
            line << " " << group->getButton (i)->getRadioGroupId();
        groups.add (line);
    }

    // Written to stderr because EXPECT_EXIT matches its pattern against the child's stderr.
    std::cerr << "radio identifiers: " << groups.joinIntoString ("; ") << "." << std::endl;
}
}

TEST (ButtonGroup, RadioIdentifiersInSequence)
{
    // The sequence is the process's own and starts at 39680, so it is read in
    // a fresh process, where no other test's group has taken one.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // _Exit ends the child with code 0 without running static destructors. In the expected text,
    // Nope takes no id, so Pair follows Mode directly. The gap before "Mode again" is the one Gain
    // took without buttons to show it. Groups on the same parameter still get new ids.
    EXPECT_EXIT ({ printRadioIdentifiers(); std::_Exit (0); }, ::testing::ExitedWithCode (0),
                 "radio identifiers: Mode 39680 39680 39680; Nope; Pair 39681 39681; Gain; "
                 "Mode again 39683 39683 39683; Pair later 39684 39684\\.");
}

TEST (ButtonGroup, ButtonsMirrorTheChoices)
{
    ParamProcessor processor;
    mirl::ButtonGroup group (processor.state, "mode", "Band");

    EXPECT_EQ (group.getTitle(), "Band");
    EXPECT_EQ (group.getDescription(), "Band");
    // The group is a focus container, so keyboard focus moves among its buttons.
    EXPECT_TRUE (group.isFocusContainer());
    EXPECT_EQ (group.getParameter(), &processor.parameter ("mode"));

    struct Case
    {
        const char* choice;
        int edges;
        bool on; // the parameter's default is "High"
    };

    // Edge flags join each button to its neighbours: the first only on its right, the last only on
    // its left, and the middle on both.
    const Case cases[] = {
        { "Low", juce::Button::ConnectedOnRight, false },
        { "Mid", juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, false },
        { "High", juce::Button::ConnectedOnLeft, true },
    };

    ASSERT_EQ (group.getNumButtons(), 3);

    for (int i = 0; i < 3; ++i)
    {
        const auto& c = cases[i];
        auto* button = group.getButton (i);
        EXPECT_EQ (button->getName(), c.choice);
        EXPECT_EQ (button->getButtonText(), c.choice);
        EXPECT_EQ (button->getTitle(), c.choice);
        // Each button's description joins the group title and the choice, for example "Band: Low".
        EXPECT_EQ (button->getDescription(), juce::String ("Band: ") + c.choice);
        EXPECT_EQ (button->getConnectedEdgeFlags(), c.edges) << c.choice;
        EXPECT_TRUE (button->getClickingTogglesState()) << c.choice;
        EXPECT_TRUE (button->isVisible()) << c.choice;
        EXPECT_EQ (button->getParentComponent(), &group) << c.choice;
        EXPECT_EQ (button->getToggleState(), c.on) << c.choice;
    }

    // With two choices neither button is in the middle, so each is joined on one side only.
    mirl::ButtonGroup two (processor.state, "pair", "Side");
    EXPECT_EQ (two.getButton (0)->getConnectedEdgeFlags(), juce::Button::ConnectedOnRight);
    EXPECT_EQ (two.getButton (1)->getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft);

    // Help text set on the group reaches every button.
    group.setHelpText ("Pick a band");
    EXPECT_EQ (group.getHelpText(), "Pick a band");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (group.getButton (i)->getHelpText(), "Pick a band");

    auto art = makeSkin (ArtTable());
    // setSkin hands the same skin to every button.
    group.setSkin (&art->skin);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (group.getButton (i)->skin, &art->skin);
}

TEST (ButtonGroup, OneParameterWritePerClick)
{
    if (! testsupport::displayAvailable())
        GTEST_SKIP() << "no display";

    ModeGroup band;

    // Precondition: the parameter starts at choice index 2, "High", which matches the "001" check
    // below.
    ASSERT_EQ (band.mode.convertFrom0to1 (band.mode.getValue()), 2.0f);
    // Created before any click, so it counts every write the clicks make.
    ParameterLog log (band.mode);
    DesktopWindow desk (band.group);

    EXPECT_EQ (band.onStates(), "001");

    struct Case
    {
        const char* name;
        int button;
        const char* onAfter;
        float choiceAfter;
        size_t writes; // total so far
    };

    // Each click that changes the choice adds exactly one write, with its own gesture start and
    // end. The button the radio group switches off writes nothing, and clicking the button already
    // on writes nothing.
    const Case cases[] = {
        { "first button: one write of 0 (the switched-off third writes nothing)", 0, "100", 0.0f, 1 },
        { "first button again: the same choice, nothing new to write", 0, "100", 0.0f, 1 },
        { "second button", 1, "010", 1.0f, 2 },
        { "third button", 2, "001", 2.0f, 3 },
    };

    for (const auto& c : cases)
    {
        desk.click (centreOf (*band.group.getButton (c.button)));
        EXPECT_EQ (band.onStates(), c.onAfter) << c.name;
        EXPECT_EQ (band.mode.convertFrom0to1 (band.mode.getValue()), c.choiceAfter) << c.name;
        EXPECT_EQ (log.values.size(), c.writes) << c.name;
        EXPECT_EQ (log.gestureStarts, (int) c.writes) << c.name << ": each write is a whole gesture";
        EXPECT_EQ (log.gestureEnds, (int) c.writes) << c.name;

        if (! log.values.empty())
        {
            // Logged values are normalised, so the chosen index is converted to 0..1 before
            // comparing.
            EXPECT_FLOAT_EQ (log.values.back(), band.mode.convertTo0to1 (c.choiceAfter)) << c.name;
        }
    }
}

TEST (ButtonGroup, ClickBeforeAHostChangeIsShownWritesOnlyTheNewChoice)
{
    if (! testsupport::displayAvailable())
        GTEST_SKIP() << "no display";

    ModeGroup band;
    DesktopWindow desk (band.group);

    // Automation from another thread reaches the buttons only with the next
    // message loop turn; until then "High" still shows while the value is "Mid".
    std::thread ([&band] { band.mode.setValueNotifyingHost (band.mode.convertTo0to1 (1.0f)); }).join();
    // The thread's change has not reached the buttons yet, so "High" still shows although the
    // value is "Mid".
    ASSERT_TRUE (band.group.getButton (2)->getToggleState());

    // Started after the thread's write, so it counts only what the click writes.
    ParameterLog log (band.mode);
    desk.click (centreOf (*band.group.getButton (0)));

    ASSERT_EQ (log.values.size(), 1u) << "the switched-off button must not write its stale choice";
    EXPECT_FLOAT_EQ (log.values[0], 0.0f);
    EXPECT_EQ (log.gestureStarts, 1);
    EXPECT_EQ (log.gestureEnds, 1);
}

TEST (ButtonGroup, ShowsHostChanges)
{
    ModeGroup band;

    // Written on this thread, the change is expected in the buttons straight away, with no message
    // loop turn.
    band.mode.setValueNotifyingHost (band.mode.convertTo0to1 (1.0f));
    EXPECT_EQ (band.onStates(), "010") << "automation moves the group";

    struct Case
    {
        float value;
        const char* onAfter;
    };

    // Values are choice indices, not normalised. Within 0 to 2 they go to the nearest choice, so
    // 1.4 shows Mid and 1.6 shows High. Anything below 0 (even -0.3), above 2, or NaN switches
    // every button off.
    const Case cases[] = {
        { 0.0f, "100" }, { 1.4f, "010" }, { 1.6f, "001" }, { 2.0f, "001" },
        { -1.0f, "000" }, { -0.3f, "000" }, { 3.0f, "000" }, { 99.0f, "000" },
        { std::numeric_limits<float>::quiet_NaN(), "000" },
    };

    // Created only here, so the final check covers showParameterValue alone.
    ParameterLog log (band.mode);

    for (const auto& c : cases)
    {
        band.group.showParameterValue (c.value);
        EXPECT_EQ (band.onStates(), c.onAfter) << "value " << c.value;
    }

    EXPECT_TRUE (log.values.empty()) << "showing a value writes nothing back";
}

TEST (ButtonGroup, Layouts)
{
    ParamProcessor processor;

    struct Case
    {
        int width, height;
        bool vertical;
        std::vector<juce::Rectangle<int>> bounds;
    };

    // A group taller than wide stacks its buttons even without setVertical; otherwise, square
    // included, they sit side by side, and setVertical(true) always stacks. Boundaries fall at i
    // times the length over 3, rounded down: 50 gives 16 and 33, hence sizes 16, 17, 17, and 2
    // gives widths 0, 1, 1.
    const Case cases[] = {
        { 90, 40, false, { { 0, 0, 30, 40 }, { 30, 0, 30, 40 }, { 60, 0, 30, 40 } } },
        { 40, 90, false, { { 0, 0, 40, 30 }, { 0, 30, 40, 30 }, { 0, 60, 40, 30 } } },
        { 300, 20, true, { { 0, 0, 300, 6 }, { 0, 6, 300, 7 }, { 0, 13, 300, 7 } } },
        { 100, 20, false, { { 0, 0, 33, 20 }, { 33, 0, 33, 20 }, { 66, 0, 34, 20 } } },
        { 50, 50, false, { { 0, 0, 16, 50 }, { 16, 0, 17, 50 }, { 33, 0, 17, 50 } } },
        { 2, 1, false, { { 0, 0, 0, 1 }, { 0, 0, 1, 1 }, { 1, 0, 1, 1 } } },
    };

    for (const auto& c : cases)
    {
        // A fresh group per case, so no earlier layout carries over.
        mirl::ButtonGroup group (processor.state, "mode", "Band");
        group.setSize (c.width, c.height);
        group.setVertical (c.vertical);

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (group.getButton (i)->getBounds(), c.bounds[(size_t) i])
                << c.width << " x " << c.height << (c.vertical ? " vertical" : "") << ", button " << i;
    }
}

TEST (ButtonGroup, UnknownIdOrNoValueStrings)
{
    ParamProcessor processor;
    auto& gain = processor.parameter ("gain");
    auto art = makeSkin (ArtTable());

    struct Case
    {
        const char* id;
        bool bound;
    };

    // "nope" finds no parameter. "gain" finds one, but it has no value strings, so there are no
    // buttons in either case.
    const Case cases[] = {
        { "nope", false },
        { "gain", true }, // a float parameter: no value strings
    };

    for (const auto& c : cases)
    {
        auto group = std::make_unique<mirl::ButtonGroup> (processor.state, c.id, "Group");
        EXPECT_EQ (group->getNumButtons(), 0) << c.id;
        EXPECT_EQ (group->getNumChildComponents(), 0) << c.id;
        EXPECT_EQ (group->getParameter() != nullptr, c.bound) << c.id;
        EXPECT_EQ (group->getTitle(), "Group") << c.id;

        // Every call below runs on a group with no buttons. The click entry point gets an in-range
        // index and a negative one, and the test expects none of them to write the parameter.
        group->setSkin (&art->skin);
        group->setHelpText ("help");
        group->setVertical (true);
        group->setSize (100, 30);
        group->showParameterValue (1.0f);
        group->choiceClicked (0);
        group->choiceClicked (-3);

        // If the group, bound to gain in the second case, pushed a value back from its listener,
        // the read below would no longer be 0.75.
        gain.setValueNotifyingHost (0.75f);
        EXPECT_FLOAT_EQ (gain.getValue(), 0.75f) << c.id << ": the group writes nothing";

        group.reset();
        // Written after reset, so the destroyed group must no longer be listening.
        gain.setValueNotifyingHost (0.25f); // no callback reaches the destroyed group
    }
}

TEST (ButtonGroup, DestroyedGroupHearsNoMore)
{
    ParamProcessor processor;
    auto& mode = processor.parameter ("mode");

    // Each round creates and destroys a group, changing the value both while it lives and after it
    // is gone.
    for (int round = 0; round < 3; ++round)
    {
        auto group = std::make_unique<mirl::ButtonGroup> (processor.state, "mode", "Band");
        mode.setValueNotifyingHost (mode.convertTo0to1 ((float) round));
        // The value set is the round's choice index, so button round is the one on.
        EXPECT_TRUE (group->getButton (round)->getToggleState()) << "round " << round;
        group.reset();
        // The next choice is written after the group is gone.
        mode.setValueNotifyingHost (mode.convertTo0to1 ((float) ((round + 1) % 3)));
    }
}

TEST (ButtonGroup, ButtonsAccessibleByChoice)
{
    if (! testsupport::displayAvailable())
        GTEST_SKIP() << "no display";

    ModeGroup band;
    DesktopWindow desk (band.group);

    for (int i = 0; i < band.group.getNumButtons(); ++i)
    {
        auto* handler = accessibilityOf (*band.group.getButton (i));
        ASSERT_NE (handler, nullptr);
        // The accessible title is the button text, and the description adds the group title, as in
        // ButtonsMirrorTheChoices.
        EXPECT_EQ (handler->getTitle(), band.group.getButton (i)->getButtonText());
        EXPECT_EQ (handler->getDescription(), "Band: " + band.group.getButton (i)->getButtonText());
    }
}

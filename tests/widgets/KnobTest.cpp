// The kit's parameter knob: layout, art and plain modes, sweep from the layout
// document, and the hover readout.

#include "WidgetFixtures.h"

#include "mirl/Knob.h"
#include "mirl/LookAndFeel.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// Multiplying degrees by this gives radians.
constexpr float degreesToRadians = 0.017453292f;

// Builds a skin with a solid picture under knobName and, when asked, a "panel" picture. A
// non-empty commonJson becomes the "common" document, for example a sweep from knobJson.
std::unique_ptr<SkinFixture> knobSkin (bool withPanel, const juce::String& commonJson = {}, const char* knobName = "knob")
{
    ArtTable table;
    table.picture (knobName, makeSolid (juce::Colours::orange, 16, 16));

    if (withPanel)
        table.picture ("panel", makeSolid (juce::Colours::darkgrey, 8, 8));

    if (commonJson.isNotEmpty())
        table.json ("common", commonJson);

    return makeSkin (std::move (table));
}

juce::String knobJson (double startDegrees, double endDegrees)
{
    // A "knob" entry giving startDegrees and endDegrees, both written as numbers.
    return "{\"knob\": {\"startDegrees\": " + juce::String (startDegrees) + ", \"endDegrees\": " + juce::String (endDegrees) + "}}";
}
}

TEST (Knob, BuiltAsAPlainBoundRotarySlider)
{
    ParamProcessor processor;
    mirl::Knob knob (processor.state, "drive", "Drive");
    auto& slider = knob.getSlider();

    // The plain knob is a rotary slider with an editable 72 by 18 text box below it.
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (slider.isTextBoxEditable());
    EXPECT_EQ (slider.getTextBoxWidth(), 72);
    EXPECT_EQ (slider.getTextBoxHeight(), 18);
    EXPECT_EQ (slider.getTitle(), "Drive");
    EXPECT_EQ (slider.getDescription(), "Drive");
    EXPECT_TRUE (slider.isVisible());

    EXPECT_EQ (knob.getNameLabel().getText(), "Drive");
    EXPECT_EQ (knob.getNameLabel().getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (knob.getNameLabel().getFont().getHeight(), 14.0f);
    EXPECT_TRUE (knob.getNameLabel().isVisible());

    bool self = true, children = true;
    knob.getNameLabel().getInterceptsMouseClicks (self, children);
    // getInterceptsMouseClicks fills both flags. Both false means clicks pass through to the
    // slider beneath.
    EXPECT_FALSE (self || children) << "the caption lets clicks through";
    knob.getValueWindow().getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "the readout lets clicks through";

    EXPECT_EQ (knob.getValueWindow().getTitle(), "Drive");
    // The readout is already a child of the knob but stays hidden and inactive until art is set.
    EXPECT_FALSE (knob.getValueWindow().isVisible());
    EXPECT_EQ (knob.getValueWindow().getParentComponent(), &knob);
    EXPECT_FALSE (knob.artMode());
    EXPECT_FALSE (knob.isValueWindowActive());

    // Bound both ways through the attachment.
    EXPECT_DOUBLE_EQ (slider.getValue(), 5.0);
    auto& drive = processor.parameter ("drive");
    // Writes 8 in the parameter's own range, normalised, and the slider follows through the
    // attachment.
    drive.setValueNotifyingHost (drive.convertTo0to1 (8.0f));
    EXPECT_NEAR (slider.getValue(), 8.0, 1e-4) << "automation moves the knob";
    // Synchronous, so the parameter is written before the next check reads it.
    slider.setValue (2.0, juce::sendNotificationSync);
    EXPECT_NEAR (drive.convertFrom0to1 (drive.getValue()), 2.0f, 1e-4f) << "the knob moves the parameter";
}

TEST (Knob, Layout)
{
    ParamProcessor processor;

    struct Case
    {
        int width, height;
        bool caption;
        juce::Rectangle<int> label, slider, readout;
    };

    // The caption takes the top 18, or the whole height when the knob is shorter, leaving the
    // slider 0 high; the slider gets the rest. The readout sits centred across the slider below
    // its middle: a 100-high slider at y 18 gets a 62 by 24 readout at 19, 78.
    const Case cases[] = {
        { 100, 118, true, { 0, 0, 100, 18 }, { 0, 18, 100, 100 }, { 19, 78, 62, 24 } },
        { 100, 118, false, {}, { 0, 0, 100, 118 }, { 19, 71, 62, 28 } },
        { 100, 10, true, { 0, 0, 100, 10 }, { 0, 10, 100, 0 }, { 19, 10, 62, 0 } },
        { 61, 77, true, { 0, 0, 61, 18 }, { 0, 18, 61, 59 }, { 12, 53, 38, 14 } },
    };

    for (const auto& c : cases)
    {
        mirl::Knob knob (processor.state, "drive", "Drive");
        knob.setNameVisible (c.caption);
        knob.setSize (c.width, c.height);
        const auto where = juce::String (c.width) + " x " + juce::String (c.height) + (c.caption ? " with caption" : "");

        // Label bounds are checked only when the caption shows.
        if (c.caption)
        {
            EXPECT_EQ (knob.getNameLabel().getBounds(), c.label) << where;
        }

        EXPECT_EQ (knob.getNameLabel().isVisible(), c.caption) << where;
        EXPECT_EQ (knob.getSlider().getBounds(), c.slider) << where;
        EXPECT_EQ (knob.getValueWindow().getBounds(), c.readout) << where;
    }
}

TEST (Knob, ArtOrPlainBySkin)
{
    ParamProcessor processor;
    auto onPanel = knobSkin (true);
    auto noPanel = knobSkin (false);
    auto dial = knobSkin (false, {}, "dial");
    auto none = makeSkin (ArtTable());
    auto broken = brokenSkin ("knob");

    struct Case
    {
        const char* name;
        const mirl::Skin* skin;
        const char* artName;
        bool art;
        bool caption;
    };

    // A picture found under the art name turns art mode on, even one that fails to decode, and a
    // "panel" picture as well hides the caption. A missing picture, a skin without pictures or no
    // skin keep the plain knob.
    const Case cases[] = {
        { "picture face with a knob picture: no caption", &onPanel->skin, "knob", true, false },
        { "knob picture, no panel: caption", &noPanel->skin, "knob", true, true },
        { "named picture", &dial->skin, "dial", true, true },
        { "named picture missing", &noPanel->skin, "dial", false, true },
        { "knob picture that does not decode: still the art knob", &broken->skin, "knob", true, true },
        { "skin without pictures", &none->skin, "knob", false, true },
        { "no skin", nullptr, "knob", false, true },
    };

    for (const auto& c : cases)
    {
        mirl::Knob knob (processor.state, "drive", "Drive");
        knob.setSize (100, 118);
        knob.setSkin (c.skin, c.artName);

        EXPECT_EQ (knob.artMode(), c.art) << c.name;
        // The art name is stored in the slider's properties in every case, whether the picture is
        // found or not.
        EXPECT_EQ (knob.getSlider().getProperties()[mirl::LookAndFeel::knobArtProperty].toString(), c.artName) << c.name;
        EXPECT_EQ (knob.getValueWindow().skin, c.skin) << c.name;
        EXPECT_EQ (knob.getNameLabel().isVisible(), c.caption) << c.name;
        EXPECT_EQ (knob.getSlider().getTextBoxPosition(), c.art ? juce::Slider::NoTextBox : juce::Slider::TextBoxBelow) << c.name;
        EXPECT_EQ (knob.isValueWindowActive(), c.art) << c.name;
        // The slider top is 18 with the caption and 0 without, so setSkin must lay the knob out
        // again.
        EXPECT_EQ (knob.getSlider().getY(), c.caption ? 18 : 0) << c.name << ": laid out again";

        // And back to the plain knob.
        knob.setSkin (nullptr, "knob");
        // Going back to plain restores the caption, the editable 72 by 18 text box, and an
        // inactive, hidden readout.
        EXPECT_FALSE (knob.artMode()) << c.name;
        EXPECT_TRUE (knob.getNameLabel().isVisible()) << c.name;
        EXPECT_EQ (knob.getSlider().getTextBoxPosition(), juce::Slider::TextBoxBelow) << c.name;
        EXPECT_TRUE (knob.getSlider().isTextBoxEditable()) << c.name;
        EXPECT_EQ (knob.getSlider().getTextBoxWidth(), 72) << c.name;
        EXPECT_EQ (knob.getSlider().getTextBoxHeight(), 18) << c.name;
        EXPECT_FALSE (knob.isValueWindowActive()) << c.name;
        EXPECT_FALSE (knob.getValueWindow().isVisible()) << c.name;
        EXPECT_EQ (knob.getSlider().getY(), 18) << c.name;
    }
}

TEST (Knob, SweepFromTheLayoutDocument)
{
    ParamProcessor processor;
    // The sweep of a default slider, expected whenever the document gives no usable angles.
    const auto ownSweep = juce::Slider().getRotaryParameters();

    struct Case
    {
        const char* name;
        juce::String json;
        float start, end; // radians expected after setSkin
    };

    const auto twoPi = juce::MathConstants<float>::twoPi;

    // Both angles shift by the same whole turns until start is not negative, so -150..150 becomes
    // 210..510 and -400..-300 gains two turns. The slider's own sweep stays when an angle is
    // missing, start is not below end, or start is too far below zero to shift.
    const Case cases[] = {
        { "-150..150 becomes 210..510", knobJson (-150, 150), 210.0f * degreesToRadians, 510.0f * degreesToRadians },
        { "already positive", knobJson (30, 200), 30.0f * degreesToRadians, 200.0f * degreesToRadians },
        { "two turns below zero", knobJson (-400, -300), -400.0f * degreesToRadians + 2 * twoPi, -300.0f * degreesToRadians + 2 * twoPi },
        { "no angles: the slider's own", "{}", ownSweep.startAngleRadians, ownSweep.endAngleRadians },
        { "one angle only: the slider's own", R"({"knob": {"startDegrees": -90}})", ownSweep.startAngleRadians, ownSweep.endAngleRadians },
        { "start not below end: kept", knobJson (90, 45), ownSweep.startAngleRadians, ownSweep.endAngleRadians },
        { "start hopelessly far below zero: kept", knobJson (-1.0e30, 0), ownSweep.startAngleRadians, ownSweep.endAngleRadians },
    };

    for (const auto& c : cases)
    {
        auto art = knobSkin (false, c.json);
        mirl::Knob knob (processor.state, "drive", "Drive");
        knob.setSkin (&art->skin, "knob");

        const auto sweep = knob.getSlider().getRotaryParameters();
        EXPECT_NEAR (sweep.startAngleRadians, c.start, 1.0e-4f) << c.name;
        EXPECT_NEAR (sweep.endAngleRadians, c.end, 1.0e-4f) << c.name;
        // stopAtEnd is expected in every case, whether the sweep was replaced or kept.
        EXPECT_TRUE (sweep.stopAtEnd) << c.name;

        // The plain knob keeps whatever sweep it had.
        knob.setSkin (nullptr, "knob");
        // Only the start is rechecked after going plain.
        EXPECT_NEAR (knob.getSlider().getRotaryParameters().startAngleRadians, c.start, 1.0e-4f) << c.name;
    }
}

TEST (Knob, HoverReadoutAndItsEnabling)
{
    if (! testsupport::displayAvailable())
        GTEST_SKIP() << "no display";

    ParamProcessor processor;
    auto art = knobSkin (false);
    auto& drive = processor.parameter ("drive");
    mirl::Knob knob (processor.state, "drive", "Drive");
    knob.setSize (100, 118);
    knob.setSkin (&art->skin, "knob");

    DesktopWindow desk (knob);
    auto& window = knob.getValueWindow();
    // Inside the slider area, below the caption, which shows here because the skin has no panel.
    const juce::Point<float> overKnob { 50.0f, 60.0f };
    const juce::Point<float> outside { 500.0f, 500.0f };

    desk.move (overKnob);
    EXPECT_TRUE (window.isVisible()) << "hovering an art knob shows the readout";
    // The readout text is the slider's own text for the value, and its description puts the title
    // in front.
    EXPECT_EQ (window.getText(), knob.getSlider().getTextFromValue (knob.getSlider().getValue()));
    EXPECT_EQ (window.getDescription(), "Drive: " + window.getText());

    // Written on this thread, so the readout text is expected to change straight away.
    drive.setValueNotifyingHost (drive.convertTo0to1 (7.5f));
    EXPECT_EQ (window.getText(), knob.getSlider().getTextFromValue (7.5)) << "the readout follows the value";

    desk.move (outside);
    EXPECT_FALSE (window.isVisible()) << "leaving hides it";

    // A drag that began on the knob keeps the readout while it goes on.
    desk.move (overKnob);
    desk.press (overKnob, juce::ModifierKeys::leftButtonModifier);
    desk.press ({ 50.0f, 400.0f }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (window.isVisible()) << "still dragging";
    desk.release ({ 50.0f, 400.0f });
    // Releasing off the knob ends the drag and hides the readout at once.
    EXPECT_FALSE (window.isVisible()) << "released outside";

    // Disabling makes the readout inactive, so a later hover does not show it.
    knob.setValueWindowEnabled (false);
    EXPECT_FALSE (knob.isValueWindowActive());
    desk.move (overKnob);
    EXPECT_FALSE (window.isVisible()) << "the owner forbade the readout";
    desk.move (outside);

    knob.setValueWindowEnabled (true);
    EXPECT_TRUE (knob.isValueWindowActive());
    desk.move (overKnob);
    EXPECT_TRUE (window.isVisible()) << "usable again at the next hover";

    // Disabling while the readout shows hides it at once.
    knob.setValueWindowEnabled (false);
    EXPECT_FALSE (window.isVisible()) << "forbidding hides a shown readout";
    desk.move (outside);

    // Forbidden before the art arrives: the art knob starts without it.
    knob.setSkin (nullptr, "knob");
    // Setting the art again keeps the earlier disabling instead of turning the readout back on.
    knob.setSkin (&art->skin, "knob");
    EXPECT_FALSE (knob.isValueWindowActive());

    // A plain knob never shows it.
    knob.setValueWindowEnabled (true);
    // Enabled before going plain, yet the plain knob still never shows the readout.
    knob.setSkin (nullptr, "knob");
    desk.move (overKnob);
    EXPECT_FALSE (window.isVisible()) << "plain knob";
    knob.setValueWindowEnabled (true);
    EXPECT_FALSE (knob.isValueWindowActive()) << "enabling does not make a plain knob's readout active";
}

TEST (Knob, ReadoutIsAccessibleAsStaticText)
{
    if (! testsupport::displayAvailable())
        GTEST_SKIP() << "no display";

    ParamProcessor processor;
    // With a panel, so the caption is hidden and the readout is the only text shown.
    auto art = knobSkin (true);
    mirl::Knob knob (processor.state, "drive", "Drive");
    knob.setSize (100, 118);
    knob.setSkin (&art->skin, "knob");
    DesktopWindow desk (knob);
    // Hovered first so the readout is showing, with its text, when accessibility is queried.
    desk.move ({ 50.0f, 60.0f });

    auto* handler = accessibilityOf (knob.getValueWindow());
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::staticText);
    EXPECT_EQ (handler->getTitle(), "Drive");
    // 5.0 is the parameter's default, as read in BuiltAsAPlainBoundRotarySlider.
    EXPECT_EQ (handler->getDescription(), "Drive: " + knob.getSlider().getTextFromValue (5.0));

    auto* sliderHandler = accessibilityOf (knob.getSlider());
    ASSERT_NE (sliderHandler, nullptr);
    EXPECT_EQ (sliderHandler->getTitle(), "Drive");
}

TEST (Knob, UnknownParameterIdLeavesAnUnboundKnob)
{
    ParamProcessor processor;
    auto art = knobSkin (false);
    auto& drive = processor.parameter ("drive");
    // Read from an existing parameter and compared at the end, to show that the unbound knob
    // leaves it alone.
    const auto before = drive.getValue();

    // "nope" names no parameter, so the knob has no attachment but still takes the title for its
    // caption.
    mirl::Knob knob (processor.state, "nope", "Nope");
    knob.setSize (80, 100);
    knob.setSkin (&art->skin, "knob");
    // Synchronous, so any write it caused would happen before the check below.
    knob.getSlider().setValue (0.9, juce::sendNotificationSync);
    knob.setSkin (nullptr, "knob");

    EXPECT_EQ (knob.getNameLabel().getText(), "Nope");
    EXPECT_FLOAT_EQ (drive.getValue(), before) << "no other parameter is touched";
}

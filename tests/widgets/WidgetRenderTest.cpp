// Renders every kit widget, once in its vector form and once from art, into
// PNG sheets in the build folder (renders/widgets/) so people can look at them.

#include "WidgetFixtures.h"

#include "mirl/ArtWidgets.h"
#include "mirl/Knob.h"
#include "mirl/LookAndFeel.h"
#include "mirl/Palette.h"
#include "mirl/StatusWidgets.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// Pictures drawn at a density (1, 2 or 3): every size is in design pixels times d.
using Painter = std::function<void (juce::Graphics&, juce::Rectangle<float> cell, int index)>;

// Lays out frames cells left to right in one strip; cell rectangles are in design pixels and the
// transform scales them. Example: 4 frames of 24 x 24 at density 2 give a 192 x 48 image, with
// frame 1 at design x 24 (device x 48).
juce::Image drawStrip (int frames, int cellWidth, int cellHeight, int density, const Painter& paintCell)
{
    // Cleared to transparent, so whatever a painter leaves unpainted keeps zero alpha in the art.
    juce::Image image (juce::Image::ARGB, frames * cellWidth * density, cellHeight * density, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) density));

    for (int i = 0; i < frames; ++i)
        paintCell (g, juce::Rectangle<float> ((float) (i * cellWidth), 0.0f, (float) cellWidth, (float) cellHeight), i);

    return image;
}

void paintLampCell (juce::Graphics& g, juce::Rectangle<float> cell, int index)
{
    // One colour per lamp frame, so index must be 0..3; frame 0 is the dark off colour.
    const juce::Colour glow[] = { juce::Colour (0xff3a2f28), mirl::colours::warn, mirl::colours::good, juce::Colour (0xffff5a2a) };
    const auto centre = cell.getCentre();
    // Half the cell width; it serves as the radius for the gradient offsets and the lens inset.
    const auto r = cell.getWidth() * 0.5f;

    g.setColour (juce::Colour (0xff141210));
    g.fillEllipse (cell.reduced (1.0f));
    g.setColour (juce::Colour (0xff8a8078));
    g.drawEllipse (cell.reduced (1.5f), 1.0f);

    // Insets each side by 30% of the radius: a 24-wide cell has r = 12, so the lens is 24 - 2 x
    // 3.6 = 16.8 wide.
    const auto lens = cell.reduced (r * 0.3f);
    // A radial gradient (last argument true) from a brightened glow above-left of centre to a
    // darkened one; frame 0 is brightened by 0.1 instead of 0.6.
    g.setGradientFill (juce::ColourGradient (glow[index].brighter (index == 0 ? 0.1f : 0.6f), centre.x - r * 0.2f, centre.y - r * 0.2f,
                                             glow[index].darker (0.5f), centre.x + r * 0.6f, centre.y + r * 0.6f, true));
    g.fillEllipse (lens);
    // A translucent white spot in the upper-left part of the lens.
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillEllipse (lens.getX() + lens.getWidth() * 0.22f, lens.getY() + lens.getHeight() * 0.15f,
                   lens.getWidth() * 0.3f, lens.getHeight() * 0.2f);
}

// Only one frame is drawn, so the index is ignored: a light rim 3 design pixels wide around a
// vertical dark gradient.
void paintBezel (juce::Graphics& g, juce::Rectangle<float> cell, int)
{
    g.setColour (juce::Colour (0xff7a6e62));
    g.fillRoundedRectangle (cell, 5.0f);
    const auto glass = cell.reduced (3.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0c1a14), glass.getX(), glass.getY(),
                                             juce::Colour (0xff18382a), glass.getX(), glass.getBottom(), false));
    g.fillRoundedRectangle (glass, 3.0f);
}

void paintSelectorCell (juce::Graphics& g, juce::Rectangle<float> cell, int index)
{
    const auto disc = cell.reduced (4.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5c544c), disc.getX(), disc.getY(),
                                             juce::Colour (0xff221e1a), disc.getRight(), disc.getBottom(), false));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xff9a8f84));
    g.drawEllipse (disc, 1.5f);

    // Frames 0, 1 and 2 turn the pointer to -60, 0 and +60 degrees from straight up.
    const auto angle = juce::degreesToRadians (-60.0f + 60.0f * (float) index);
    juce::Path pointer;
    // Built about the origin and pointing up, so rotating first and then translating to the disc
    // centre turns it about that centre.
    pointer.addRoundedRectangle (-2.0f, -disc.getHeight() * 0.45f, 4.0f, disc.getHeight() * 0.3f, 2.0f);
    g.setColour (mirl::colours::accent);
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (disc.getCentre()));
}

void paintButtonCell (juce::Graphics& g, juce::Rectangle<float> cell, int index)
{
    // Frames: up, down (lit), hover.
    const juce::Colour tops[] = { juce::Colour (0xff4a4540), juce::Colour (0xffffa060), juce::Colour (0xff5e5852) };
    // The index picks both gradient ends from these three-entry arrays, so it must be 0..2.
    const juce::Colour bottoms[] = { juce::Colour (0xff2a2622), juce::Colour (0xffd05a20), juce::Colour (0xff3a3530) };
    const auto body = cell.reduced (1.0f);
    g.setGradientFill (juce::ColourGradient (tops[index], body.getX(), body.getY(), bottoms[index], body.getX(), body.getBottom(), false));
    g.fillRoundedRectangle (body, 4.0f);
    g.setColour (juce::Colour (0xff15130f));
    g.drawRoundedRectangle (body, 4.0f, 1.0f);
}

void paintWordsCell (juce::Graphics& g, juce::Rectangle<float> cell, int index)
{
    const char* words[] = { "LOW", "MID", "HIGH" };
    g.setColour (juce::Colour (0xffe8dcc8));
    // The font is half the cell height, which is 14 design pixels for a 28-high cell.
    g.setFont (mirl::LookAndFeel::titleFont (cell.getHeight() * 0.5f));
    g.drawText (words[index], cell, juce::Justification::centred, false);
}

// A single frame whose pointer bar points straight up; the common JSON carries the knob's start
// and end angles.
void paintKnob (juce::Graphics& g, juce::Rectangle<float> cell, int)
{
    const auto disc = cell.reduced (2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a625a), disc.getX(), disc.getY(),
                                             juce::Colour (0xff1a1714), disc.getRight(), disc.getBottom(), false));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xffb0a498));
    g.drawEllipse (disc.reduced (1.0f), 2.0f);
    g.setColour (mirl::colours::text);
    g.fillRoundedRectangle (disc.getCentreX() - 2.5f, disc.getY() + 5.0f, 5.0f, disc.getHeight() * 0.32f, 2.5f);
}

ArtTable makeRenderArt()
{
    ArtTable table;

    // Every picture is stored under one name at densities 1, 2 and 3, so the table holds the same
    // art at three resolutions.
    for (int d = 1; d <= 3; ++d)
    {
        table.picture ("lamp", drawStrip (4, 24, 24, d, paintLampCell), d);
        table.picture ("bezel", drawStrip (1, 120, 40, d, paintBezel), d);
        table.picture ("selector", drawStrip (3, 56, 56, d, paintSelectorCell), d);
        table.picture ("button", drawStrip (3, 72, 28, d, paintButtonCell), d);
        table.picture ("words", drawStrip (3, 72, 28, d, paintWordsCell), d);
        table.picture ("knob", drawStrip (1, 72, 72, d, paintKnob), d);
    }

    // The frame counts equal the frames drawn above (4 lamps, 3 buttons, 3 selectors), and the
    // knob sweeps 300 degrees in all.
    table.json ("common", R"({
        "frames": { "lamp": 4, "button": 3, "selector": 3 },
        "knob": { "startDegrees": -150, "endDegrees": 150 }
    })");
    return table;
}

// One sheet with every widget, laid out in rows with a caption each.
class Sheet : public juce::Component
{
public:
    // A null skin gives the vector form; otherwise the skin goes to every widget and to the look
    // and feel. The groups and knobs bind by ID to mode, pair, drive and gain, and two knobs share
    // drive.
    Sheet (juce::AudioProcessorValueTreeState& state, const mirl::Skin* skinToUse)
        : skin (skinToUse),
          group (state, "mode", "Band"),
          verticalGroup (state, "pair", "Pair"),
          plainKnob (state, "drive", "Drive"),
          hoverKnob (state, "gain", "Gain"),
          noCaptionKnob (state, "drive", "Drive")
    {
        lookAndFeel.skin = skin;
        // Children added below inherit this look and feel; the destructor detaches it before the
        // member is destroyed.
        setLookAndFeel (&lookAndFeel);
        setSize (560, 510);

        // One lamp per state, at x = 110, 154, 198 and 242, each 32 x 32.
        const mirl::Lamp::State states[] = { mirl::Lamp::State::off, mirl::Lamp::State::warn,
                                             mirl::Lamp::State::good, mirl::Lamp::State::lit };
        for (int i = 0; i < 4; ++i)
        {
            auto* lamp = lamps.add (std::make_unique<mirl::Lamp> ("Lamp"));
            lamp->skin = skin;
            lamp->setState (states[i], "x");
            addAndMakeVisible (lamp);
            lamp->setBounds (110 + i * 44, 14, 32, 32);
        }

        wideLamp.skin = skin;
        wideLamp.setState (mirl::Lamp::State::lit, "on");
        addAndMakeVisible (wideLamp);
        wideLamp.setBounds (300, 10, 100, 40);

        // The empty text shows a window with nothing in it; only the middle window is dimmed.
        const char* texts[] = { "-3.0 DB", "12.5", "" };
        for (int i = 0; i < 3; ++i)
        {
            auto* window = windows.add (std::make_unique<mirl::ValueWindow> ("Value"));
            window->skin = skin;
            window->setText (texts[i], {});
            window->setDimmed (i == 1);
            addAndMakeVisible (window);
            window->setBounds (110 + i * 134, 66, 120, 40);
        }

        for (int i = 0; i < 3; ++i)
        {
            auto* lane = lanes.add (std::make_unique<mirl::Lane> ("Lane"));
            lane->skin = skin;
            addAndMakeVisible (lane);
        }

        // Lane 0 carries two marks (indices 0 and 1), lane 1 is bipolar with a centre mark, and
        // lane 2 is a narrow 17 x 40 lane at its full value.
        lanes[0]->setValue (0.62f, "62");
        lanes[0]->setMark (0, 0.8f, mirl::colours::warn, "peak");
        lanes[0]->setMark (1, 0.0f, mirl::colours::good, "floor");
        lanes[0]->setBounds (110, 122, 180, 28);
        lanes[1]->bipolar = true;
        lanes[1]->colour = mirl::colours::good;
        lanes[1]->setValue (0.3f, "-40 percent");
        lanes[1]->setMark (0, 0.5f, mirl::colours::text, "centre");
        lanes[1]->setBounds (300, 122, 180, 28);
        lanes[2]->setValue (1.0f, "full");
        lanes[2]->setBounds (490, 116, 17, 40);

        for (int i = 0; i < 2; ++i)
        {
            // Selector 0 opens a popup and starts at Low, while selector 1 cycles and starts at
            // High; item IDs begin at 1.
            auto* selector = selectors.add (std::make_unique<mirl::Selector> ("Shape", i == 0 ? mirl::Selector::Mode::popup
                                                                                              : mirl::Selector::Mode::cycle));
            selector->addItemList ({ "Low", "Mid", "High" }, 1);
            selector->setSelectedItemIndex (i == 0 ? 0 : 2, juce::dontSendNotification);
            selector->setSkin (skin, "selector");
            addAndMakeVisible (selector);
        }

        // The art form uses the 56 x 56 selector picture size and the vector form a 120 x 28 box,
        // so in vector form the second selector moves to x 240 to clear the first, which ends at
        // 230.
        selectors[0]->setBounds (110, 170, skin != nullptr ? 56 : 120, skin != nullptr ? 56 : 28);
        selectors[1]->setBounds (skin != nullptr ? 180 : 240, 170, skin != nullptr ? 56 : 120, skin != nullptr ? 56 : 28);

        const char* names[] = { "UP", "OVER", "DOWN", "ON", "LOW" };
        for (int i = 0; i < 5; ++i)
        {
            auto* button = buttons.add (std::make_unique<mirl::ArtButton> (names[i]));
            button->skin = skin;
            addAndMakeVisible (button);
            // Five buttons 84 apart, each 72 x 28, the size of the button and words frames.
            button->setBounds (110 + i * 84, 246, 72, 28);
        }

        // States are set directly, without mouse input, so a single sheet shows over, down,
        // toggled on and lettered buttons together.
        buttons[1]->setState (juce::Button::buttonOver);
        buttons[2]->setState (juce::Button::buttonDown);
        buttons[3]->setToggleState (true, juce::dontSendNotification);
        buttons[4]->setLetteringFrame (0, 3);

        group.setSkin (skin);
        // Button i gets lettering frame i of 3, in group order.
        for (int i = 0; i < group.getNumButtons(); ++i)
            group.getButton (i)->setLetteringFrame (i, 3);
        addAndMakeVisible (group);
        group.setBounds (110, 294, 216, 28);

        addAndMakeVisible (verticalGroup);
        verticalGroup.setSkin (skin);
        verticalGroup.setVertical (true);
        verticalGroup.setBounds (346, 294, 72, 56);

        // Both knobs take the same skin under the picture name "knob".
        for (auto* knob : { &plainKnob, &hoverKnob })
        {
            knob->setSkin (skin, "knob");
            addAndMakeVisible (knob);
        }

        plainKnob.setBounds (110, 372, 100, 118);
        hoverKnob.setBounds (240, 372, 100, 118);

        // Show the hover readout as a pointer over the knob would.
        const juce::Point<float> over { 50.0f, 60.0f };
        // Calls mouseEnter directly with a made-up event at (50, 60), so no real pointer or
        // desktop window is needed to show the readout.
        hoverKnob.mouseEnter (testsupport::mouseEvent (hoverKnob, over, {}, over, juce::Time::getCurrentTime(), 0, false));

        // A skin change shows the caption again (unless a panel picture carries it).
        noCaptionKnob.setSkin (skin, "knob");
        // Called after setSkin; with the two calls swapped, the skin change would show the caption
        // again.
        noCaptionKnob.setNameVisible (false);
        addAndMakeVisible (noCaptionKnob);
        noCaptionKnob.setBounds (370, 372, 100, 118);

        // Children added after the look and feel was set pick it up now.
        sendLookAndFeelChange();
    }

    ~Sheet() override
    {
        // Members are destroyed after this body runs, so the look and feel is detached first to
        // keep the component from pointing at a destroyed lookAndFeel.
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (mirl::colours::background);
        g.setColour (mirl::colours::textDim);
        g.setFont (mirl::LookAndFeel::bodyFont (13.0f));

        // Caption y positions follow the widget rows; each caption is drawn in a 96 x 20 box at x
        // = 10, left of the widgets, which start at x = 110.
        const std::pair<const char*, int> captions[] = {
            { "Lamps", 14 }, { "Value windows", 76 }, { "Lanes", 122 }, { "Selectors", 180 },
            { "Art buttons", 246 }, { "Button groups", 294 }, { "Knobs", 372 },
        };

        for (const auto& [text, y] : captions)
            g.drawText (text, 10, y, 96, 20, juce::Justification::centredLeft);
    }

private:
    // Not owned; null selects the vector form.
    const mirl::Skin* skin;
    mirl::LookAndFeel lookAndFeel;
    juce::OwnedArray<mirl::Lamp> lamps;
    mirl::Lamp wideLamp { "Wide lamp" };
    juce::OwnedArray<mirl::ValueWindow> windows;
    juce::OwnedArray<mirl::Lane> lanes;
    juce::OwnedArray<mirl::Selector> selectors;
    juce::OwnedArray<mirl::ArtButton> buttons;
    mirl::ButtonGroup group;
    mirl::ButtonGroup verticalGroup;
    mirl::Knob plainKnob;
    mirl::Knob hoverKnob;
    mirl::Knob noCaptionKnob;
};
}

TEST (WidgetRender, SheetsInVectorAndArtForm)
{
    ParamProcessor processor;
    // The fixture keeps the table together with its store and skin, so it must outlive both sheets
    // that use &art->skin.
    auto art = makeSkin (makeRenderArt());

    struct Case
    {
        const char* name;
        const mirl::Skin* skin;
    };

    const Case cases[] = {
        { "vector", nullptr },
        { "art", &art->skin },
    };

    std::map<std::string, juce::Image> rendered;

    for (const auto& c : cases)
    {
        // A fresh sheet for each case, built on the same processor state.
        Sheet sheet (processor.state, c.skin);

        for (auto scale : { 1.0f, 2.0f })
        {
            const auto image = render (sheet, scale);
            // Example: the art case at scale 2 is named "widgets-art@2x".
            const auto name = juce::String ("widgets-") + c.name + "@" + juce::String ((int) scale) + "x";
            ASSERT_TRUE (testsupport::writeRender (image, name)) << name;
            // The scale-2 render replaces the scale-1 one, so the map ends up holding 2x images,
            // which is why the checks below pass scale 2.
            rendered[c.name] = image;
        }
    }

    // The two forms must actually differ where the art is drawn (the lamps).
    const auto vectorLamp = pixelAt (rendered["vector"], 2.0f, 126.0f, 30.0f);
    // The point (126, 30) is the centre of the first lamp (bounds 110..142 by 14..46); at scale 2
    // it reads pixel (252, 60).
    const auto artLamp = pixelAt (rendered["art"], 2.0f, 126.0f, 30.0f);
    // The fixture distance is 0 when both pixels are fully transparent, so two blank lamps cannot
    // pass this check.
    EXPECT_GT (colourDistance (vectorLamp, artLamp), 8);
}

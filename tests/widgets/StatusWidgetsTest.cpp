// The kit's display components: lamp, value window, lane and hidden readout.

#include "WidgetFixtures.h"

#include "mirl/Palette.h"
#include "mirl/StatusWidgets.h"

#include <gtest/gtest.h>

#include <functional>

using namespace widgettest;
using State = mirl::Lamp::State;

namespace
{
// Every render check repeats at these device scales, so geometry given in component pixels must
// hold at the fractional 1.5 as well as at whole scales.
const float scales[] = { 1.0f, 1.5f, 2.0f, 3.0f };

// Tolerance for anti-aliased or blended pixels, in 8-bit steps.
constexpr int exact = 2;
// The looser tolerance is for pixels where a halo, rim, outline or dim text mixes with what lies
// beneath; flat fills use the exact one.
constexpr int blended = 8;

// Cell colours of the fixture strips: one distinct colour per frame.
const std::vector<juce::Colour> lampCells { juce::Colour (0xff102030), juce::Colour (0xff204060),
                                            juce::Colour (0xff306090), juce::Colour (0xff4080c0) };
// The bezel and panel colours differ from the lamp cells and from each other, so one sampled pixel
// shows which picture was drawn there.
const juce::Colour bezelColour { 0xff5a3c1e };
const juce::Colour panelColour { 0xff336633 };

// Builds a skin whose lamp strip holds the first `cells` colours of lampCells, each cell 12 x 12;
// cells must be between 0 and 4 so that begin() + cells stays inside the vector.
std::unique_ptr<SkinFixture> lampSkin (int cells, const juce::String& commonJson)
{
    ArtTable table;
    // Cells 12 wide: a strip cut into the wrong number of frames shows mixed cells.
    table.picture ("lamp", makeStrip ({ lampCells.begin(), lampCells.begin() + cells }, 12, 12));

    // With no JSON, no "common" entry is added, so the lamp uses its own frame count; the cases
    // with empty JSON expect that count to be 3.
    if (commonJson.isNotEmpty())
        table.json ("common", commonJson);

    return makeSkin (std::move (table));
}

// The expected halo is the lamp colour at quarter alpha; checks compare against it with the
// blended tolerance.
juce::Colour halo (juce::Colour colour)
{
    return colour.withAlpha (0.25f);
}
}

//==============================================================================
TEST (Lamp, RepaintsAndDescribesOncePerChange)
{
    mirl::Lamp lamp ("Sync");
    lamp.setSize (20, 20);
    RepaintRecorder repaints (lamp);

    // Before any setState the lamp already reports off, both as state and in its description.
    EXPECT_EQ (lamp.getDescription(), "Sync: off") << "a new lamp reads off";
    EXPECT_EQ (lamp.getState(), State::off);

    struct Case
    {
        State state;
        const char* text;
        const char* description;
        // One recorder spans all rows, so a row repaints exactly when its count is one above the
        // previous row's count.
        int repaints; // total so far
    };

    // Rows apply in order on top of each other; they show that a call repaints when either the
    // state or the description changes. For example, row four changes only the words "locked" to
    // "drifting" and the count goes 2 to 3, while the off row with words "off" changes neither and
    // stays at 5. An out-of-range state is stored and read back as given.
    const Case cases[] = {
        { State::good, "locked", "Sync: locked", 1 },
        { State::good, "locked", "Sync: locked", 1 },   // same state, same words: nothing
        { State::warn, "locked", "Sync: locked", 2 },   // new state, same words
        { State::warn, "drifting", "Sync: drifting", 3 },
        { State::good, "", "Sync: off", 4 },            // empty words read off whatever the state
        { State::good, "", "Sync: off", 4 },
        { State::off, "", "Sync: off", 5 },             // new state only
        { State::off, "off", "Sync: off", 5 },          // the spoken default equals the empty text
        { static_cast<State> (7), "odd", "Sync: odd", 6 },
    };

    for (const auto& c : cases)
    {
        lamp.setState (c.state, c.text);
        EXPECT_EQ (lamp.getState(), c.state) << "text " << c.text;
        EXPECT_EQ (lamp.getDescription(), c.description) << "text " << c.text;
        EXPECT_EQ (repaints.count(), c.repaints) << "text " << c.text;
    }
}

TEST (Lamp, ArtFrameForEachState)
{
    struct Case
    {
        int cells;             // cells in the fixture strip
        const char* common;    // kit layout document
        State state;
        int expectedCell;
    };

    // Each layout document gives the number of frames the lamp strip is cut into.
    const char* fourFrames = R"({"frames": {"lamp": 4}})";
    const char* threeFrames = R"({"frames": {"lamp": 3}})";
    const char* oneFrame = R"({"frames": {"lamp": 1}})";
    const char* zeroFrames = R"({"frames": {"lamp": 0}})";

    // The expected cell follows off 0, warn 1, good 2, lit 3, capped at the last frame. For
    // example, lit in a 3-frame strip would be cell 3 and is capped to 2. States above lit and
    // negative states pick lit's frame. A count of 0 acts as 1, so every state then shows cell 0.
    const Case cases[] = {
        { 3, threeFrames, State::off, 0 },
        { 3, threeFrames, State::warn, 1 },
        { 3, threeFrames, State::good, 2 },
        { 3, threeFrames, State::lit, 2 },                   // lit shares good's frame in a 3-frame strip
        { 3, "", State::lit, 2 },                            // default count 3
        { 3, "", State::warn, 1 },
        { 3, "", State::good, 2 },
        { 4, fourFrames, State::lit, 3 },
        { 4, fourFrames, State::good, 2 },
        { 4, fourFrames, static_cast<State> (9), 3 },        // beyond the four: like lit
        { 4, fourFrames, static_cast<State> (-1), 3 },
        { 1, oneFrame, State::lit, 0 },
        { 1, zeroFrames, State::good, 0 },                   // a count below 1 reads as 1
    };

    for (const auto& c : cases)
    {
        // A fresh skin per row, declared before the lamp, so the skin still exists for as long as
        // the lamp points at it.
        auto art = lampSkin (c.cells, c.common);
        mirl::Lamp lamp ("Lamp");
        lamp.setSize (24, 16);
        lamp.skin = &art->skin;
        lamp.setState (c.state, "x");

        for (auto scale : scales)
        {
            const auto image = render (lamp, scale);
            // Both the centre (12, 8) of the 24 x 16 lamp and its corner must show the same cell,
            // so one frame covers the whole bounds rather than being drawn at its native 12 x 12.
            EXPECT_LE (colourDistance (pixelAt (image, scale, 12.0f, 8.0f), lampCells[(size_t) c.expectedCell]), exact)
                << c.cells << " cells, state " << (int) c.state << ", scale " << scale;
            EXPECT_LE (colourDistance (pixelAt (image, scale, 0.5f, 0.5f), lampCells[(size_t) c.expectedCell]), exact)
                << "the frame is stretched over the whole lamp";
        }
    }
}

TEST (Lamp, VectorDiscAndHaloGeometry)
{
    // A 100 x 40 lamp: m = 40, disc 30.4 across centred at (50, 20), halo 41.6
    // across (cut off 0.8 px beyond the top and bottom), rim 2.4 thick.
    struct Case
    {
        State state;
        juce::Colour colour;
    };

    const Case cases[] = {
        { State::off, mirl::colours::outline },
        { State::warn, mirl::colours::warn },
        { State::good, mirl::colours::good },
        { State::lit, mirl::colours::accent },
        { static_cast<State> (12), mirl::colours::accent },
    };

    for (const auto& c : cases)
    {
        mirl::Lamp lamp ("Lamp");
        lamp.setSize (100, 40);
        lamp.setState (c.state, "x");
        // An off lamp draws no halo, so the ring around the disc must be empty for it.
        const auto lit = c.state != State::off;
        const auto around = lit ? halo (c.colour) : juce::Colours::transparentBlack;

        for (auto scale : scales)
        {
            const auto image = render (lamp, scale);
            const auto at = [&] (float x, float y) { return pixelAt (image, scale, x, y); };
            const auto where = juce::String ("state ") + juce::String ((int) c.state) + ", scale " + juce::String (scale);

            // Offsets of 12.5 lie well inside the disc radius of 15.2, away from the rim.
            EXPECT_LE (colourDistance (at (50.0f, 20.0f), c.colour), exact) << "disc centre, " << where;
            EXPECT_LE (colourDistance (at (50.0f - 12.5f, 20.0f), c.colour), exact) << "inside the disc, " << where;
            EXPECT_LE (colourDistance (at (50.0f + 12.5f, 20.0f), c.colour), exact) << "inside the disc, " << where;
            // At 15.2, the disc's own edge, only some difference from the flat colour is asked
            // for, as the rim darkens it by an amount the test does not fix.
            EXPECT_NE (colourDistance (at (50.0f - 15.2f, 20.0f), c.colour), 0) << "the rim darkens the disc edge, " << where;

            // Between the rim and the halo's edge: the halo alone.
            EXPECT_LE (colourDistance (at (50.0f - 18.5f, 20.0f), around), blended) << "halo, " << where;
            EXPECT_LE (colourDistance (at (50.0f + 18.5f, 20.0f), around), blended) << "halo, " << where;

            // The halo reaches beyond the top and bottom rows.
            EXPECT_LE (colourDistance (at (50.0f, 0.1f), around), blended) << "top row, " << where;
            EXPECT_LE (colourDistance (at (50.0f, 39.9f), around), blended) << "bottom row, " << where;

            // Beyond the halo nothing is drawn.
            EXPECT_EQ (at (50.0f - 22.0f, 20.0f).getAlpha(), 0) << "left of the halo, " << where;
            EXPECT_EQ (at (50.0f + 22.0f, 20.0f).getAlpha(), 0) << "right of the halo, " << where;
            EXPECT_EQ (at (2.0f, 2.0f).getAlpha(), 0) << "corner, " << where;
        }
    }
}

TEST (Lamp, SquareLampHaloIsCutOnAllSides)
{
    mirl::Lamp lamp ("Lamp");
    lamp.setSize (40, 40);
    lamp.setState (State::lit, "on");

    for (auto scale : scales)
    {
        const auto image = render (lamp, scale);
        // The test expects halo colour 0.1 px inside each edge midpoint, so the lit halo overhangs
        // all four sides of a square lamp.
        const auto expected = halo (mirl::colours::accent);

        for (auto edge : { juce::Point<float> (20.0f, 0.1f), juce::Point<float> (20.0f, 39.9f),
                           juce::Point<float> (0.1f, 20.0f), juce::Point<float> (39.9f, 20.0f) })
            EXPECT_LE (colourDistance (pixelAt (image, scale, edge.x, edge.y), expected), blended)
                << "edge " << edge.toString() << ", scale " << scale;
    }
}

TEST (Lamp, FallsBackToVectorWhenArtIsMissingOrBroken)
{
    struct Case
    {
        const char* name;
        bool withSkin;
        bool broken;
    };

    const Case cases[] = {
        { "no skin", false, false },
        { "skin without a lamp picture", true, false },
        { "lamp picture that does not decode", true, true },
    };

    for (const auto& c : cases)
    {
        ArtTable table;
        // Every skin gets a panel picture, so only the lamp picture differs between cases.
        table.picture ("panel", makeSolid (panelColour, 4, 4));

        if (c.broken)
            table.rawPicture ("lamp", "not a picture at all");

        auto art = makeSkin (std::move (table));
        mirl::Lamp lamp ("Lamp");
        lamp.setSize (40, 40);
        lamp.setState (State::good, "ok");

        if (c.withSkin)
            lamp.skin = &art->skin;

        // The skin holds a non-null lamp entry only for the undecodable data. The rendering check
        // below then shows that a set but unusable picture still leads to the vector drawing.
        EXPECT_EQ (c.broken, art->skin.lamp != nullptr) << c.name;

        for (auto scale : scales)
        {
            const auto image = render (lamp, scale);
            // The vector disc for the good state is filled with the palette's good colour, so its
            // centre shows which path drew.
            EXPECT_LE (colourDistance (pixelAt (image, scale, 20.0f, 20.0f), mirl::colours::good), exact)
                << c.name << ", scale " << scale;
        }
    }
}

//==============================================================================
TEST (ValueWindow, SetterChangeRules)
{
    mirl::ValueWindow window ("Cutoff");
    window.setSize (60, 20);
    RepaintRecorder repaints (window);

    // Unlike the lamp's "off", a value window's description stays empty until the first setText.
    EXPECT_EQ (window.getDescription(), "") << "no description before the first text";

    struct Case
    {
        const char* text;
        const char* spoken;
        const char* description;
        int repaints; // total so far
    };

    // A row repaints when the shown text or the description changes. Empty spoken words make the
    // description use the shown text instead. For example, "1.3k" with unchanged spoken words
    // keeps the description but still repaints (2 to 3). Empty text and empty words give "Cutoff:
    // ", with nothing after the colon.
    const Case cases[] = {
        { "1.2k", "", "Cutoff: 1.2k", 1 },
        { "1.2k", "", "Cutoff: 1.2k", 1 },                          // unchanged
        { "1.2k", "1200 hertz", "Cutoff: 1200 hertz", 2 },          // same text, new spoken words
        { "1.2k", "1200 hertz", "Cutoff: 1200 hertz", 2 },
        { "1.3k", "1200 hertz", "Cutoff: 1200 hertz", 3 },          // new text, same description
        { "", "", "Cutoff: ", 4 },
    };

    for (const auto& c : cases)
    {
        window.setText (c.text, c.spoken);
        EXPECT_EQ (window.getText(), c.text);
        EXPECT_EQ (window.getDescription(), c.description) << "text " << c.text << ", spoken " << c.spoken;
        EXPECT_EQ (repaints.count(), c.repaints) << "text " << c.text << ", spoken " << c.spoken;
    }

    const auto before = repaints.count();
    // The dimmed flag starts false, so setting false again must not repaint; only a real change
    // does.
    window.setDimmed (false);
    EXPECT_EQ (repaints.count(), before) << "dimming to the same flag does nothing";
    window.setDimmed (true);
    EXPECT_EQ (repaints.count(), before + 1);
    window.setDimmed (true);
    EXPECT_EQ (repaints.count(), before + 1);
    EXPECT_TRUE (window.isDimmed());
}

TEST (ValueWindow, BackgroundAndText)
{
    // With no usable bezel and no panel, the window fills itself with the background darkened by
    // 0.4.
    const auto darkWindow = mirl::colours::background.darker (0.4f);

    struct Case
    {
        const char* name;
        bool bezel;       // a bezel picture that decodes
        bool brokenBezel; // a bezel picture that does not
        bool panel;
        bool withSkin;
        juce::Colour background; // expected away from the text
    };

    // A bezel wins over a panel. A panel without a bezel leaves the window transparent under its
    // text. A bezel that fails to decode counts as no bezel, so it falls back to panel or dark
    // fill like the rows without one.
    const Case cases[] = {
        { "no skin", false, false, false, false, darkWindow },
        { "skin without pictures", false, false, false, true, darkWindow },
        { "bezel", true, false, false, true, bezelColour },
        { "bezel over a panel", true, false, true, true, bezelColour },
        { "panel, no bezel: text only", false, false, true, true, juce::Colours::transparentBlack },
        { "broken bezel, panel", false, true, true, true, juce::Colours::transparentBlack },
        { "broken bezel, no panel", false, true, false, true, darkWindow },
    };

    for (const auto& c : cases)
    {
        ArtTable table;
        if (c.bezel)
            table.picture ("bezel", makeSolid (bezelColour, 8, 4));
        if (c.brokenBezel)
            table.rawPicture ("bezel", "garbage");
        if (c.panel)
            table.picture ("panel", makeSolid (panelColour, 8, 8));

        auto art = makeSkin (std::move (table));

        // Each dimmed flag gets a fresh window, so both paths run over every case and scale.
        for (const auto dimmed : { false, true })
        {
            mirl::ValueWindow window ("Level");
            window.setSize (120, 40);
            window.skin = c.withSkin ? &art->skin : nullptr;
            window.setDimmed (dimmed);

            for (auto scale : scales)
            {
                // Empty text is rendered first, so the sample at the centre must be pure
                // background.
                window.setText ({}, {});
                auto image = render (window, scale);
                EXPECT_LE (colourDistance (pixelAt (image, scale, 60.0f, 20.0f), c.background), exact)
                    << c.name << ": empty text draws the background only, scale " << scale;

                window.setText ("888", "");
                image = render (window, scale);
                EXPECT_LE (colourDistance (pixelAt (image, scale, 3.0f, 20.0f), c.background), exact)
                    << c.name << ": background beside the text, scale " << scale;

                // The text sits in the middle 62% of the height, 6% in from each side.
                // (Dim text blended over a background never reaches the bright colour.)
                const auto textColour = dimmed ? mirl::colours::textDim : mirl::colours::text;
                // The text band for 120 x 40 is x 0.06 × 120 = 7.2, width 0.88 × 120 = 105.6, y
                // 0.19 × 40 = 7.6, height 0.62 × 40 = 24.8.
                EXPECT_TRUE (areaContains (image, scale, { 7.2f, 7.6f, 105.6f, 24.8f }, textColour, blended))
                    << c.name << ": text drawn, dimmed " << dimmed << ", scale " << scale;
                if (dimmed)
                {
                    // The whole window is searched: when dimmed, no pixel may match the bright
                    // text colour.
                    EXPECT_FALSE (areaContains (image, scale, { 0.0f, 0.0f, 120.0f, 40.0f }, mirl::colours::text, blended))
                        << c.name << ": dimmed text is not drawn bright, scale " << scale;
                }
                // The strip from the top to 6.5 px ends above the band's top at 7.6, so any text
                // colour there means the text left its band.
                EXPECT_FALSE (areaContains (image, scale, { 0.0f, 0.0f, 120.0f, 6.5f }, textColour, blended))
                    << c.name << ": nothing above the text band, scale " << scale;
            }
        }
    }
}

TEST (ValueWindow, TextAreaFollowsTextHeight)
{
    // Bounds of the bright (text) pixels, in component pixels.
    const auto textBounds = [] (const juce::Image& image, float scale)
    {
        juce::Rectangle<float> found;
        bool any = false;

        // Text pixels are found by brightness above 0.5, which expects bright text over the darker
        // window fill.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                {
                    // Each device pixel is turned back into component units by dividing by the
                    // scale, so bounds compare across scales.
                    const juce::Rectangle<float> pixel ((float) x / scale, (float) y / scale, 1.0f / scale, 1.0f / scale);
                    // The first hit starts the rectangle and each later hit widens it by union;
                    // with no hit the result stays empty.
                    found = any ? found.getUnion (pixel) : pixel;
                    any = true;
                }

        return found;
    };

    for (auto scale : scales)
    {
        mirl::ValueWindow window ("Level");
        window.setSize (200, 50);
        // A string far too wide for 200 px makes the width limit, not the height, decide the text
        // size, so the side margins are tested.
        window.setText ("88888888888888888888888888", {});

        const auto full = textBounds (render (window, scale), scale);
        // The half-pixel slack allows for anti-aliased glyph edges just past the 12 px (6%)
        // margin.
        EXPECT_GE (full.getX(), 0.06f * 200.0f - 0.5f) << "a long text stops 6% in from the left, scale " << scale;
        EXPECT_LE (full.getRight(), 0.94f * 200.0f + 0.5f) << "and 6% in from the right, scale " << scale;
        EXPECT_GE (full.getY(), 0.19f * 50.0f - 0.5f) << "the text keeps to the middle 62%, scale " << scale;
        EXPECT_LE (full.getBottom(), 0.81f * 50.0f + 0.5f) << "scale " << scale;

        // 0.31 is half of the 62% height band, so the glyphs should come out about half as tall;
        // the 1.6 to 2.4 window absorbs font rounding.
        window.textHeight = 0.31f;
        window.repaint();
        const auto half = textBounds (render (window, scale), scale);
        const auto ratio = full.getHeight() / half.getHeight();
        EXPECT_GT (ratio, 1.6f) << "half the text height draws half as tall, scale " << scale;
        EXPECT_LT (ratio, 2.4f) << "scale " << scale;
    }
}

TEST (ValueWindow, VectorWindowHasARim)
{
    mirl::ValueWindow window ("Level");
    window.setSize (80, 30);

    for (auto scale : scales)
    {
        const auto image = render (window, scale);
        // The outline is sampled half a pixel below the top edge, along the middle of the 80 px
        // width.
        EXPECT_LE (colourDistance (pixelAt (image, scale, 40.0f, 0.5f), mirl::colours::outline), blended)
            << "outline along the top, scale " << scale;
        // A corner pixel with alpha below 255 shows that the vector window has rounded corners
        // rather than a square fill.
        EXPECT_EQ (pixelAt (image, scale, 0.0f, 0.0f).getAlpha() < 255, true)
            << "rounded corner, scale " << scale;
    }
}

//==============================================================================
TEST (Lane, SetValueChangeRules)
{
    mirl::Lane lane ("Input");
    lane.setSize (100, 20);
    RepaintRecorder repaints (lane);

    struct Case
    {
        float value;
        const char* text;
        float stored;
        const char* description;
        int repaints; // total so far
    };

    // Rows build on each other. Values are clamped into 0..1, and a NaN leaves the stored 0
    // unchanged with no repaint. A move of 0.001 with no words is dropped, while the same move
    // with words is stored. A move of 0.009 is stored without words. Empty words keep the old
    // description. For example, 7.0 clamps to the 1.0 already stored, so the count stays at 4.
    const Case cases[] = {
        { 0.5f, "", 0.5f, "", 1 },
        { 0.501f, "", 0.5f, "", 1 },               // too small a move, no words: nothing
        { 0.501f, "half", 0.501f, "Input: half", 2 },
        { 0.5015f, "", 0.501f, "Input: half", 2 },
        { 0.51f, "", 0.51f, "Input: half", 3 },    // empty words leave the description
        { 1.5f, "", 1.0f, "Input: half", 4 },      // clamped
        { 7.0f, "", 1.0f, "Input: half", 4 },      // clamps to the same value
        { -3.0f, "empty", 0.0f, "Input: empty", 5 },
        { std::numeric_limits<float>::quiet_NaN(), "", 0.0f, "Input: empty", 5 },
    };

    for (const auto& c : cases)
    {
        lane.setValue (c.value, c.text);
        EXPECT_FLOAT_EQ (lane.getValue(), c.stored) << "value " << c.value << ", text " << c.text;
        EXPECT_EQ (lane.getDescription(), c.description) << "value " << c.value << ", text " << c.text;
        EXPECT_EQ (repaints.count(), c.repaints) << "value " << c.value << ", text " << c.text;
    }
}

TEST (Lane, MarksClampAndIgnoreBadIndices)
{
    mirl::Lane lane ("Input");
    lane.setSize (100, 20);
    RepaintRecorder repaints (lane);

    // Index 4, negative and far-out indices are dropped without any repaint, while index 3 is
    // accepted below.
    for (auto index : { 4, -1, 99 })
    {
        lane.setMark (index, 0.5f, juce::Colours::red, "x");
        EXPECT_EQ (repaints.count(), 0) << "mark " << index << " is ignored";
    }

    for (int i = 0; i < mirl::Lane::numMarks; ++i)
        EXPECT_FALSE (lane.getMark (i).shown);

    // Mark positions are clamped into 0..1 like values: 1.7 becomes 1 and -0.2 becomes 0.
    lane.setMark (0, 1.7f, juce::Colours::red, "peak");
    lane.setMark (3, -0.2f, juce::Colours::blue, "floor");
    EXPECT_EQ (repaints.count(), 2);
    EXPECT_FLOAT_EQ (lane.getMark (0).position, 1.0f);
    EXPECT_FLOAT_EQ (lane.getMark (3).position, 0.0f);
    EXPECT_EQ (lane.getMark (0).label, "peak");
    EXPECT_TRUE (lane.getMark (3).shown);

    // One repaint clears all marks, and each one is reset to hidden, position 0, fully transparent
    // colour (ARGB 0) and an empty label.
    lane.clearMarks();
    EXPECT_EQ (repaints.count(), 3);

    for (int i = 0; i < mirl::Lane::numMarks; ++i)
    {
        const auto& mark = lane.getMark (i);
        EXPECT_FALSE (mark.shown) << "mark " << i;
        EXPECT_EQ (mark.position, 0.0f) << "mark " << i;
        EXPECT_EQ (mark.colour.getARGB(), 0u) << "mark " << i;
        EXPECT_TRUE (mark.label.isEmpty()) << "mark " << i;
    }
}

TEST (Lane, BarGeometry)
{
    // A 200 x 50 lane: margin 11, inner area (11, 11, 178, 28).
    const auto barColour = juce::Colour (0xff20c0ff);
    const auto windowColour = mirl::colours::background.darker (0.4f);
    // The margin is 0.22 of the height on each side: 0.22 × 50 = 11, giving width 200 − 22 = 178
    // and height 50 − 22 = 28.
    constexpr float innerX = 11.0f, innerW = 178.0f;

    struct Case
    {
        bool bipolar;
        float value;
        float from, to; // bar span as shares of the inner width
    };

    // A unipolar bar runs from 0 to the value. A bipolar bar runs between 0.5 and the value,
    // whichever side that is. When both ends coincide, as at 0 unipolar or 0.5 bipolar, no bar is
    // drawn.
    const Case cases[] = {
        { false, 0.0f, 0.0f, 0.0f },
        { false, 0.5f, 0.0f, 0.5f },
        { false, 1.0f, 0.0f, 1.0f },
        { true, 0.25f, 0.25f, 0.5f },
        { true, 0.5f, 0.5f, 0.5f },
        { true, 0.9f, 0.5f, 0.9f },
        { true, 0.0f, 0.0f, 0.5f },
    };

    for (const auto& c : cases)
    {
        mirl::Lane lane ("Lane");
        lane.setSize (200, 50);
        lane.bipolar = c.bipolar;
        lane.colour = barColour;
        lane.setValue (c.value, "v");

        for (auto scale : scales)
        {
            const auto image = render (lane, scale);
            const auto where = juce::String (c.bipolar ? "bipolar " : "unipolar ") + juce::String (c.value)
                             + ", scale " + juce::String (scale);

            // Samples sit at shares 0.02, 0.06 and so on, 25 in all, along the middle row y 25.
            for (float share = 0.02f; share < 1.0f; share += 0.04f)
            {
                const auto x = innerX + share * innerW;
                // Samples within 0.01 of either bar end count as neither inside nor outside and go
                // unchecked, since edge pixels may be anti-aliased.
                const auto inBar = share > c.from + 0.01f && share < c.to - 0.01f;
                const auto outBar = share < c.from - 0.01f || share > c.to + 0.01f;

                if (inBar)
                {
                    EXPECT_LE (colourDistance (pixelAt (image, scale, x, 25.0f), barColour), exact) << where << " at " << share;
                }
                if (outBar)
                {
                    EXPECT_LE (colourDistance (pixelAt (image, scale, x, 25.0f), windowColour), exact) << where << " at " << share;
                }
            }

            // The bar keeps to the inner height.
            EXPECT_LE (colourDistance (pixelAt (image, scale, 100.0f, 8.0f), windowColour), exact) << where;
            EXPECT_LE (colourDistance (pixelAt (image, scale, 100.0f, 42.0f), windowColour), exact) << where;
        }
    }
}

TEST (Lane, MarksSpanTheFullHeight)
{
    const auto markColour = juce::Colour (0xffff00ff);
    const auto windowColour = mirl::colours::background.darker (0.4f);

    mirl::Lane lane ("Lane");
    lane.setSize (200, 50);
    lane.setMark (0, 0.0f, markColour, "start");
    lane.setMark (2, 0.5f, markColour, "");

    // This test uses only the whole scales 1, 2 and 3.
    for (auto scale : { 1.0f, 2.0f, 3.0f })
    {
        const auto image = render (lane, scale);

        // Mark at 0: from 1 px left of the inner edge (x 11) to 1 px right of it.
        for (auto y : { 3.0f, 25.0f, 47.0f })
        {
            EXPECT_LE (colourDistance (pixelAt (image, scale, 10.2f, y), markColour), exact) << "y " << y << ", scale " << scale;
            EXPECT_LE (colourDistance (pixelAt (image, scale, 11.8f, y), markColour), exact) << "y " << y << ", scale " << scale;
            // A mark at 0.5 sits at 11 + 0.5 × 178 = 100; sampling 0.8 px left of it stays inside
            // the 2 px wide line.
            EXPECT_LE (colourDistance (pixelAt (image, scale, 100.0f - 0.8f, y), markColour), exact) << "y " << y << ", scale " << scale;
        }

        // 12.2 lies just past the right edge of the mark at 0, which ends at 12, so only window
        // fill shows there.
        EXPECT_LE (colourDistance (pixelAt (image, scale, 12.2f, 25.0f), windowColour), exact) << "scale " << scale;
        // 9.5 lies left of that mark, near the lane's outer edge, where the fill may mix with an
        // outline, hence the looser tolerance.
        EXPECT_LE (colourDistance (pixelAt (image, scale, 9.5f, 25.0f), windowColour), blended) << "scale " << scale;
    }
}

TEST (Lane, NarrowLaneDrawsNoBarAndNoMarks)
{
    const auto windowColour = mirl::colours::background.darker (0.4f);

    // 17 wide, 40 high: 0.44 x 40 = 17.6 > 17, so the inner area has no width.
    mirl::Lane lane ("Lane");
    lane.setSize (17, 40);
    lane.colour = juce::Colours::red;
    lane.setValue (1.0f, "full");
    lane.setMark (1, 0.5f, juce::Colours::lime, "");

    for (auto scale : scales)
    {
        const auto image = render (lane, scale);
        // Only the window fill may appear: no pixel anywhere may match the red bar or the lime
        // mark.
        EXPECT_LE (colourDistance (pixelAt (image, scale, 8.5f, 20.0f), windowColour), exact) << "scale " << scale;
        EXPECT_FALSE (areaContains (image, scale, { 0, 0, 17, 40 }, juce::Colours::red, blended)) << "scale " << scale;
        EXPECT_FALSE (areaContains (image, scale, { 0, 0, 17, 40 }, juce::Colours::lime, blended)) << "scale " << scale;
    }
}

TEST (Lane, SkinBackgrounds)
{
    ArtTable withBezel;
    withBezel.picture ("bezel", makeSolid (bezelColour, 8, 4));
    ArtTable withPanel;
    withPanel.picture ("panel", makeSolid (panelColour, 8, 8));

    auto bezel = makeSkin (std::move (withBezel));
    auto panel = makeSkin (std::move (withPanel));

    for (auto scale : scales)
    {
        mirl::Lane lane ("Lane");
        lane.setSize (100, 20);
        lane.skin = &bezel->skin;
        // With a bezel, its colour appears even at (1, 1) in the lane's outer margin.
        EXPECT_LE (colourDistance (pixelAt (render (lane, scale), scale, 1.0f, 1.0f), bezelColour), exact) << "scale " << scale;

        lane.skin = &panel->skin;
        // With only a panel, the lane draws nothing at (1, 1), leaving that pixel fully
        // transparent.
        EXPECT_EQ (pixelAt (render (lane, scale), scale, 1.0f, 1.0f).getAlpha(), 0) << "scale " << scale;
    }
}

//==============================================================================
TEST (DevReadout, StaysHiddenSilentAndBlank)
{
    mirl::DevReadout readout;
    readout.setSize (50, 20);

    // A new readout is hidden and not exposed to accessibility.
    EXPECT_FALSE (readout.isVisible());
    EXPECT_FALSE (readout.isAccessible());

    readout.setText ("debug");
    // setText keeps nothing: the readout's text stays empty.
    EXPECT_TRUE (readout.text.isEmpty());

    // Even when shown, every pixel must be fully transparent; ASSERT stops at the first painted
    // pixel instead of reporting every one.
    readout.setVisible (true);
    const auto image = render (readout, 2.0f);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "at " << x << ", " << y;
}

//==============================================================================
TEST (StatusWidgets, ClicksPassThroughLampAndReadoutOnly)
{
    juce::Component parent;
    parent.setSize (100, 100);
    parent.setVisible (true);

    mirl::Lamp lamp ("Lamp");
    mirl::ValueWindow window ("Window");
    mirl::Lane lane ("Lane");
    mirl::DevReadout readout;

    struct Case
    {
        juce::Component* widget;
        const char* name;
        bool takesClicks;
    };

    const Case cases[] = {
        { &lamp, "lamp", false },
        { &window, "value window", true },
        { &lane, "lane", true },
        { &readout, "readout", false },
    };

    for (const auto& c : cases)
    {
        // (20, 20) lies inside the widget's bounds 10..50 by 10..30. A widget that refuses clicks
        // lets getComponentAt return the parent.
        parent.addAndMakeVisible (c.widget);
        c.widget->setBounds (10, 10, 40, 20);
        auto* hit = parent.getComponentAt (20, 20);
        EXPECT_EQ (hit == c.widget, c.takesClicks) << c.name;
        // The hit may only be the widget or the parent; nothing else lies at that point.
        EXPECT_TRUE (hit == c.widget || hit == &parent) << c.name;
        // Removing the widget lets each case start with the parent alone.
        parent.removeChildComponent (c.widget);
    }
}

TEST (StatusWidgets, AccessibleAsStaticTextWithTitleAndDescription)
{
    // Accessibility handlers are only looked up when a display exists, so headless runs skip this
    // test.
    if (! testsupport::displayAvailable())
        GTEST_SKIP() << "no display";

    juce::Component host;
    host.setSize (200, 100);

    mirl::Lamp lamp ("Power");
    mirl::ValueWindow window ("Gain");
    mirl::Lane lane ("Meter");
    mirl::DevReadout readout;

    for (auto* c : std::initializer_list<juce::Component*> { &lamp, &window, &lane, &readout })
    {
        host.addAndMakeVisible (c);
        c->setBounds (0, 0, 40, 20);
    }

    // The readout is shown again, so its missing handler cannot be put down to it being hidden.
    readout.setVisible (true);
    lamp.setState (State::lit, "on");
    window.setText ("-3.0 dB", "minus 3 decibels");
    lane.setValue (0.3f, "30 percent");

    DesktopWindow desk (host);

    struct Case
    {
        juce::Component* widget;
        const char* title;
        const char* description;
    };

    const Case cases[] = {
        { &lamp, "Power", "Power: on" },
        { &window, "Gain", "Gain: minus 3 decibels" },
        { &lane, "Meter", "Meter: 30 percent" },
    };

    for (const auto& c : cases)
    {
        auto* handler = accessibilityOf (*c.widget);
        ASSERT_NE (handler, nullptr) << c.title;
        // Each widget must be plain static text: no value, text or table interface, and no press
        // action.
        EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::staticText) << c.title;
        EXPECT_EQ (handler->getTitle(), c.title);
        EXPECT_EQ (handler->getDescription(), c.description);
        EXPECT_EQ (handler->getValueInterface(), nullptr) << c.title;
        EXPECT_EQ (handler->getTextInterface(), nullptr) << c.title;
        EXPECT_EQ (handler->getTableInterface(), nullptr) << c.title;
        EXPECT_FALSE (handler->getActions().contains (juce::AccessibilityActionType::press)) << c.title;
    }

    EXPECT_EQ (accessibilityOf (readout), nullptr) << "the readout is hidden from accessibility clients";

    // A change clients should hear of sends one value-changed notice through
    // the widget's own handler, after the new words are in place; a call that
    // changes nothing sends none, and the lane never sends one.
    struct Step
    {
        const char* what;
        std::function<void()> call;
        juce::Component* widget;
        const char* heard; // the description at the notice; null: no notice
    };

    // Rules traced by the steps: the lamp sends a notice when its state or its description
    // changes. So "new state" with the same words still sends one, while words "off" on a lamp
    // already reading off send none. The window sends one when its text or description changes,
    // but not when dimmed. The lane never sends one.
    const Step steps[] = {
        { "lamp, same state and words", [&] { lamp.setState (State::lit, "on"); }, &lamp, nullptr },
        { "lamp, new words", [&] { lamp.setState (State::lit, "low battery"); }, &lamp, "Power: low battery" },
        { "lamp, new state", [&] { lamp.setState (State::warn, "low battery"); }, &lamp, "Power: low battery" },
        { "lamp, no words", [&] { lamp.setState (State::warn, ""); }, &lamp, "Power: off" },
        { "lamp, the words that no words stand for", [&] { lamp.setState (State::warn, "off"); }, &lamp, nullptr },
        { "window, same texts", [&] { window.setText ("-3.0 dB", "minus 3 decibels"); }, &window, nullptr },
        { "window, new spoken text", [&] { window.setText ("-3.0 dB", "minus three"); }, &window, "Gain: minus three" },
        { "window, new text, same spoken", [&] { window.setText ("-2.0 dB", "minus three"); }, &window, "Gain: minus three" },
        { "window, no spoken text", [&] { window.setText ("-2.0 dB", ""); }, &window, "Gain: -2.0 dB" },
        { "window, dimmed", [&] { window.setDimmed (true); }, &window, nullptr },
        { "lane, new value and words", [&] { lane.setValue (0.6f, "60 percent"); }, &lane, nullptr },
    };

    for (const auto& s : steps)
    {
        // A new recorder is made before each call, so the notices it holds are only those of this
        // step.
        const AccessibilityNotices notices;
        s.call();
        const auto heard = notices.notices();

        EXPECT_EQ (heard.size(), s.heard != nullptr ? 1u : 0u) << s.what;

        // An empty result skips indexing; the size check above already reports the missing notice.
        if (s.heard != nullptr && ! heard.empty())
        {
            EXPECT_EQ (heard[0].component, s.widget) << s.what;
            EXPECT_TRUE (heard[0].event == juce::AccessibilityEvent::valueChanged) << s.what;
            // The description seen at the notice must already be the new one, so the words are set
            // before the notice goes out.
            EXPECT_EQ (heard[0].description, s.heard) << s.what;
        }
    }
}

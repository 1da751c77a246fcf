// What the face needs of the pictures themselves, read from their pixels at
// every density: the layers line up with the panel and the layout, turned
// layers stay inside their circles, and the transparent parts are transparent.

#include "ArtFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace arttest;

namespace
{
    constexpr float pi = 3.14159265f;

    // Maps a picture's pixels to the design rectangle it is stretched into.
    struct Placed
    {
        juce::Image image;
        juce::Rectangle<float> rect;

        juce::Point<float> designOf (float px, float py) const
        {
            return { rect.getX() + px * rect.getWidth() / (float) image.getWidth(),
                     rect.getY() + py * rect.getHeight() / (float) image.getHeight() };
        }

        float rowTop (int y) const    { return designOf (0, (float) y).y; }
        float rowBottom (int y) const { return designOf (0, (float) (y + 1)).y; }
    };

    Placed placed (const char* name, int density)
    {
        return { loadPicture (name, density), layoutRect (name) };
    }

    float luminance (juce::Colour c) { return 0.3f * c.getRed() + 0.59f * c.getGreen() + 0.11f * c.getBlue(); }

    // Alpha-weighted centre of the picture's opaque parts, in design pixels.
    juce::Point<float> inkCentre (const Placed& p, float minAlpha = 0.5f)
    {
        double sx = 0, sy = 0, sw = 0;

        for (int y = 0; y < p.image.getHeight(); ++y)
            for (int x = 0; x < p.image.getWidth(); ++x)
            {
                const auto a = p.image.getPixelAt (x, y).getFloatAlpha();

                if (a >= minAlpha)
                {
                    const auto d = p.designOf ((float) x + 0.5f, (float) y + 0.5f);
                    sx += d.x * a; sy += d.y * a; sw += a;
                }
            }

        return sw > 0 ? juce::Point<float> ((float) (sx / sw), (float) (sy / sw)) : juce::Point<float>();
    }

    // Clockwise from straight up, in degrees, as the face turns its pictures.
    float bearing (juce::Point<float> from, juce::Point<float> to)
    {
        return std::atan2 (to.x - from.x, from.y - to.y) * 180.0f / pi;
    }

    // Does the ray from `from` at `degrees` pass through the rectangle?
    bool rayHits (juce::Point<float> from, float degrees, juce::Rectangle<float> r)
    {
        const juce::Point<float> dir (std::sin (degrees * pi / 180.0f), -std::cos (degrees * pi / 180.0f));

        for (float t = 0; t < 120.0f; t += 0.1f)
            if (r.contains (from + dir * t))
                return true;

        return false;
    }

    class EachDensity : public ::testing::TestWithParam<int> {};
}

TEST_P (EachDensity, PanelIsOpaqueEverywhere)
{
    const auto panel = loadPicture ("panel", GetParam());
    ASSERT_TRUE (panel.isValid());
    int clear = 0;

    for (int y = 0; y < panel.getHeight(); ++y)
        for (int x = 0; x < panel.getWidth(); ++x)
            clear += panel.getPixelAt (x, y).getAlpha() < 255 ? 1 : 0;

    EXPECT_EQ (clear, 0) << "the panel is the backdrop of the whole design area";
}

TEST_P (EachDensity, TurnedAndRoundLayersAreClearOutsideTheirCircle)
{
    for (const char* name : { "pointer", "reelLeft", "reelRight", "logo" })
    {
        const auto img = loadPicture (name, GetParam());
        ASSERT_TRUE (img.isValid()) << name;
        const auto cx = img.getWidth() * 0.5f, cy = img.getHeight() * 0.5f;
        const auto radius = juce::jmin (cx, cy);
        int outside = 0, inked = 0;

        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x)
            {
                const auto a = img.getPixelAt (x, y).getAlpha();
                inked += a > 0 ? 1 : 0;

                if (std::hypot ((float) x + 0.5f - cx, (float) y + 0.5f - cy) > radius + 0.5f)
                    outside += a > 0 ? 1 : 0;
            }

        EXPECT_EQ (outside, 0) << name << " at " << GetParam() << "x shows its corners when turned";
        EXPECT_GT (inked, 0) << name << " is empty";
    }
}

TEST_P (EachDensity, UnturnedPointerPointsAtBothAndTurnsOntoEachWord)
{
    const auto pointer = placed ("pointer", GetParam());
    const auto knob = layoutRect ("knob").getCentre();
    const auto turns = layoutRect ("pointerTurns");
    const float angles[] = { turns.getX(), turns.getY(), turns.getWidth() };
    const char* words[] = { "wordBoth", "wordMid", "wordSide" };

    EXPECT_LT (pointer.rect.getCentre().getDistanceFrom (knob), 0.1f) << "the pointer turns about the knob's centre";

    const auto rest = bearing (pointer.rect.getCentre(), inkCentre (pointer));
    EXPECT_NEAR (rest, -37.3f, 2.0f) << "unturned, the pointer points at BOTH, about 37 degrees anticlockwise from up";

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (rayHits (knob, rest + angles[i], layoutRect (words[i])))
            << "turned by " << angles[i] << " degrees the pointer misses " << words[i];
}

TEST_P (EachDensity, CapsSitCentredOnTheirTravelsAtZeroDb)
{
    for (int band = 0; band < 6; ++band)
    {
        const auto name = "cap" + juce::String (band);
        const auto cap = placed (name.toRawUTF8(), GetParam());
        const auto travel = layoutRect (("travel" + juce::String (band)).toRawUTF8());
        ASSERT_TRUE (cap.image.isValid()) << name;

        EXPECT_NEAR (inkCentre (cap, 0.99f).x, travel.getCentreX(), 0.35f) << name << " is not centred on its travel";

        // The index line (the brightest row of the cap's middle column) marks 0 dB: the travel's centre.
        const auto mid = cap.image.getWidth() / 2;
        int brightest = 0;

        for (int y = 1; y < cap.image.getHeight(); ++y)
            if (luminance (cap.image.getPixelAt (mid, y)) > luminance (cap.image.getPixelAt (mid, brightest)))
                brightest = y;

        const auto indexY = (cap.rowTop (brightest) + cap.rowBottom (brightest)) * 0.5f;
        EXPECT_NEAR (indexY, travel.getCentreY(), 0.5f + cap.rect.getHeight() / (float) cap.image.getHeight())
            << name << "'s index line is off the travel's centre";
    }
}

TEST_P (EachDensity, LitLampSitsOnTheDarkLampAndKeepsClearAboveTheSwitch)
{
    const auto lamp = placed ("lampLit", GetParam());
    const auto panel = loadPicture ("panel", GetParam());
    const auto onHitTop = layoutRect ("onHit").getY();
    ASSERT_TRUE (lamp.image.isValid() && panel.isValid());

    // Every pixel row that reaches into the strip above the switch's hit area is clear.
    int shown = 0;
    for (int y = 0; y < lamp.image.getHeight() && lamp.rowTop (y) < onHitTop; ++y)
        for (int x = 0; x < lamp.image.getWidth(); ++x)
            shown += lamp.image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    EXPECT_EQ (shown, 0) << "the lamp would light pixels outside the switch's repaint area";

    // The lit lens: the opaque core of the picture, bright and warm.
    const auto lens = inkCentre (lamp, 0.99f);
    const auto lx = (int) ((lens.x - lamp.rect.getX()) / lamp.rect.getWidth() * (float) lamp.image.getWidth());
    const auto ly = (int) ((lens.y - lamp.rect.getY()) / lamp.rect.getHeight() * (float) lamp.image.getHeight());
    const auto lit = lamp.image.getPixelAt (lx, ly);
    EXPECT_GT (luminance (lit), 180.0f) << "the lit lamp's lens is bright";
    EXPECT_GT (lit.getRed(), lit.getBlue()) << "and warm";

    // The same place on the panel is the unlit lens: dark.
    const auto s = (float) panel.getWidth() / 520.0f;
    EXPECT_LT (luminance (panel.getPixelAt ((int) (lens.x * s), (int) (lens.y * s))), 80.0f)
        << "the glow does not sit on the panel's dark lamp";
}

TEST_P (EachDensity, PressedButtonsStayInsideTheirHolesWhenLowered)
{
    // The face draws these 1.2 design pixels below their rectangles, over a dark
    // fill of the rectangle: what lands below the rectangle would cover the fascia.
    for (const char* name : { "onButton", "ejectButton" })
    {
        const auto b = placed (name, GetParam());
        ASSERT_TRUE (b.image.isValid()) << name;
        int spill = 0;

        for (int y = 0; y < b.image.getHeight(); ++y)
            if (b.rowBottom (y) + 1.2f > b.rect.getBottom() + 0.01f)
                for (int x = 0; x < b.image.getWidth(); ++x)
                    spill += b.image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

        EXPECT_EQ (spill, 0) << name << " at " << GetParam() << "x spills over the fascia when pressed";

        const auto centre = b.image.getPixelAt (b.image.getWidth() / 2, b.image.getHeight() / 2);
        EXPECT_EQ (centre.getAlpha(), 255) << name << " has a solid cap";
    }
}

TEST_P (EachDensity, ReelsShowTurning)
{
    for (const char* name : { "reelLeft", "reelRight" })
    {
        const auto img = loadPicture (name, GetParam());
        ASSERT_EQ (img.getWidth(), img.getHeight()) << name;
        const auto n = img.getWidth();
        double difference = 0;

        // A quarter turn is an exact permutation of a square picture's pixels.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                const auto a = img.getPixelAt (x, y), b = img.getPixelAt (n - 1 - y, x);
                difference += std::abs (luminance (a) * a.getFloatAlpha() - luminance (b) * b.getFloatAlpha());
            }

        EXPECT_GT (difference / (n * n), 4.0) << name << " looks the same turned: the reels would seem to stand still";
    }
}

INSTANTIATE_TEST_SUITE_P (Art, EachDensity, ::testing::Values (1, 2, 3),
                          [] (const ::testing::TestParamInfo<int>& param) { return std::to_string (param.param) + "x"; });

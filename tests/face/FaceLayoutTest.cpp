// The editor's two modes and where every control lands in each.

#include "FaceTestSupport.h"

namespace facetest
{
namespace
{
    using IRect = juce::Rectangle<int>;

    // Pins where the editor places its controls in each of its two modes: the face, chosen here
    // when both the panel and cap0 pictures are present, and the column layout otherwise. Expected
    // face rectangles are whole-pixel numbers taken from the fixture document's layout at 1x and
    // 2x, and expectFaceBounds checks all of them at once. Keyed and keyless fixtures must agree
    // at every size, down to the rendered pixels. Further tests cover the mode choice, accessible
    // text and child order, how a mono layout fixes the stereo selector, extreme editor sizes, and
    // two editors sharing one art store.
    std::string str (IRect r) { return r.toString().toStdString(); }

    // One mode's expected geometry at one editor size, in whole pixels except the cap
    // half-heights.
    struct FaceBounds
    {
        int width, height;
        std::array<IRect, 6> faders;
        // Each is 0.35 of its cap picture's height in the layout: cap0 is 32.3 high, and 32.3 ×
        // 0.35 = 11.305, doubled to 22.61 at 2x.
        std::array<float, 6> capHalfHeights;
        IRect selector;
        std::array<IRect, 3> words; // selector coordinates
        IRect knob;                 // selector coordinates
        IRect onSwitch;
        IRect eject;
    };

    // The face at 1x and 2x, from the product's layout numbers.
    const std::array<FaceBounds, 2> faceCases { {
        { 520, 416,
          { { { 103, 183, 23, 106 }, { 147, 182, 24, 108 }, { 195, 183, 22, 106 },
              { 243, 183, 22, 106 }, { 291, 183, 23, 106 }, { 340, 183, 23, 106 } } },
          { 11.305f, 11.55f, 11.83f, 11.165f, 11.165f, 11.69f },
          { 404, 150, 101, 115 },
          { { { 0, 15, 27, 19 }, { 38, -1, 24, 17 }, { 75, 15, 28, 19 } } },
          { 7, 28, 84, 84 },
          { 436, 278, 31, 48 },
          { 443, 377, 50, 25 } },
        { 1040, 832,
          { { { 205, 377, 46, 192 }, { 295, 377, 48, 192 }, { 389, 377, 45, 192 },
              { 486, 377, 45, 192 }, { 582, 377, 46, 192 }, { 680, 377, 47, 192 } } },
          { 22.61f, 23.1f, 23.66f, 22.33f, 22.33f, 23.38f },
          { 809, 300, 202, 230 },
          { { { 2, 32, 48, 31 }, { 78, 1, 42, 28 }, { 152, 32, 49, 31 } } },
          { 14, 55, 169, 169 },
          { 873, 556, 62, 97 },
          { 886, 754, 101, 50 } },
    } };

    // The knob's and words' input areas as the selector placed them.
    IRect knobArea (Probe& e) { return e.stereoSelector.knob.getBounds(); }

    // Checks every face control against one case; the label names the size in each failure
    // message.
    void expectFaceBounds (Probe& editor, const FaceBounds& c, const std::string& label)
    {
        for (size_t i = 0; i < 6; ++i)
        {
            // Rounding happens at each scale, so 2x is not simply 1x doubled: travel0's x of 102.6
            // rounds to 103 at 1x, but 205.2 rounds to 205 at 2x.
            EXPECT_EQ (editor.faders[i]->getBounds(), c.faders[i]) << label << " fader " << i << ": " << str (editor.faders[i]->getBounds());
            EXPECT_NEAR (editor.faders[i]->capHalfHeight, c.capHalfHeights[i], 1.0e-4f) << label << " cap half-height " << i;
            EXPECT_TRUE (editor.faders[i]->faceMode) << label << " fader " << i;
        }

        EXPECT_EQ (editor.stereoSelector.getBounds(), c.selector) << label << ": " << str (editor.stereoSelector.getBounds());
        // Knob bounds are in selector coordinates: knob x 411.3 - selector 404.3 = 7, and y 177.7
        // - 150.2 = 27.5, which becomes 28.
        EXPECT_EQ (knobArea (editor), c.knob) << label << ": " << str (knobArea (editor));

        // Word bounds come back as float rectangles and are rounded with toNearestInt before the
        // integer compare.
        for (int w = 0; w < 3; ++w)
            EXPECT_EQ (editor.stereoSelector.labelBounds (w).toNearestInt(), c.words[(size_t) w])
                << label << " word " << w << ": " << editor.stereoSelector.labelBounds (w).toString();

        EXPECT_EQ (editor.onSwitch.getBounds(), c.onSwitch) << label << ": " << str (editor.onSwitch.getBounds());
        // Eject follows ejectButton [442.9, 376.8, 50.4, 25.2], rounded to 443, 377, 50, 25.
        EXPECT_EQ (editor.eject.getBounds(), c.eject) << label << ": " << str (editor.eject.getBounds());
        EXPECT_TRUE (editor.eject.isVisible()) << label;
        EXPECT_TRUE (editor.onSwitch.faceMode) << label;

        // Face mode must leave every caption area empty; non-empty captions belong to the column
        // layout.
        for (const auto& area : editor.captionAreas)
            EXPECT_TRUE (area.isEmpty()) << label << ": captions are for the column layout only";
    }
}

//==============================================================================
TEST (FaceLayout, ProductArtPlacesEveryControlOnThePicture)
{
    VelmoraProcessor processor;
    Probe editor (processor);

    ASSERT_TRUE (editor.hasFace()) << "the product's own pictures select the face";

    for (const auto& c : faceCases)
    {
        // Each case's size is the 520 by 416 design at 1x or 2x.
        editor.setSize (c.width, c.height);
        expectFaceBounds (editor, c, std::to_string (c.width) + "x" + std::to_string (c.height));
    }

    // The animation runs at 60 Hz for the face's whole life.
    EXPECT_TRUE (editor.animator.isTimerRunning());
    // Integer division: 1000 / 60 = 16 ms.
    EXPECT_EQ (editor.animator.getTimerInterval(), 1000 / 60);
    // The last case leaves the editor at 2x.
    EXPECT_EQ (editor.getWidth(), 1040);
}

TEST (FaceLayout, BuiltInRectanglesMatchTheLayoutDocument)
{
    // A document with no face keys falls back on every built-in rectangle, and
    // the face must not move by a pixel, at any size.
    VelmoraProcessor processor;
    // Both probes share one processor; only their art documents differ.
    Probe keyed (processor, source (Fixture::solid));
    Probe keyless (processor, source (Fixture::keyless));

    ASSERT_TRUE (keyed.hasFace());
    ASSERT_TRUE (keyless.hasFace());
    // One missing key confirms that the keyless document really lacks the entries the built-ins
    // replace.
    ASSERT_FALSE (keyless.skin.manifest.hasRect ("travel3")) << "the fixture document really lacks the keys";

    for (const auto& c : faceCases)
    {
        keyless.setSize (c.width, c.height);
        expectFaceBounds (keyless, c, "keyless " + std::to_string (c.width));
    }

    // The 1x, 1.5x, 2x and 3x design sizes, plus one wide and one tall size that break the 5:4
    // aspect.
    const std::vector<std::pair<int, int>> sizes { { 520, 416 }, { 780, 624 }, { 1040, 832 }, { 1560, 1248 }, { 1000, 500 }, { 600, 1200 } };

    for (const auto& [w, h] : sizes)
    {
        keyed.setSize (w, h);
        keyless.setSize (w, h);
        const auto label = std::to_string (w) + "x" + std::to_string (h);

        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_EQ (keyless.faders[i]->getBounds(), keyed.faders[i]->getBounds()) << label << " fader " << i;
            EXPECT_EQ (keyless.faders[i]->capHalfHeight, keyed.faders[i]->capHalfHeight) << label << " cap " << i;
        }

        EXPECT_EQ (keyless.stereoSelector.getBounds(), keyed.stereoSelector.getBounds()) << label;
        EXPECT_EQ (knobArea (keyless), knobArea (keyed)) << label;

        for (int w2 = 0; w2 < 3; ++w2)
            EXPECT_EQ (keyless.stereoSelector.labelBounds (w2), keyed.stereoSelector.labelBounds (w2)) << label << " word " << w2;

        EXPECT_EQ (keyless.onSwitch.getBounds(), keyed.onSwitch.getBounds()) << label;
        EXPECT_EQ (keyless.eject.getBounds(), keyed.eject.getBounds()) << label;
        EXPECT_EQ (keyless.pointerTarget(), keyed.pointerTarget()) << label;

        // Every layer painted from the fallbacks lands where the document puts it.
        keyed.pointerInit = keyless.pointerInit = false;
        // Full renders compared pixel by pixel; any layer placed from a different rectangle would
        // give a non-zero count.
        const auto a = render (keyed), b = render (keyless);
        int differing = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0) << label << ": pixels that differ between the document and the built-in rectangles";
    }

    // The curve's window falls back too.
    EXPECT_EQ (pointsOf (keyless.curve), pointsOf (keyed.curve));
}

//==============================================================================
TEST (VectorLayout, ColumnsInThePlainContentArea)
{
    VelmoraProcessor processor;
    Probe editor (processor, mirl::ArtSource {});

    ASSERT_FALSE (editor.hasFace());
    // A margin of 12 pixels on the sides and bottom and 42 on top: 520 - 24 = 496 wide, 416 - 42 -
    // 12 = 362 high.
    ASSERT_EQ (editor.getContentArea(), IRect (12, 42, 496, 362));

    // The ON switch keeps its 104 by 30 and is centred in the column: 368 + (140 - 104) / 2 = 386.
    EXPECT_EQ (editor.onSwitch.getBounds(), IRect (386, 325, 104, 30)) << str (editor.onSwitch.getBounds());
    // The selector column is 140 wide and ends at the content's right edge: 368 + 140 = 508 = 12 +
    // 496.
    EXPECT_EQ (editor.stereoSelector.getBounds(), IRect (368, 42, 140, 170)) << str (editor.stereoSelector.getBounds());

    // Six columns, each 58 wide, from the content's left edge, ending at 12 + 6 × 58 = 360, which
    // is 8 pixels short of the selector.
    const std::array<int, 6> xs { 12, 70, 128, 186, 244, 302 };

    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (editor.faders[i]->getBounds(), IRect (xs[i], 48, 58, 310)) << "fader " << i << ": " << str (editor.faders[i]->getBounds());
        // Captions sit under the faders and reach the content's bottom: 364 + 40 = 404 = 42 + 362.
        EXPECT_EQ (editor.captionAreas[i], IRect (xs[i], 364, 58, 40)) << "caption " << i << ": " << str (editor.captionAreas[i]);
        EXPECT_FALSE (editor.faders[i]->faceMode);
    }

    EXPECT_FALSE (editor.onSwitch.faceMode);
    EXPECT_FALSE (editor.eject.isVisible());
    // In the column layout eject is both hidden and given empty bounds.
    EXPECT_TRUE (editor.eject.getBounds().isEmpty());
    EXPECT_FALSE (editor.animator.isTimerRunning()) << "no animation without the face";
    EXPECT_TRUE (editor.curve.isEmpty());
}

TEST (VectorLayout, ContentNarrowerThanTheColumn)
{
    VelmoraProcessor processor;
    Probe editor (processor, mirl::ArtSource {});

    struct Case
    {
        IRect content;
        IRect onSwitch, selector;
    };

    // The column takes the whole width; the ON switch keeps its size and overhangs.
    const std::array<Case, 3> cases { {
        { { 12, 42, 100, 362 }, { 10, 325, 104, 30 }, { 12, 42, 100, 170 } },
        { { 12, 42, 0, 362 }, { -40, 325, 104, 30 }, { 12, 42, 0, 170 } },
        { { 12, 42, 139, 60 }, { 29, 35, 104, 30 }, { 12, 42, 139, 0 } },
    } };

    for (const auto& c : cases)
    {
        // layoutContent is called directly with a chosen area, without setSize. The switch centres
        // with integer halving: width 100 gives 12 + (100 - 104) / 2 = 10, width 0 gives -40, and
        // width 139 gives 12 + 35 / 2 = 29.
        editor.layoutContent (c.content);
        const auto label = str (c.content);

        EXPECT_EQ (editor.onSwitch.getBounds(), c.onSwitch) << label << ": " << str (editor.onSwitch.getBounds());
        // With only 60 pixels of height, the selector collapses to 0 high while the ON switch
        // keeps its 30.
        EXPECT_EQ (editor.stereoSelector.getBounds(), c.selector) << label << ": " << str (editor.stereoSelector.getBounds());

        for (size_t i = 0; i < 6; ++i)
        {
            // Once the column takes the whole width, every fader and caption gets zero width, but
            // never a negative height.
            EXPECT_EQ (editor.faders[i]->getWidth(), 0) << label << " fader " << i;
            EXPECT_GE (editor.faders[i]->getHeight(), 0) << label << " fader " << i;
            EXPECT_EQ (editor.captionAreas[i].getWidth(), 0) << label << " caption " << i;
        }
    }
}

//==============================================================================
TEST (Modes, FaceNeedsBothPanelAndCap0)
{
    // A fixture and whether it must produce the face.
    struct Case
    {
        const char* label;
        Fixture fixture;
        bool face;
    };

    const std::array<Case, 4> cases { {
        { "panel without cap0", Fixture::panelOnly, false },
        { "cap0 without panel", Fixture::cap0Only, false },
        { "every picture", Fixture::solid, true },
        // Bytes decide, not decoding: the mode is chosen before any paint.
        { "pictures that do not decode", Fixture::undecodable, true },
    } };

    for (const auto& c : cases)
    {
        VelmoraProcessor processor;
        Probe editor (processor, source (c.fixture));
        editor.holdAnimation();

        // Every mode-dependent feature follows the one choice: eject shown and sized, a curve
        // built, and captions empty only with the face.
        EXPECT_EQ (editor.hasFace(), c.face) << c.label;
        EXPECT_EQ (editor.eject.isVisible(), c.face) << c.label;
        EXPECT_EQ (editor.eject.getBounds().isEmpty(), ! c.face) << c.label;
        EXPECT_EQ (editor.curve.isEmpty(), ! c.face) << c.label;
        EXPECT_EQ (editor.captionAreas[0].isEmpty(), c.face) << c.label;

        if (c.fixture == Fixture::undecodable)
        {
            // Nothing decodes, nothing is reported, and the next paint tries again.
            render (editor);
            // Rendering twice checks that repeated failed decodes still leave an editor that
            // paints.
            const auto second = render (editor);
            // The panel's decode is still invalid after both paints.
            EXPECT_EQ (editor.skin.art ("panel")->decode (1).isValid(), false) << c.label;
            // (200, 146) lies on the window's centre line (146.15 in the curve tests), so a pixel
            // away from the given colour shows the curve was painted there.
            EXPECT_GT (distance (pixelAt (second, { 200.0f, 146.0f }), juce::Colour (0xFF1F1D1B)), 0)
                << c.label << ": the curve is drawn without any picture";
        }
    }

    {
        VelmoraProcessor processor;
        // Without cap0 the editor takes the column layout even though the panel picture exists.
        Probe editor (processor, source (Fixture::panelOnly));
        EXPECT_FALSE (editor.animator.isTimerRunning()) << "no animator without cap0";

        // A fader change repaints that fader only and builds no curve.
        RepaintRecorder tap (editor);
        // Box is fader index 2 in the id order, so every recorded repaint area must be that
        // fader's bounds.
        setParameter (processor, "box", 2.0f);
        EXPECT_TRUE (editor.curve.isEmpty());
        ASSERT_FALSE (tap.areas().empty());
        for (const auto& r : tap.areas())
            EXPECT_EQ (r, editor.faders[2]->getBounds()) << str (r);
    }
}

TEST (Modes, FaderTextAndEjectWords)
{
    VelmoraProcessor processor;
    Probe editor (processor);

    const std::array<const char*, 6> titles { "Weight", "Body", "Box", "Voice", "Bite", "Air" };

    for (size_t i = 0; i < 6; ++i)
    {
        // Titles follow the id order with a capital letter, and each description starts with its
        // title and a colon.
        EXPECT_EQ (editor.faders[i]->getTitle(), juce::String (titles[i]));
        EXPECT_TRUE (editor.faders[i]->getDescription().startsWith (juce::String (titles[i]) + ": ")) << i;
    }

    EXPECT_EQ (editor.faders[3]->getDescription(),
               juce::String ("Voice: a wide bell where voices and guitars live. The hardest fader to use, and the most useful."));
    EXPECT_EQ (editor.eject.getName(), juce::String ("Eject"));
    EXPECT_EQ (editor.eject.getTitle(), juce::String ("Eject"));
    EXPECT_EQ (editor.eject.getDescription(), juce::String ("Tries to open the CD tray."));
    EXPECT_EQ (editor.eject.getHelpText(), juce::String ("Eject. The tray has not opened in years."));

    // Later children lie above earlier ones.
    const auto index = [&] (juce::Component& c) { return editor.getIndexOfChildComponent (&c); };
    // JUCE paints later children on top, so these indices fix the stacking: faders under the
    // selector, the selector under the ON switch, and the ON switch under eject.
    EXPECT_LT (index (*editor.faders[5]), index (editor.stereoSelector));
    EXPECT_LT (index (editor.stereoSelector), index (editor.onSwitch));
    EXPECT_LT (index (editor.onSwitch), index (editor.eject));
}

TEST (Modes, MonoTrackDisablesTheSelectorForTheEditorsLife)
{
    VelmoraProcessor processor;
    // The layout must be accepted as mono in and out, or the checks that follow prove nothing.
    ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));

    auto editor = std::make_unique<Probe> (processor);
    EXPECT_FALSE (editor->stereoSelector.stereo);
    EXPECT_FALSE (editor->stereoSelector.isEnabled());

    // A later stereo layout shows at the next opening, not before.
    ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::stereo() }, { juce::AudioChannelSet::stereo() } }));
    // Resizing does not pick up the new layout either.
    editor->setSize (600, 500);
    EXPECT_FALSE (editor->stereoSelector.stereo);

    // Only a freshly built editor reads the stereo layout.
    editor = std::make_unique<Probe> (processor);
    EXPECT_TRUE (editor->stereoSelector.stereo);
}

//==============================================================================
TEST (Sizes, LimitsAndBeyondAreAbsorbed)
{
    VelmoraProcessor processor;

    for (const auto fixture : { Fixture::solid, Fixture::panelOnly })
    {
        // The face and the column layout go through the same sizes; each editor opens at 520 by
        // 416 and is resizable.
        Probe editor (processor, source (fixture));
        editor.holdAnimation();

        EXPECT_EQ (editor.getWidth(), 520);
        EXPECT_EQ (editor.getHeight(), 416);
        EXPECT_TRUE (editor.isResizable());

        // Sizes far past any limit, zero and one pixel, a thin sliver, and finally back to the
        // default.
        const std::vector<std::pair<int, int>> sizes { { 6000, 6000 }, { 6000, 416 }, { 520, 6000 }, { 0, 0 }, { 1, 1 }, { 3, 900 }, { 520, 416 } };

        for (const auto& [w, h] : sizes)
        {
            editor.setSize (w, h);
            const auto label = std::to_string (w) + "x" + std::to_string (h);

            for (auto& f : editor.faders)
            {
                EXPECT_GE (f->getWidth(), 0) << label;
                EXPECT_GE (f->getHeight(), 0) << label;

                // Containment is required only at the default size or larger; below it, controls
                // may overhang but must keep non-negative sizes.
                if (w >= 520 && h >= 416)
                {
                    EXPECT_TRUE (editor.getLocalBounds().contains (f->getBounds())) << label << ": " << str (f->getBounds());
                }
            }

            // Painting, ticking and rebuilding at every size: nothing throws or crashes.
            editor.tick();

            // Rendering is skipped above 6000 × 416 = 2,496,000 pixels: 6000 by 6000 and 520 by
            // 6000 (3,120,000) are only laid out and ticked, while 6000 by 416 is rendered.
            if (w * h <= 6000 * 416)
                render (editor);
        }
    }
}
}

namespace facetest
{
TEST (Modes, TwoEditorsShareOneArtStore)
{
    VelmoraProcessor a, b;
    // The first editor is held by a unique_ptr so that it can be destroyed midway while the second
    // stays open.
    auto first = std::make_unique<Probe> (a);
    Probe second (b);
    first->holdAnimation();
    second.holdAnimation();

    // One store: the same pictures, decoded once for both.
    ASSERT_NE (first->skin.images, nullptr);
    // Pointer equality: both skins refer to one image store, not to equal copies.
    EXPECT_EQ (first->skin.images, second.skin.images);
    EXPECT_EQ (first->skin.panel, second.skin.panel);

    const auto faceFirst = render (*first);
    const auto faceSecond = render (second);
    // After one render the panel decodes, unlike with the undecodable fixture.
    EXPECT_TRUE (second.skin.panel->decode (1).isValid());
    // Equal getPixelData handles mean both skins hold the same decoded cap3 image.
    EXPECT_EQ (first->skin.art ("cap3")->decode (1).getPixelData(), second.skin.art ("cap3")->decode (1).getPixelData());

    // Closing the first leaves the second's pictures intact.
    first.reset();
    // After the first editor is gone, the second's render must match its earlier one exactly.
    const auto again = render (second);
    int differing = 0;

    for (int y = 0; y < again.getHeight(); ++y)
        for (int x = 0; x < again.getWidth(); ++x)
            differing += again.getPixelAt (x, y) != faceSecond.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differing, 0);
    // The two editors' first renders also agree at (300, 200).
    EXPECT_EQ (faceFirst.getPixelAt (300, 200), faceSecond.getPixelAt (300, 200));
}
}

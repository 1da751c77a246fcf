// mirl::ArtStore, mirl::Skin and mirl::ArtStoreCache over resource tables of
// the test's own: identifiers split into base, density and extension, the kit's
// document always below the product's, nothing decoded while building, and one
// store shared by every holder of the cache; and the store of the product's table.

#include "KitTestSupport.h"

#include <MirlArt.h>

#include <gtest/gtest.h>

#include <iterator>

using namespace kittest;

TEST (SplitResourceName, RecoversBaseDensityAndExtension)
{
    struct Case
    {
        const char* identifier;
        bool accepted;
        const char* base;
        int density;
        const char* extension;
    };

    // Each accepted name is split at its last underscore into stem and extension; a trailing 1x,
    // 2x or 3x on the stem becomes the density, otherwise the density is 1. For example,
    // "cap02x_png" gives stem "cap02x", which gives base "cap0" and density 2. "logo4x", "logo0x"
    // and "cap02X" keep their whole stem as the base, and so do "2x" and "3x", which would
    // otherwise leave an empty base. The extension comes back in lower case ("Panel1x_Png" gives
    // "png"). A name with nothing before its last underscore, or with no underscore at all, is
    // rejected.
    const Case cases[] = {
        { "cap02x_png", true, "cap0", 2, "png" },
        { "ejectButton3x_png", true, "ejectButton", 3, "png" },
        { "panel_2x_png", true, "panel", 2, "png" },
        { "art_json", true, "art", 1, "json" },
        { "logo4x_png", true, "logo4x", 1, "png" },
        { "logo0x_png", true, "logo0x", 1, "png" },
        { "2x_png", true, "2x", 1, "png" },
        { "cap02X_PNG", true, "cap02X", 1, "png" },
        { "Panel1x_Png", true, "Panel", 1, "png" },
        { "a_b_c", true, "a_b", 1, "c" },
        { "reel_", true, "reel", 1, "" },
        { "_2x_png", false, "", 0, "" },
        { "_png", false, "", 0, "" },
        { "readme", false, "", 0, "" },
        { "", false, "", 0, "" },
        { "3x_png", true, "3x", 1, "png" },
        { "a3x_png", true, "a", 3, "png" },
    };

    for (const auto& c : cases)
    {
        // Sentinel values let a rejected name be checked for leaving every output untouched, not
        // just for returning false.
        juce::String base = "untouched", extension = "untouched";
        int density = -7;
        const bool accepted = mirl::splitResourceName (c.identifier, base, density, extension);
        EXPECT_EQ (accepted, c.accepted) << c.identifier;

        if (c.accepted)
        {
            EXPECT_EQ (base, c.base) << c.identifier;
            EXPECT_EQ (density, c.density) << c.identifier;
            EXPECT_EQ (extension, c.extension) << c.identifier;
        }
        else
        {
            EXPECT_EQ (base, "untouched") << "outputs left alone for " << c.identifier;
            EXPECT_EQ (density, -7) << c.identifier;
            EXPECT_EQ (extension, "untouched") << c.identifier;
        }
    }
}

namespace
{
// The kit's document gives two frame counts and the glyph order; the product's document overrides
// the button count with 5 and adds the design size and a layout.
const std::string commonJson = R"({"frames":{"toggle":2,"button":2},"glyphs":{"order":"0123"}})";
const std::string artJson = R"({"design":{"width":520,"height":416},"frames":{"button":5},"layout":{"logo":[1,2,3,4]}})";

using testsupport::textBytes;

// A table whose one panel picture is red, in a block large enough to be
// overwritten in place with a blue one: what a store decoded shows which
// bytes it read, and when.
struct RecolourablePanel
{
    // The slot is sized to the larger of the two encodings, so the blue picture later fits into
    // the same block that the table already points at.
    RecolourablePanel()
    {
        juce::MemoryBlock slot (juce::jmax (redBytes.getSize(), blueBytes.getSize()));
        overwrite (slot, redBytes);
        table.add ("panel1x_png", slot);
    }

    // Rewrites the registered block in place; a store that decodes later reads blue, and one that
    // has already decoded keeps red.
    void turnBlue() { overwrite (table.bytes ("panel1x_png"), blueBytes); }

    const juce::MemoryBlock redBytes = pngBytes (solid (4, 2, red));
    const juce::MemoryBlock blueBytes = pngBytes (solid (4, 2, blue));
    ArtTable table;
};
}

// The names "charset_json", "Common_json" and "common_txt" carry the odd button counts 99, 98 and
// 97. Any of those values showing up would mean a document was picked up by a name other than
// exactly "common_json" or "art_json".
TEST (ArtStore, LayersTheKitDocumentBelowTheProductsWhateverTheOrder)
{
    ArtTable table;
    table.add ("art_json", textBytes (artJson))
        .add ("charset_json", textBytes (R"({"frames":{"button":99}})"))
        .add ("Common_json", textBytes (R"({"frames":{"button":98}})"))
        .add ("common_json", textBytes (commonJson))
        .add ("common_txt", textBytes (R"({"frames":{"button":97}})"));

    const mirl::ArtStore store (table.source());
    ASSERT_EQ (store.manifest.layers.size(), 2u) << "only \"common\" and \"art\" documents are read";
    // The second argument is the value returned when no layer names the entry; here 1 is never
    // used, because both layers define "button".
    EXPECT_EQ (store.manifest.frames ("button", 1), 5) << "art.json is the top layer although listed first";
    EXPECT_EQ (store.manifest.frames ("toggle", 1), 2) << "common.json below it";
    EXPECT_EQ (store.manifest.glyphOrder (""), "0123");
    // Only JSON resources are listed, so no picture is collected.
    EXPECT_TRUE (store.images.empty());
}

TEST (ArtStore, CollectsPicturesByBaseNameAndDensity)
{
    ArtTable table;
    // "dial" gets densities 1, 2 (from the underscore form) and 3. "knob2x_PNG" splits into the
    // same base and density as "knob2x_png" because the extension is lower-cased, so the later
    // entry replaces the earlier one.
    table.add ("dial1x_png", pngBytes (solid (4, 2, red)))
        .add ("dial3x_png", pngBytes (solid (12, 6, red)))
        .add ("dial_2x_png", pngBytes (solid (8, 4, red)))
        .add ("knob2x_png", pngBytes (solid (8, 4, blue)))
        .add ("knob2x_PNG", pngBytes (solid (8, 4, green))) // same base and density: the later one wins
        .add ("panel1x_png", pngBytes (solid (4, 2, red)))
        .add ("empty1x_png", juce::MemoryBlock()) // no bytes: skipped
        .listOnly ("ghost1x_png")                 // the lookup gives null: skipped
        .add ("notes_txt", textBytes ("text"))
        .add ("readme", textBytes ("text"));

    const mirl::ArtStore store (table.source());
    EXPECT_EQ (store.images.size(), 3u) << "dial, knob and panel";
    EXPECT_EQ (store.images.count ("empty"), 0u) << "a resource without bytes creates no picture";
    EXPECT_EQ (store.images.count ("ghost"), 0u);

    const auto* dial = store.find ("dial");
    ASSERT_NE (dial, nullptr);
    // best is the highest density collected for the picture, here 3 from "dial3x_png".
    EXPECT_EQ (dial->best, 3);
    // A scale of 2 selects the density-2 picture, which is 8 pixels wide, and not the 4-wide 1x
    // one or the 12-wide 3x one.
    EXPECT_EQ (dial->forScale (2.0f).getWidth(), 8) << "the underscore form gives density 2";

    const auto* knob = store.find ("knob");
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->forScale (2.0f).getPixelAt (0, 0), green);

    EXPECT_EQ (store.find ("Dial"), nullptr) << "names are compared exactly";
    EXPECT_EQ (store.find ("nothing"), nullptr);

    // Roles are filled from pictures whose base name matches the role. Only "knob" and "panel"
    // exist here, so every other role stays null, while "dial" is reachable only through art().
    const auto skin = store.makeSkin();
    EXPECT_EQ (skin.knob, knob);
    EXPECT_EQ (skin.panel, store.find ("panel"));
    EXPECT_EQ (skin.toggle, nullptr);
    EXPECT_EQ (skin.button, nullptr);
    EXPECT_EQ (skin.lamp, nullptr);
    EXPECT_EQ (skin.bezel, nullptr);
    EXPECT_EQ (skin.glyphs, nullptr);
    EXPECT_EQ (skin.lettering, nullptr);
    EXPECT_EQ (skin.selector, nullptr);
    EXPECT_EQ (skin.images, &store.images);
    EXPECT_EQ (skin.art ("dial"), dial);
    EXPECT_EQ (skin.art ("none"), nullptr);
    EXPECT_FLOAT_EQ (skin.scale, 1.0f);
}

TEST (ArtStore, SourcesWithoutArtGiveAnEmptyStore)
{
    ArtTable table;
    table.add ("panel1x_png", pngBytes (solid (4, 2, red)));
    auto full = table.source();

    // Each entry lacks one thing a store needs: the whole source is empty, the identifier list is
    // null, the count is zero or negative, or the lookup function is null.
    const mirl::ArtSource withoutArt[] = {
        {},
        { nullptr, full.count, full.getNamedResource },
        { full.names, 0, full.getNamedResource },
        { full.names, -1, full.getNamedResource },
        { full.names, full.count, nullptr },
    };

    for (const auto& source : withoutArt)
    {
        const mirl::ArtStore store (source);
        EXPECT_TRUE (store.images.empty());
        EXPECT_TRUE (store.manifest.layers.empty());

        const auto skin = store.makeSkin();
        EXPECT_EQ (skin.panel, nullptr);
        EXPECT_EQ (skin.images, &store.images);
        EXPECT_EQ (skin.art ("panel"), nullptr);
        // With no document, frames() falls back to the value passed in, here 2.
        EXPECT_EQ (skin.manifest.frames ("button", 2), 2);
    }

    // A null entry in the identifier list is skipped, not read.
    const char* names[] = { nullptr, "panel1x_png" };
    const mirl::ArtStore store ({ names, 2, full.getNamedResource });
    EXPECT_NE (store.find ("panel"), nullptr);

    EXPECT_EQ (mirl::Skin().art ("panel"), nullptr) << "a skin without a store";
}

TEST (ArtStore, DecodesNothingWhileBuilding)
{
    RecolourablePanel art;
    // Building only records where the bytes are; decoding waits for the first forScale.
    const mirl::ArtStore store (art.table.source());

    // Had building decoded the picture, red would be cached now.
    art.turnBlue();
    const auto* panel = store.find ("panel");
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->forScale (1.0f).getPixelAt (0, 0), blue);
}

TEST (ArtStoreCache, SharesOneStorePerTableWhileHeldAndRebuildsAfterwards)
{
    RecolourablePanel art;
    const auto source = art.table.source();

    {
        juce::SharedResourcePointer<mirl::ArtStoreCache> first;
        juce::SharedResourcePointer<mirl::ArtStoreCache> second;
        // A SharedResourcePointer creates one ArtStoreCache while any holder exists, so both
        // pointers reach the same object.
        EXPECT_EQ (&first.get(), &second.get()) << "one cache while held";

        auto& store = first->forSource (source);
        EXPECT_EQ (&second->forSource (source), &store) << "one store per table";

        const int lookupsAfterBuild = art.table.lookups();
        // This source differs from the first one only by its null lookup, yet it gets the already
        // built store back, and the lookup counter shows that no resource was read again.
        EXPECT_EQ (&second->forSource ({ source.names, source.count, nullptr }), &store)
            << "keyed by the identifier list's address alone";
        EXPECT_EQ (art.table.lookups(), lookupsAfterBuild) << "a cached store reads nothing again";

        auto& artless = first->forSource ({});
        EXPECT_NE (&artless, &store);
        // A null identifier list with count 3 maps to the same store as the empty source, because
        // the key is the list's address and both addresses are null.
        EXPECT_EQ (&second->forSource ({ nullptr, 3, source.getNamedResource }), &artless)
            << "every source without a list shares the store of the null address";
        EXPECT_TRUE (artless.images.empty());

        // Both holders see one decoded bitmap.
        const auto* panel = store.find ("panel");
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->forScale (1.0f).getPixelAt (0, 0), red);
        // The bitmap has already been decoded as red. Turning the bytes blue afterwards must not
        // change what the second holder sees, which shows the decoded bitmap is shared and kept.
        art.turnBlue();
        EXPECT_EQ (second->forSource (source).find ("panel")->forScale (1.0f).getPixelAt (0, 0), red);
    }

    // Both holders gone: the cache, its stores and bitmaps went with them, so
    // the next holder builds and decodes afresh (and sees the new bytes).
    juce::SharedResourcePointer<mirl::ArtStoreCache> third;
    // A fresh cache builds a new store, and its first decode reads the now blue bytes.
    const auto* panel = third->forSource (source).find ("panel");
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->forScale (1.0f).getPixelAt (0, 0), blue);
}

TEST (Skin, PixelScaleIsTheSurfaceScaleTimesTheUiScale)
{
    struct Case
    {
        float surfaceScale, uiScale, expected;
    };

    // Each row is surface scale, UI scale and expected product; for example, a surface scale of 2
    // with a UI scale of 1.5 gives 3.
    const Case cases[] = { { 1.0f, 1.0f, 1.0f }, { 1.0f, 2.0f, 2.0f }, { 2.0f, 1.5f, 3.0f }, { 1.5f, 1.0f, 1.5f } };

    for (const auto& c : cases)
    {
        mirl::Skin skin;
        skin.scale = c.uiScale;
        // render() applies the surface scale as a transform on the context, and pixelScale reads
        // it back from there.
        render (4, 4, c.surfaceScale, [&] (juce::Graphics& g)
        {
            EXPECT_FLOAT_EQ (skin.pixelScale (g), c.expected) << "surface " << c.surfaceScale << ", editor " << c.uiScale;
        });
    }
}

TEST (ArtStore, FromTheProductTable)
{
    // The product's table, generated into MirlArt.
    const mirl::ArtSource source { MirlArt::namedResourceList, MirlArt::namedResourceListSize, &MirlArt::getNamedResource };
    const mirl::ArtStore store (source);

    const char* const pictures[] = { "cap0", "cap1", "cap2", "cap3", "cap4", "cap5", "cdTray", "ejectButton", "lampLit",
                                     "logo", "onButton", "panel", "pointer", "reelLeft", "reelRight" };
    // There are fifteen base names, each present at 1x, 2x and 3x, so each picture's best density
    // is 3.
    ASSERT_EQ (store.images.size(), std::size (pictures));

    for (const char* name : pictures)
    {
        const auto* picture = store.find (name);
        ASSERT_NE (picture, nullptr) << name;
        EXPECT_EQ (picture->best, 3) << name;

        // Every density decodes, each about d times the 1x size.
        const auto& one = picture->decode (1);
        ASSERT_TRUE (one.isValid()) << name;

        for (const int d : { 2, 3 })
        {
            const auto& image = picture->decode (d);
            ASSERT_TRUE (image.isValid()) << name << " at " << d << "x";
            // A tolerance of d pixels allows for each density's source file being rounded on its
            // own, and not being an exact multiple of the 1x size.
            EXPECT_NEAR (image.getWidth(), d * one.getWidth(), d) << name << " at " << d << "x";
            EXPECT_NEAR (image.getHeight(), d * one.getHeight(), d) << name << " at " << d << "x";
        }
    }

    // "common.json" below "art.json".
    ASSERT_EQ (store.manifest.layers.size(), 2u);
    EXPECT_TRUE (store.manifest.layers[0].hasProperty ("glyphs")) << "the kit's document at the bottom";
    EXPECT_TRUE (store.manifest.layers[1].hasProperty ("layout")) << "the product's on top";
    EXPECT_EQ (store.manifest.designSize ({}), juce::Point<int> (520, 416));
    EXPECT_TRUE (store.manifest.hasRect ("content"));
    EXPECT_TRUE (store.manifest.hasRect ("logo"));
    EXPECT_TRUE (store.manifest.hasRect ("cap0"));
    // "toggle" and "button" come from the documents, so the fallback of 0 is unused; "knob" is in
    // neither document, so the fallback of 7 comes back.
    EXPECT_EQ (store.manifest.frames ("toggle", 0), 2);
    EXPECT_EQ (store.manifest.frames ("button", 0), 2);
    EXPECT_EQ (store.manifest.frames ("knob", 7), 7);
    EXPECT_EQ (store.manifest.glyphOrder ({}), "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The knob travel spans ±150 degrees, converted to radians by π/180.
    EXPECT_FLOAT_EQ (store.manifest.knobAngles ({}).getStart(), -150.0f * 0.017453292f);
    EXPECT_FLOAT_EQ (store.manifest.knobAngles ({}).getEnd(), 150.0f * 0.017453292f);

    const auto skin = store.makeSkin();
    EXPECT_EQ (skin.panel, store.find ("panel"));

    // No product picture is named after a role other than "panel", so every other role is null.
    for (const auto* role : { skin.knob, skin.toggle, skin.button, skin.lamp, skin.bezel, skin.glyphs, skin.lettering, skin.selector })
        EXPECT_EQ (role, nullptr) << "only the panel among the roles";

    EXPECT_EQ (skin.art ("reelLeft"), store.find ("reelLeft"));

    // The face picture at 1x is the design size.
    EXPECT_EQ (skin.panel->forScale (1.0f).getBounds(), juce::Rectangle<int> (0, 0, 520, 416));
    EXPECT_EQ (skin.panel->designSize(), juce::Point<int> (520, 416));
}

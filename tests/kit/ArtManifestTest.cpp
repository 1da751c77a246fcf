// mirl::ArtManifest: layers of real JSON documents, newest on top, with null
// and non-objects falling through, and every accessor's default.

#include "mirl/ArtManifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Adds the documents in order, so each one is layered above the one before. The explicit size
// means only those bytes are read.
mirl::ArtManifest manifestOf (const std::vector<std::string>& documents)
{
    mirl::ArtManifest manifest;

    for (const auto& text : documents)
        manifest.addLayer (text.data(), static_cast<int> (text.size()));

    return manifest;
}

// A rectangle that no document gives, so a result equal to it can only be the default.
const juce::Rectangle<float> fallback { 1, 2, 3, 4 };

// The two documents share no top-level key, so each answer below shows which layer it came from.
const std::string kitDefaults = R"({
    "_comment": [ "kit defaults" ],
    "frames": { "toggle": 2, "button": 2, "lamp": 3, "selector": 3 },
    "glyphs": { "order": "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ" },
    "knob": { "startDegrees": -150, "endDegrees": 150 }
})";

const std::string productDocument = R"({
    "_comment": [ "product" ],
    "design": { "width": 520, "height": 416 },
    "layout": { "cap0": [ 12.5, 40, 30, 32 ], "logo": [ 460, 10, 44, 44 ] }
})";
}

TEST (ArtManifest, UpperLayersWinAndMissingOrNullValuesFallThrough)
{
    const auto manifest = manifestOf ({ kitDefaults, productDocument });
    ASSERT_EQ (manifest.layers.size(), 2u);

    EXPECT_EQ (manifest.rect ("cap0", fallback), juce::Rectangle<float> (12.5f, 40, 30, 32)) << "from the product";
    EXPECT_EQ (manifest.frames ("toggle", 7), 2) << "from the kit's defaults";
    // The "frames" object exists but has no "knob" entry, so the default of 1 comes back; the
    // "knob" object elsewhere is not consulted.
    EXPECT_EQ (manifest.frames ("knob", 1), 1) << "in neither layer";
    EXPECT_EQ (manifest.glyphOrder ("x"), "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ (manifest.designSize ({ 1, 1 }), juce::Point<int> (520, 416));
    const auto angles = manifest.knobAngles ({ 0.0f, 1.0f });
    // Degrees become radians: -150 times pi / 180 is about -2.618.
    EXPECT_FLOAT_EQ (angles.getStart(), -150.0f * 0.017453292f);
    EXPECT_FLOAT_EQ (angles.getEnd(), 150.0f * 0.017453292f);
    EXPECT_TRUE (manifest.lookup ("design").isObject()) << "a key without dots gives the whole value";

    struct Case
    {
        const char* what;
        std::string bottom, top;
        const char* key;
        const char* expected; // as JSON; "null" when nothing answers
    };

    // Each case puts top above bottom. Null, a missing key, or a non-object on the way to a dotted
    // key in the top layer lets the bottom layer answer. A token never indexes an array, and an
    // empty token between two dots finds nothing instead of being skipped.
    const Case cases[] = {
        { "top overrides bottom", R"({"frames":{"lamp":3}})", R"({"frames":{"lamp":4}})", "frames.lamp", "4" },
        { "null falls through", R"({"frames":{"lamp":3}})", R"({"frames":{"lamp":null}})", "frames.lamp", "3" },
        { "missing key falls through", R"({"frames":{"lamp":3}})", R"({"frames":{}})", "frames.lamp", "3" },
        { "array where an object is expected", R"({"layout":{"a":[1,2,3,4]}})", R"({"layout":[1,2,3,4]})", "layout.a", "[1, 2, 3, 4]" },
        { "number where an object is expected", R"({"knob":{"startDegrees":5}})", R"({"knob":7})", "knob.startDegrees", "5" },
        { "tokens never index arrays", R"({"a":[10,20]})", R"({"b":1})", "a.0", "null" },
        { "a key that runs past a value", R"({"a":{"b":1}})", R"({"c":2})", "a.b.c", "null" },
        { "nothing anywhere", R"({"a":1})", R"({"b":2})", "c", "null" },
        { "top-level value", R"({"design":1})", R"({"design":2})", "design", "2" },
        { "empty token", R"({"a":{"b":1}})", R"({"c":2})", "a..b", "null" },
        { "strings are values too", R"({"glyphs":{"order":"AB"}})", R"({"glyphs":{"order":"CD"}})", "glyphs.order", "\"CD\"" },
    };

    for (const auto& c : cases)
    {
        const auto layered = manifestOf ({ c.bottom, c.top });
        // Written on one line, so the array reads "[1, 2, 3, 4]" and a string keeps its quotes.
        EXPECT_EQ (juce::JSON::toString (layered.lookup (c.key), true), c.expected) << c.what;
    }
}

TEST (ArtManifest, RectanglesFramesAnglesAndSizesTakeTheirValuesOrDefaults)
{
    const auto manifest = manifestOf ({ R"({
        "layout": {
            "three": [ 1, 2, 3 ],
            "five": [ 5, 6, 7, 8, 9 ],
            "mixed": [ "10", 20, true, null ],
            "negative": [ 4, 4, -8, -2 ],
            "notArray": 12
        },
        "frames": { "zero": 0, "negative": -4, "five": 5, "text": "3", "fraction": 2.7, "huge": 1e300 }
    })" });

    // A rectangle needs at least four elements, and any past the fourth are ignored. Each element
    // is converted on its own, so "10" becomes 10, true becomes 1 and null becomes 0. Negative
    // sizes stay as they are.
    EXPECT_EQ (manifest.rect ("three", fallback), fallback) << "fewer than four elements";
    EXPECT_FALSE (manifest.hasRect ("three"));
    EXPECT_EQ (manifest.rect ("five", fallback), juce::Rectangle<float> (5, 6, 7, 8)) << "elements past four ignored";
    EXPECT_TRUE (manifest.hasRect ("five"));
    EXPECT_EQ (manifest.rect ("mixed", fallback), juce::Rectangle<float> (10, 20, 1, 0)) << "converted as the framework converts";
    EXPECT_EQ (manifest.rect ("negative", fallback), juce::Rectangle<float> (4, 4, -8, -2)) << "not normalised";
    EXPECT_EQ (manifest.rect ("notArray", fallback), fallback);
    EXPECT_EQ (manifest.rect ("absent", fallback), fallback);
    EXPECT_FALSE (manifest.hasRect ("absent"));

    struct FrameCase
    {
        const char* name;
        int defaultCount, expected;
    };

    // A count of zero or less becomes 1, text is converted, 2.7 truncates to 2, and 1e300 stops at
    // the largest int. An absent entry returns the given default unchanged, even 0 or -3.
    const FrameCase frameCases[] = {
        { "zero", 2, 1 }, { "negative", 2, 1 }, { "five", 2, 5 }, { "text", 2, 3 }, { "fraction", 2, 2 },
        { "huge", 2, 2147483647 }, { "absent", 2, 2 }, { "absent", 0, 0 }, { "absent", -3, -3 },
    };

    for (const auto& c : frameCases)
        EXPECT_EQ (manifest.frames (c.name, c.defaultCount), c.expected) << "frames." << c.name;

    struct AngleCase
    {
        const char* document;
        float start, end;
    };

    const juce::Range<float> defaultRange { -1.0f, 1.0f };
    // An end before its start is raised to the start, so 90 and 45 both give 90 degrees. If either
    // angle is missing or null, the whole default range comes back.
    const AngleCase angleCases[] = {
        { R"({"knob":{"startDegrees":-150,"endDegrees":150}})", -150.0f * 0.017453292f, 150.0f * 0.017453292f },
        { R"({"knob":{"startDegrees":90,"endDegrees":45}})", 90.0f * 0.017453292f, 90.0f * 0.017453292f },
        { R"({"knob":{"startDegrees":90}})", -1.0f, 1.0f },
        { R"({"knob":{"endDegrees":90}})", -1.0f, 1.0f },
        { R"({"knob":{"startDegrees":null,"endDegrees":90}})", -1.0f, 1.0f },
    };

    for (const auto& c : angleCases)
    {
        const auto angles = manifestOf ({ c.document }).knobAngles (defaultRange);
        EXPECT_FLOAT_EQ (angles.getStart(), c.start) << c.document;
        EXPECT_FLOAT_EQ (angles.getEnd(), c.end) << c.document;
    }

    // Both width and height must be present; 300.9 truncates to 300, and the text "200" converts
    // to 200.
    EXPECT_EQ (manifestOf ({ R"({"design":{"width":300}})" }).designSize ({ 7, 8 }), juce::Point<int> (7, 8)) << "height missing";
    EXPECT_EQ (manifestOf ({ R"({"design":{"width":300.9,"height":"200"}})" }).designSize ({ 7, 8 }), juce::Point<int> (300, 200));
}

TEST (ArtManifest, DocumentsThatAreNotObjectsAddNoLayer)
{
    // Only a document that parses to an object adds a layer: empty, broken or cut-short text does
    // not, nor an array, a string, a number, null, or bytes placed before the object.
    const std::vector<std::string> rejected = {
        "", "not json", "{ \"a\": ", "[ 1, 2, 3 ]", "\"text\"", "42", "null",
        std::string ("\xff\xfe{\"a\":1}"),
    };

    for (const auto& text : rejected)
    {
        mirl::ArtManifest manifest;
        manifest.addLayer (text.data(), static_cast<int> (text.size()));
        EXPECT_TRUE (manifest.layers.empty()) << "document: " << text;
    }

    mirl::ArtManifest manifest;
    const std::string good = R"({"frames":{"button":3}})";
    // A null pointer, or a size of zero or below, is ignored before any parsing.
    manifest.addLayer (nullptr, 10);
    manifest.addLayer (good.data(), 0);
    manifest.addLayer (good.data(), -1);
    EXPECT_TRUE (manifest.layers.empty()) << "null data or no bytes";

    // Only the given bytes are read: a document cut short does not parse.
    manifest.addLayer (good.data(), static_cast<int> (good.size()) - 1);
    EXPECT_TRUE (manifest.layers.empty());

    // A bad document between two good ones leaves the rest working.
    const auto layered = manifestOf ({ R"({"frames":{"button":3}})", "[1]", R"({"frames":{"toggle":4}})" });
    EXPECT_EQ (layered.layers.size(), 2u);
    EXPECT_EQ (layered.frames ("button", 2), 3);
    EXPECT_EQ (layered.frames ("toggle", 2), 4);
}

TEST (ArtManifest, WithoutLayersEveryAccessorGivesItsDefault)
{
    const mirl::ArtManifest empty;
    EXPECT_TRUE (empty.lookup ("frames.toggle").isVoid());
    // With no layers, even an empty key finds nothing and gives a void value.
    EXPECT_TRUE (empty.lookup ("").isVoid());
    EXPECT_EQ (empty.rect ("content", fallback), fallback);
    EXPECT_FALSE (empty.hasRect ("content"));
    EXPECT_EQ (empty.frames ("button", 2), 2);
    EXPECT_EQ (empty.glyphOrder ("0123456789.-+ "), "0123456789.-+ ");
    EXPECT_EQ (empty.knobAngles ({ -2.0f, 2.0f }), juce::Range<float> (-2.0f, 2.0f));
    EXPECT_EQ (empty.designSize ({ 520, 416 }), juce::Point<int> (520, 416));

    // Copies share the parsed documents and answer alike.
    const auto original = manifestOf ({ kitDefaults, productDocument });
    // A layer is held as a JSON object value, and copying such a value shares the same object, so
    // the copy points at the same parsed document.
    const auto copy = original;
    EXPECT_EQ (copy.rect ("logo", fallback), juce::Rectangle<float> (460, 10, 44, 44));
    EXPECT_EQ (copy.layers[1].getDynamicObject(), original.layers[1].getDynamicObject());
}

// The three layout documents parse as JSON and hold the keys and values that
// the kit and the face read, in the order the art maintainers expect them.

#include "ArtFiles.h"

#include <gtest/gtest.h>

#include <regex>

using namespace arttest;

namespace
{
    // One expected layout entry: the key, then the four numbers its array must hold, namely x, y,
    // width and height in design pixels.
    struct Entry
    {
        const char* key;
        double x, y, w, h;
    };

    // The face's layout, in document order.
    const Entry faceLayout[] = {
        { "content",         0,     0,     520,   416 },
        { "reelLeft",        281.9, 1.1,   17.8,  17.8 },
        { "reelLeftCentre",  290.8, 10.0,  0.0,   0.0 },
        { "reelRight",       357.2, 1.5,   17.8,  17.8 },
        { "reelRightCentre", 366.1, 10.2,  0.0,   0.0 },
        { "cdTray",          115.7, 380.5, 311.6, 19.3 },
        { "ejectButton",     442.9, 376.8, 50.4,  25.2 },
        { "onButton",        438.8, 294.5, 26.7,  15.9 },
        { "lampLit",         441.6, 272.9, 22.3,  22.3 },
        { "pointer",         409.7, 176.2, 87.5,  87.5 },
        { "pointerTurns",    0.0,   37.3,  73.9,  0 },
        { "knob",            411.3, 177.7, 84.4,  84.4 },
        { "wordBoth",        407.2, 167.6, 20.8,  12.6 },
        { "wordMid",         445.1, 152.1, 17.8,  11.1 },
        { "wordSide",        482.2, 167.6, 21.5,  12.6 },
        { "cap0",            98.8,  220.9, 30.4,  32.3 },
        { "travel0",         102.6, 194.4, 23.0,  83.8 },
        { "cap1",            143.7, 220.5, 31.5,  33.0 },
        { "travel1",         147.4, 194.4, 24.1,  83.8 },
        { "cap2",            191.0, 220.1, 29.7,  33.8 },
        { "travel2",         194.7, 194.4, 22.3,  83.8 },
        { "cap3",            239.4, 221.1, 29.7,  31.9 },
        { "travel3",         243.1, 194.4, 22.3,  83.8 },
        { "cap4",            287.3, 221.1, 30.4,  31.9 },
        { "travel4",         291.0, 194.4, 23.0,  83.8 },
        { "cap5",            336.2, 220.3, 30.8,  33.4 },
        { "travel5",         339.9, 194.4, 23.4,  83.8 },
        { "window",          95.7,  134.3, 289.3, 23.7 },
        { "onHit",           436.5, 278.1, 31.2,  48.3 },
        { "selectorHit",     404.3, 150.2, 100.9, 115.0 },
        { "logo",            6,     366,   44,    44 },
    };

    // Ten digits, four signs, the space and 26 letters make the 41 characters that the tests check
    // by length and against the glyph sheet.
    const char* const glyphOrder = "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // Documents are read from the source tree, not from built resources; a missing file loads as
    // an empty string.
    juce::String text (const char* path) { return sourceDir().getChildFile (path).loadFileAsString(); }
    // Text that fails to parse yields a void var, which then fails the isObject and key checks
    // instead of throwing.
    juce::var parse (const char* path) { return juce::JSON::parse (text (path)); }

    // Returns an object's keys in the order its property set holds them, which the tests take as
    // document order; anything but an object gives an empty list.
    juce::StringArray keysOf (const juce::var& object)
    {
        juce::StringArray keys;

        if (auto* o = object.getDynamicObject())
            for (const auto& p : o->getProperties())
                keys.add (p.name.toString());

        return keys;
    }

    void expectProse (const juce::var& comment, const char* document)
    {
        // An ASSERT inside this helper returns only from the helper, so the calling test still
        // runs its later checks.
        ASSERT_TRUE (comment.isArray()) << document << " needs a _comment array";
        EXPECT_GT (comment.size(), 0) << document;

        // Each entry must be a non-empty string; a number or an empty string in the array fails.
        for (const auto& line : *comment.getArray())
            EXPECT_TRUE (line.isString() && line.toString().isNotEmpty()) << document << ": every _comment entry is prose";
    }
}

TEST (ArtDocuments, EachParsesAsAnObjectOfItsListedSize)
{
    // The resource table lists these byte counts for the three documents.
    const std::pair<const char*, juce::int64> docs[] = {
        { "art/art.json", 4235 }, { "common/art/common.json", 662 }, { "common/art/charset.json", 1016 } };

    for (const auto& [path, bytes] : docs)
    {
        EXPECT_TRUE (parse (path).isObject()) << path << " must parse to a JSON object";
        // The size must match exactly, so any edit to a document, even whitespace, fails here
        // unless the listed count changes with it.
        EXPECT_EQ (sourceDir().getChildFile (path).getSize(), bytes) << path;
    }
}

TEST (ArtDocuments, ArtJsonWritesNumbersWithAtMostOneDecimal)
{
    // Prose may say 0.35; the numbers outside strings may not carry two decimals.
    const auto numbers = std::regex_replace (text ("art/art.json").toStdString(), std::regex ("\"(?:[^\"\\\\]|\\\\.)*\""), "\"\"");
    // String literals, escapes included, have already been emptied, so only digits outside quotes
    // can match two or more decimals.
    EXPECT_FALSE (std::regex_search (numbers, std::regex ("[0-9]\\.[0-9]{2,}")));
    // If stripping had wiped out the numbers, the search above would pass with nothing to check;
    // finding a known layout value rules that out.
    EXPECT_TRUE (std::regex_search (numbers, std::regex ("281\\.9"))) << "the layout numbers are still there to check";
}

TEST (ArtDocuments, ArtJsonHoldsDesignSizeAndTheFaceLayoutInOrder)
{
    const auto doc = parse ("art/art.json");
    // Order is compared as well as membership, so a reordered or extra key fails.
    EXPECT_EQ (keysOf (doc), juce::StringArray ("_comment", "design", "layout")) << "top-level keys and their order";
    expectProse (doc["_comment"], "art.json");
    EXPECT_EQ (keysOf (doc["design"]), juce::StringArray ("width", "height"));
    EXPECT_EQ ((int) doc["design"]["width"], 520);
    EXPECT_EQ ((int) doc["design"]["height"], 416);

    const auto layout = doc["layout"];
    const auto keys = keysOf (layout);
    // ASSERT stops the test here because the loop below indexes faceLayout by key position, and a
    // different count would read past it.
    ASSERT_EQ (keys.size(), (int) std::size (faceLayout)) << "31 layout entries";

    for (int i = 0; i < keys.size(); ++i)
    {
        const auto& e = faceLayout[i];
        EXPECT_EQ (keys[i], juce::String (e.key)) << "entry " << i << " out of order";

        // Lookup is by the expected key, so the value is still checked when its position was
        // reported wrong.
        const auto v = layout[e.key];
        ASSERT_TRUE (v.isArray() && v.size() == 4) << e.key << " is [x, y, w, h]";

        const double expected[] = { e.x, e.y, e.w, e.h };
        for (int k = 0; k < 4; ++k)
        {
            // Whole numbers such as 520 parse as integers, so int and int64 are accepted alongside
            // double.
            EXPECT_TRUE (v[k].isDouble() || v[k].isInt() || v[k].isInt64()) << e.key << "[" << k << "] is a number";
            // EXPECT_DOUBLE_EQ allows a few units in the last place, so 281.9 read from text
            // matches the literal 281.9.
            EXPECT_DOUBLE_EQ ((double) v[k], expected[k]) << e.key << "[" << k << "]";
        }
    }
}

TEST (ArtDocuments, CommonJsonHoldsTheKitDefaults)
{
    const auto doc = parse ("common/art/common.json");
    EXPECT_EQ (keysOf (doc), juce::StringArray ("_comment", "frames", "glyphs", "knob"));
    expectProse (doc["_comment"], "common.json");
    // Beyond expectProse's non-empty check, this document needs exactly five comment lines.
    EXPECT_EQ (doc["_comment"].size(), 5) << "five lines of prose";

    // Frame counts per kit element; each must be stored as an integer, so a value written as 2.0
    // fails the isInt check.
    const std::pair<const char*, int> frames[] = { { "toggle", 2 }, { "button", 2 }, { "lamp", 3 }, { "selector", 3 } };
    EXPECT_EQ (keysOf (doc["frames"]), juce::StringArray ("toggle", "button", "lamp", "selector"));

    for (const auto& [name, count] : frames)
    {
        EXPECT_TRUE (doc["frames"][name].isInt()) << "frames." << name << " is an integer";
        EXPECT_EQ ((int) doc["frames"][name], count) << "frames." << name;
    }

    EXPECT_EQ (doc["glyphs"]["order"].toString(), juce::String (glyphOrder));
    EXPECT_EQ (doc["glyphs"]["order"].toString().length(), 41);
    // The knob sweeps from -150 to 150 degrees, 300 degrees in all.
    EXPECT_EQ ((double) doc["knob"]["startDegrees"], -150.0);
    EXPECT_EQ ((double) doc["knob"]["endDegrees"], 150.0);
}

TEST (ArtDocuments, CharsetJsonDescribesTheGlyphSheet)
{
    const auto doc = parse ("common/art/charset.json");
    EXPECT_EQ (keysOf (doc), juce::StringArray ("_comment", "sheet"));
    expectProse (doc["_comment"], "charset.json");

    const auto sheet = doc["sheet"];
    EXPECT_EQ (sheet["title"].toString(), "the character set");
    ASSERT_TRUE (sheet["pieces"].isArray());
    // Exactly one piece is allowed; the index 0 read below relies on this ASSERT.
    ASSERT_EQ (sheet["pieces"].size(), 1);

    const auto piece = sheet["pieces"][0];
    EXPECT_EQ (keysOf (piece), juce::StringArray ("name", "aspect", "mm", "frames", "chars", "note"));
    EXPECT_EQ (piece["name"].toString(), "glyphs");
    EXPECT_DOUBLE_EQ ((double) piece["aspect"], 0.62);
    EXPECT_EQ ((int) piece["mm"], 18);
    // 41 frames, one for each character of the glyph order.
    EXPECT_EQ ((int) piece["frames"], 41);
    // Ties the two documents together: changing the glyph order in common.json without the sheet,
    // or the reverse, fails here.
    EXPECT_EQ (piece["chars"].toString(), parse ("common/art/common.json")["glyphs"]["order"].toString())
        << "the sheet's characters are the glyph strip's order";
    EXPECT_TRUE (piece["note"].isString() && piece["note"].toString().isNotEmpty());
}

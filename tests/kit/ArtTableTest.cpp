// The generated resource tables, a fixture's and the product's: identifiers,
// order, exact bytes with one zero after them, and the hash lookup.

#include <KitFixtureArt.h>
#include <MirlArt.h>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

namespace
{
// Loads a fixture file relative to the fixture folder; a failed load records a test failure and
// returns an empty block.
juce::MemoryBlock fileBytes (const juce::String& relativePath)
{
    juce::MemoryBlock block;
    const auto file = juce::File (KIT_TABLE_FIXTURE_DIR).getChildFile (relativePath);
    EXPECT_TRUE (file.loadFileAsData (block)) << relativePath;
    return block;
}

// Recomputes the table's lookup hash: each character times 31 plus the next one, modulo 2^32. Each
// character is taken as a signed char, so a byte above 127 adds its negative value, which wraps.
std::uint32_t hashOf (const char* identifier)
{
    std::uint32_t h = 0;

    for (auto c = identifier; *c != 0; ++c)
        h = h * 31u + static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (*c)));

    return h;
}
}

TEST (ArtTableGenerator, ListsTheFoldersInOrderWithIdentifiersFromFileNames)
{
    // Product folder first, then the kit's, each sorted by name in byte order
    // ("Beta" before "common"); notes.txt is not listed and stays out.
    const char* const identifiers[] = { "alpha1x_png", "alpha2x_png", "zeta_json", "Beta3x_png", "common_json" };
    // Each path names the fixture file to compare bytes with, and the part after the first slash
    // is the expected original file name.
    const char* const files[] = { "product/alpha@1x.png", "product/alpha@2x.png", "product/zeta.json", "kit/Beta@3x.png", "kit/common.json" };
    constexpr int count = KitFixtureArt::namedResourceListSize;
    // Both asserts are static_asserts, so they only compile if the generated count and sizes are
    // constants.
    static_assert (count == 5, "the count is a build-time constant");
    static_assert (KitFixtureArt::alpha1x_pngSize == 512, "sizes are build-time constants");

    for (int i = 0; i < count; ++i)
    {
        EXPECT_STREQ (KitFixtureArt::namedResourceList[i], identifiers[i]) << "entry " << i;
        const auto fileName = juce::String (files[i]).fromFirstOccurrenceOf ("/", false, false);
        EXPECT_EQ (juce::String (KitFixtureArt::originalFilenames[i]), fileName) << "entry " << i;

        // Every byte unchanged (the fixture holds all 256 values, quotes,
        // backslashes and "??" sequences), then one zero byte.
        int size = -1;
        const char* data = KitFixtureArt::getNamedResource (identifiers[i], size);
        const auto expected = fileBytes (files[i]);
        ASSERT_NE (data, nullptr) << identifiers[i];
        ASSERT_EQ (static_cast<size_t> (size), expected.getSize()) << identifiers[i];
        EXPECT_EQ (std::memcmp (data, expected.getData(), expected.getSize()), 0) << identifiers[i];
        // The byte at index size lies just past the resource, where the generator places its
        // terminating zero.
        EXPECT_EQ (data[size], 0) << "zero after " << identifiers[i];

        EXPECT_STREQ (KitFixtureArt::getNamedResourceOriginalFilename (identifiers[i]), KitFixtureArt::originalFilenames[i]);
    }

    int size = 0;
    // The lookup returns the named array itself and not a copy, so the pointers compare equal.
    EXPECT_EQ (KitFixtureArt::getNamedResource ("zeta_json", size), KitFixtureArt::zeta_json) << "the named pointer";
    // This comparison only works because of the trailing zero byte checked above.
    EXPECT_STREQ (KitFixtureArt::zeta_json, "{ \"zeta\": [1, 2, 3] }\n") << "text documents read as C strings";
}

TEST (ArtTableGenerator, LooksUpByHashAndGivesNullForAnythingElse)
{
    // These cover a file name instead of an identifier, a difference in case, a trailing space, an
    // unlisted file, an empty string and null. Each must give null and set size to 0, overwriting
    // the 42.
    for (const char* unknown : { "alpha@1x.png", "zeta.json", "alpha1x_PNG", "alpha1x_png ", "notes_txt", "", static_cast<const char*> (nullptr) })
    {
        int size = 42;
        EXPECT_EQ (KitFixtureArt::getNamedResource (unknown, size), nullptr) << (unknown == nullptr ? "null" : unknown);
        EXPECT_EQ (size, 0) << (unknown == nullptr ? "null" : unknown);
    }

    EXPECT_EQ (KitFixtureArt::getNamedResourceOriginalFilename ("alpha@1x.png"), nullptr);
    EXPECT_EQ (KitFixtureArt::getNamedResourceOriginalFilename ("zeta"), nullptr);
    EXPECT_EQ (KitFixtureArt::getNamedResourceOriginalFilename (nullptr), nullptr);

    // Only the hash is compared: "zeta_jspO" hashes like "zeta_json"
    // (31 x 'p' + 'O' == 31 x 'o' + 'n') and finds the same entry.
    ASSERT_EQ (hashOf ("zeta_jspO"), hashOf ("zeta_json"));
    int size = 0;
    EXPECT_EQ (KitFixtureArt::getNamedResource ("zeta_jspO", size), KitFixtureArt::zeta_json);
    EXPECT_EQ (size, KitFixtureArt::zeta_jsonSize);
    // The file-name lookup compares the actual text, so the colliding name finds nothing there.
    EXPECT_EQ (KitFixtureArt::getNamedResourceOriginalFilename ("zeta_jspO"), nullptr) << "file names compare the text";
}

// ---------------------------------------------------------------------------
// The product's table, built from art/ and common/art.


namespace
{
// The product folder's files come first, sorted by file name; the kit folder's files follow
// ("charset", "common" and the logo).
const char* const productIdentifiers[] = {
    "art_json",
    "cap01x_png", "cap02x_png", "cap03x_png", "cap11x_png", "cap12x_png", "cap13x_png",
    "cap21x_png", "cap22x_png", "cap23x_png", "cap31x_png", "cap32x_png", "cap33x_png",
    "cap41x_png", "cap42x_png", "cap43x_png", "cap51x_png", "cap52x_png", "cap53x_png",
    "cdTray1x_png", "cdTray2x_png", "cdTray3x_png",
    "ejectButton1x_png", "ejectButton2x_png", "ejectButton3x_png",
    "lampLit1x_png", "lampLit2x_png", "lampLit3x_png",
    "onButton1x_png", "onButton2x_png", "onButton3x_png",
    "panel1x_png", "panel2x_png", "panel3x_png",
    "pointer1x_png", "pointer2x_png", "pointer3x_png",
    "reelLeft1x_png", "reelLeft2x_png", "reelLeft3x_png",
    "reelRight1x_png", "reelRight2x_png", "reelRight3x_png",
    "charset_json", "common_json",
    "logo1x_png", "logo2x_png", "logo3x_png",
};

// From this index on, entries come from the kit's folder instead of the product's.
constexpr int firstKitResource = 43;

// "cap02x_png" -> "cap0@2x.png", "art_json" -> "art.json".
juce::String fileNameFor (const juce::String& identifier)
{
    // The identifier is split at its last underscore, so a name that itself contains underscores
    // keeps them in the stem.
    auto stem = identifier.upToLastOccurrenceOf ("_", false, false);
    const auto extension = identifier.fromLastOccurrenceOf ("_", false, false);

    // A picture's stem ends in a one-digit density such as "2x", which moves behind an "@":
    // "cap02x" becomes "cap0@2x".
    if (extension == "png")
        stem = stem.dropLastCharacters (2) + "@" + stem.getLastCharacters (2);

    return stem + "." + extension;
}

juce::File artFile (int index, const juce::String& fileName)
{
    // The index decides which folder the file is loaded from, following the split at
    // firstKitResource.
    return juce::File (index < firstKitResource ? VELMORA_ART_DIR : MIRL_KIT_ART_DIR).getChildFile (fileName);
}
}

TEST (ProductArtTable, HoldsTheFortyEightFilesInOrderWithTheirExactBytes)
{
    static_assert (MirlArt::namedResourceListSize == 48, "the count is a build-time constant");
    static_assert (std::size (productIdentifiers) == 48, "");

    // The lookup compares hashes only (see the collision test above), so every product identifier
    // must hash differently from the others.
    std::set<std::uint32_t> hashes;

    for (int i = 0; i < MirlArt::namedResourceListSize; ++i)
    {
        const char* identifier = productIdentifiers[i];
        EXPECT_STREQ (MirlArt::namedResourceList[i], identifier) << "entry " << i;

        const auto fileName = fileNameFor (identifier);
        EXPECT_EQ (juce::String (MirlArt::originalFilenames[i]), fileName) << "entry " << i;
        EXPECT_STREQ (MirlArt::getNamedResourceOriginalFilename (identifier), MirlArt::originalFilenames[i]);

        juce::MemoryBlock expected;
        ASSERT_TRUE (artFile (i, fileName).loadFileAsData (expected)) << fileName;

        int size = -1;
        const char* data = MirlArt::getNamedResource (identifier, size);
        ASSERT_NE (data, nullptr) << identifier;
        ASSERT_EQ (static_cast<size_t> (size), expected.getSize()) << identifier << " has the size of " << fileName;
        EXPECT_EQ (std::memcmp (data, expected.getData(), expected.getSize()), 0) << identifier;
        EXPECT_EQ (data[size], 0) << "one zero byte after " << identifier;

        if (fileName.endsWith (".png"))
            EXPECT_EQ (std::memcmp (data, "\x89PNG\r\n\x1a\n", 8), 0) << identifier << " is a PNG";
        else
            EXPECT_EQ (data[0], '{') << identifier << " is a JSON object";

        // insert reports false in .second when the hash is already in the set.
        EXPECT_TRUE (hashes.insert (hashOf (identifier)).second) << identifier << " hashes like another entry";
    }

    int size = 0;
    EXPECT_EQ (MirlArt::getNamedResource ("art_json", size), MirlArt::art_json);
    EXPECT_EQ (size, MirlArt::art_jsonSize);
    EXPECT_EQ (MirlArt::getNamedResource ("panel3x_png", size), MirlArt::panel3x_png);
    EXPECT_EQ (size, MirlArt::panel3x_pngSize);
    EXPECT_EQ (MirlArt::getNamedResource ("logo3x_png", size), MirlArt::logo3x_png);
}

TEST (ProductArtTable, LooksUpIdentifiersOnly)
{
    // Checks the helper against a fixed result, so the uniqueness test above is known to use the
    // real arithmetic.
    EXPECT_EQ (hashOf ("charset_json"), 0x614433FBu);
    int size = 0;
    EXPECT_EQ (MirlArt::getNamedResource ("charset_json", size), MirlArt::charset_json);
    EXPECT_EQ (size, MirlArt::charset_jsonSize);
    EXPECT_GT (size, 0);

    // Original file names, a stem without its extension, an empty string and null are all
    // rejected, and size is reset to 0 from 42.
    for (const char* notAnIdentifier : { "cap0@1x.png", "art.json", "logo3x", "", static_cast<const char*> (nullptr) })
    {
        size = 42;
        EXPECT_EQ (MirlArt::getNamedResource (notAnIdentifier, size), nullptr) << (notAnIdentifier == nullptr ? "null" : notAnIdentifier);
        EXPECT_EQ (size, 0);
    }

    EXPECT_STREQ (MirlArt::getNamedResourceOriginalFilename ("logo3x_png"), "logo@3x.png");
    EXPECT_STREQ (MirlArt::getNamedResourceOriginalFilename ("art_json"), "art.json");
    EXPECT_EQ (MirlArt::getNamedResourceOriginalFilename ("logo@3x.png"), nullptr);
}

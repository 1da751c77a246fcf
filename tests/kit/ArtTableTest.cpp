// The generated resource table, on a fixture made by the same generator as the
// product's: identifiers, order, exact bytes with one zero after them, and the
// hash lookup.

#include <KitFixtureArt.h>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstring>
#include <string>

namespace
{
juce::MemoryBlock fileBytes (const juce::String& relativePath)
{
    juce::MemoryBlock block;
    const auto file = juce::File (KIT_TABLE_FIXTURE_DIR).getChildFile (relativePath);
    EXPECT_TRUE (file.loadFileAsData (block)) << relativePath;
    return block;
}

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
    const char* const files[] = { "product/alpha@1x.png", "product/alpha@2x.png", "product/zeta.json", "kit/Beta@3x.png", "kit/common.json" };
    constexpr int count = KitFixtureArt::namedResourceListSize;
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
        EXPECT_EQ (data[size], 0) << "zero after " << identifiers[i];

        EXPECT_STREQ (KitFixtureArt::getNamedResourceOriginalFilename (identifiers[i]), KitFixtureArt::originalFilenames[i]);
    }

    int size = 0;
    EXPECT_EQ (KitFixtureArt::getNamedResource ("zeta_json", size), KitFixtureArt::zeta_json) << "the named pointer";
    EXPECT_STREQ (KitFixtureArt::zeta_json, "{ \"zeta\": [1, 2, 3] }\n") << "text documents read as C strings";
}

TEST (ArtTableGenerator, LooksUpByHashAndGivesNullForAnythingElse)
{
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
    EXPECT_EQ (KitFixtureArt::getNamedResourceOriginalFilename ("zeta_jspO"), nullptr) << "file names compare the text";
}

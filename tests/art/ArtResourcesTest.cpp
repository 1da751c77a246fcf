// The two resource folders as the build's resource table sees them: exactly
// the 48 files, in table order, and every picture a real 8-bit RGBA PNG of
// its listed size at 1x, 2x and 3x.

#include "ArtFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace arttest;

namespace
{
    // Files of a folder by name in byte order, as the table generator sorts them.
    std::vector<juce::String> filesIn (const juce::String& folder)
    {
        // Each name carries its folder prefix, so it can be compared directly with the entries of
        // resourceFiles().
        std::vector<juce::String> names;

        // The search is not recursive, so only files directly inside the folder are listed, and
        // subfolders such as preview are left out.
        for (const auto& f : sourceDir().getChildFile (folder).findChildFiles (juce::File::findFiles, false, "*"))
            names.push_back (folder + "/" + f.getFileName());

        // strcmp compares raw UTF-8 bytes, so upper case sorts before lower case: "art/Zeta.png"
        // comes before "art/alpha.png", whatever the locale.
        std::sort (names.begin(), names.end(), [] (const juce::String& a, const juce::String& b)
                   { return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0; });
        return names;
    }

    // Returns bare subfolder names, without the prefix and unsorted, in whatever order
    // findChildFiles gives them.
    juce::StringArray foldersIn (const juce::String& folder)
    {
        juce::StringArray names;

        for (const auto& f : sourceDir().getChildFile (folder).findChildFiles (juce::File::findDirectories, false, "*"))
            names.add (f.getFileName());

        return names;
    }
}

TEST (ArtResources, FoldersHoldExactlyTheTableInOrder)
{
    // Each folder is sorted on its own and the two lists are joined, not re-sorted, so every art/
    // entry comes before every common/art/ entry.
    auto found = filesIn ("art");
    const auto kit = filesIn ("common/art");
    found.insert (found.end(), kit.begin(), kit.end());

    // ASSERT ends the test here if the table is not 48 long, so the entry-by-entry comparison
    // below runs only against a table of the right size.
    ASSERT_EQ (resourceFiles().size(), 48u) << "the resource table has 48 entries";
    EXPECT_EQ (found.size(), resourceFiles().size()) << "a stray or missing file would change the embedded table";

    // Runs to the longer list's length and puts "(none)" on the shorter side, so a stray or
    // missing file is reported at its own index instead of ending the loop early.
    for (size_t i = 0; i < std::max (found.size(), resourceFiles().size()); ++i)
        EXPECT_EQ (i < found.size() ? found[i] : juce::String ("(none)"),
                   i < resourceFiles().size() ? resourceFiles()[i] : juce::String ("(none)"))
            << "table entry " << i;
}

TEST (ArtResources, OnlyThePreviewFolderSitsBesideTheResources)
{
    EXPECT_EQ (foldersIn ("art"), juce::StringArray ("preview")) << "art/ may hold the previews and nothing else besides its resources";
    EXPECT_TRUE (foldersIn ("common/art").isEmpty()) << "common/art holds resources only";
}

//==============================================================================
struct PictureCase
{
    const Picture* picture;
    int density;
};

class ArtPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P (ArtPicture, IsAnRgbaPngOfItsListedSize)
{
    const auto& [picture, density] = GetParam();
    const auto file = pictureFile (*picture, density);
    // Densities 1, 2 and 3 pick sizes[0], [1] and [2].
    const auto expected = picture->sizes[(size_t) (density - 1)];

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes)) << "missing " << file.getFullPathName();

    // The header is read from the raw bytes because decoding alone would not show bit depth,
    // colour type or interlacing; in PNG, colour type 6 is RGBA.
    const auto header = readPngHeader (bytes);
    ASSERT_TRUE (header.valid) << file.getFileName() << " does not start with a PNG signature and IHDR";
    EXPECT_EQ (header.width, expected.w) << file.getFileName() << " width";
    EXPECT_EQ (header.height, expected.h) << file.getFileName() << " height";
    EXPECT_EQ (header.bitDepth, 8) << file.getFileName() << " bits per channel";
    EXPECT_EQ (header.colourType, 6) << file.getFileName() << " must be RGBA (colour type 6)";
    EXPECT_EQ (header.interlace, 0) << file.getFileName() << " interlacing";

    // Decoding as well checks that the file is a PNG that loads and not just a valid header.
    const auto image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
    ASSERT_TRUE (image.isValid()) << file.getFileName() << " does not decode";
    EXPECT_EQ (image.getWidth(), expected.w) << file.getFileName();
    EXPECT_EQ (image.getHeight(), expected.h) << file.getFileName();
    EXPECT_TRUE (image.hasAlphaChannel()) << file.getFileName() << " decodes without alpha";
}

std::vector<PictureCase> allPictureCases()
{
    std::vector<PictureCase> cases;

    // Picture-major order: n pictures give 3n cases, each picture's 1x, 2x and 3x next to each
    // other.
    for (const auto& p : pictures())
        for (int d = 1; d <= 3; ++d)
            cases.push_back ({ &p, d });

    return cases;
}

INSTANTIATE_TEST_SUITE_P (AllDensities, ArtPicture, ::testing::ValuesIn (allPictureCases()),
                          [] (const ::testing::TestParamInfo<PictureCase>& param)
                          {
                              // A picture named "logo" at density 3 becomes "logo_3x"; gtest
                              // accepts only letters, digits and underscores in these names.
                              return std::string (param.param.picture->name) + "_" + std::to_string (param.param.density) + "x";
                          });

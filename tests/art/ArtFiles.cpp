#include "ArtFiles.h"

namespace arttest
{

const std::vector<Picture>& pictures()
{
    // Built once, on first call. The 2x and 3x sizes are not always exact multiples of 1x: cap0 is
    // 30 by 32 at 1x but 61 by 65 at 2x.
    static const std::vector<Picture> table {
        { "cap0",        "art", { { { 30, 32 },   { 61, 65 },    { 91, 97 } } } },
        { "cap1",        "art", { { { 32, 33 },   { 63, 66 },    { 95, 99 } } } },
        { "cap2",        "art", { { { 30, 34 },   { 59, 68 },    { 89, 101 } } } },
        { "cap3",        "art", { { { 30, 32 },   { 59, 64 },    { 89, 96 } } } },
        { "cap4",        "art", { { { 30, 32 },   { 61, 64 },    { 91, 96 } } } },
        { "cap5",        "art", { { { 31, 33 },   { 62, 67 },    { 92, 100 } } } },
        { "cdTray",      "art", { { { 312, 19 },  { 623, 39 },   { 935, 58 } } } },
        { "ejectButton", "art", { { { 50, 25 },   { 101, 50 },   { 151, 76 } } } },
        { "lampLit",     "art", { { { 22, 22 },   { 45, 45 },    { 67, 67 } } } },
        { "onButton",    "art", { { { 27, 16 },   { 53, 32 },    { 80, 48 } } } },
        { "panel",       "art", { { { 520, 416 }, { 1040, 832 }, { 1560, 1248 } } } },
        { "pointer",     "art", { { { 88, 88 },   { 175, 175 },  { 263, 263 } } } },
        { "reelLeft",    "art", { { { 18, 18 },   { 36, 36 },    { 53, 53 } } } },
        { "reelRight",   "art", { { { 18, 18 },   { 36, 36 },    { 53, 53 } } } },
        { "logo",        "common/art", { { { 44, 44 }, { 88, 88 }, { 132, 132 } } } },
    };
    return table;
}

const std::vector<juce::String>& resourceFiles()
{
    static const std::vector<juce::String> files = []
    {
        std::vector<juce::String> f { "art/art.json" };

        // 14 product pictures at three densities give 42 names; with art.json and the kit's five
        // files that makes 48.
        for (const auto& p : pictures())
            if (juce::String (p.folder) == "art")
                for (int d = 1; d <= 3; ++d)
                    f.push_back ("art/" + juce::String (p.name) + "@" + juce::String (d) + "x.png");

        f.push_back ("common/art/charset.json");
        f.push_back ("common/art/common.json");

        for (int d = 1; d <= 3; ++d)
            f.push_back ("common/art/logo@" + juce::String (d) + "x.png");

        return f;
    }();
    return files;
}

juce::File sourceDir()
{
    return juce::File (VELMORA_SOURCE_DIR);
}

juce::File pictureFile (const Picture& p, int density)
{
    return sourceDir().getChildFile (p.folder).getChildFile (juce::String (p.name) + "@" + juce::String (density) + "x.png");
}

PngHeader readPngHeader (const juce::MemoryBlock& bytes)
{
    static const unsigned char signature[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    PngHeader h;

    // 33 bytes cover the 8-byte signature, the IHDR length and type, its 13 data bytes and its
    // CRC. Shorter or non-matching input comes back with valid false.
    if (bytes.getSize() < 33 || std::memcmp (bytes.getData(), signature, 8) != 0)
        return h;

    const auto* b = static_cast<const unsigned char*> (bytes.getData());
    // PNG stores its integers big-endian, most significant byte first.
    auto be32 = [b] (int at) { return (int) (((juce::uint32) b[at] << 24) | ((juce::uint32) b[at + 1] << 16)
                                             | ((juce::uint32) b[at + 2] << 8) | (juce::uint32) b[at + 3]); };

    // The first chunk must be IHDR, 13 bytes long.
    if (be32 (8) != 13 || std::memcmp (b + 12, "IHDR", 4) != 0)
        return h;

    h.valid = true;
    h.width = be32 (16);
    h.height = be32 (20);
    // Bytes 26 and 27, the compression and filter methods, are not read.
    h.bitDepth = b[24];
    h.colourType = b[25];
    h.interlace = b[28];
    return h;
}

juce::Image loadPicture (const char* name, int density)
{
    for (const auto& p : pictures())
        if (juce::String (p.name) == name)
            return juce::ImageFileFormat::loadFrom (pictureFile (p, density));

    // A name not in the table gives a null image.
    return {};
}

juce::Rectangle<float> layoutRect (const char* key)
{
    // Parsed once per process. A missing key, or an array shorter than four, returns an empty
    // rectangle.
    static const juce::var doc = juce::JSON::parse (sourceDir().getChildFile ("art/art.json"));
    const auto v = doc["layout"][key];

    if (! v.isArray() || v.size() < 4)
        return {};

    return { (float) v[0], (float) v[1], (float) v[2], (float) v[3] };
}

} // namespace arttest

#pragma once

// Resource tables made by a test, as the art table generator makes them for
// the product: identifiers ("panel2x_png", "art_json") with their bytes,
// listed in the order added, behind a mirl::ArtSource whose lookup is a plain
// function. Each live table answers through a lookup function of its own, so
// several tables (and the stores built from them) can be in use at once.

#include "mirl/ArtStore.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>

namespace testsupport
{
// Real PNG bytes of a picture, and text as bytes.
juce::MemoryBlock pngBytes (const juce::Image&);
juce::MemoryBlock textBytes (const std::string&);

class ArtTable
{
public:
    ArtTable();
    ~ArtTable();
    ArtTable (ArtTable&&) noexcept;
    ArtTable& operator= (ArtTable&&) noexcept;

    // An identifier with its bytes; a second entry of one identifier replaces the bytes.
    ArtTable& add (const std::string& identifier, juce::MemoryBlock bytes);
    ArtTable& add (const std::string& identifier, const juce::Image& picture); // as PNG

    // An identifier in the list whose lookup finds nothing.
    ArtTable& listOnly (const std::string& identifier);

    // A picture (PNG-encoded) or raw bytes under "<base>_png" at 1x, "<base><d>x_png"
    // at density d, and a document under "<base>_json".
    ArtTable& picture (const juce::String& base, const juce::Image& image, int density = 1);
    ArtTable& rawPicture (const juce::String& base, const juce::String& bytes, int density = 1);
    ArtTable& json (const juce::String& base, const juce::String& text);

    // The bytes a store points at, for editing in place.
    juce::MemoryBlock& bytes (const std::string& identifier);

    // The table as the kit reads it; valid while the table lives.
    mirl::ArtSource source() const;

    // A store built from the table; the table must outlive it.
    std::unique_ptr<mirl::ArtStore> makeStore() const;

    // Lookups made through the table's function since it was made or reset
    // (the store reads every entry once when it is built).
    int lookups() const;
    void resetLookups();

    struct Content;

private:
    std::unique_ptr<Content> content;
};

// A table, the store built from it and the skin the store makes, kept
// together (the table outlives both).
struct SkinFixture
{
    SkinFixture() = default;
    explicit SkinFixture (ArtTable tableToUse);

    // (Re)builds the store and the skin from the table as it is now.
    const mirl::Skin& build();

    ArtTable table;
    std::unique_ptr<mirl::ArtStore> store;
    mirl::Skin skin;
};
}

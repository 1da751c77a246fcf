#pragma once

// From an embedded resource table to what an editor draws from: the store
// (every picture by base name, and the layered layout manifest), the skin (one
// editor's view of a store, with its UI scale) and the cache that builds each
// store once and shares it among all open editors of the bundle.

#include "mirl/ArtImage.h"
#include "mirl/ArtManifest.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <string>

namespace mirl
{
// Describes one embedded resource table.
struct ArtSource
{
    using Lookup = const char* (*) (const char* resourceNameUTF8, int& dataSizeInBytes);

    const char* const* names = nullptr; // the identifiers; the address is the cache key
    int count = 0;
    Lookup getNamedResource = nullptr;

    bool carriesArt() const noexcept { return names != nullptr && count > 0 && getNamedResource != nullptr; }
};

// Splits a resource identifier ("cap02x_png", "panel_2x_png", "art_json") into
// base name, density and lower-cased extension; false when it names nothing.
bool splitResourceName (const juce::String& identifier, juce::String& base, int& density, juce::String& extension);

using ArtMap = std::map<std::string, std::unique_ptr<ArtImage>>;

struct Skin
{
    const ArtImage* knob = nullptr;
    const ArtImage* toggle = nullptr;
    const ArtImage* button = nullptr;
    const ArtImage* lamp = nullptr;
    const ArtImage* bezel = nullptr;
    const ArtImage* glyphs = nullptr;
    const ArtImage* panel = nullptr;
    const ArtImage* lettering = nullptr;
    const ArtImage* selector = nullptr;
    ArtManifest manifest;
    const ArtMap* images = nullptr;
    float scale = 1.0f; // window pixels per design pixel

    // A picture by base name, or null when absent or without any density.
    const ArtImage* art (const juce::String& name) const;

    // Physical pixels per design pixel on the surface being painted.
    float pixelScale (juce::Graphics&) const;
};

class ArtStore
{
public:
    explicit ArtStore (const ArtSource& source);

    const ArtImage* find (const juce::String& name) const;
    Skin makeSkin() const;

    ArtMap images;
    ArtManifest manifest;

    JUCE_DECLARE_NON_COPYABLE (ArtStore)
};

// One per bundle in a process, held through juce::SharedResourcePointer:
// created by the first editor, freed with the last.
class ArtStoreCache
{
public:
    // The store of that table (built on first request); valid while the cache lives.
    ArtStore& forSource (const ArtSource& source);

private:
    juce::CriticalSection lock;
    std::map<const void*, std::unique_ptr<ArtStore>> stores;
};
}

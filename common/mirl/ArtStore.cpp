#include "mirl/ArtStore.h"

namespace mirl
{
bool splitResourceName (const juce::String& identifier, juce::String& base, int& density, juce::String& extension)
{
    const int underscore = identifier.lastIndexOfChar ('_');

    if (underscore <= 0)
        return false;

    auto stem = identifier.substring (0, underscore);
    int stemDensity = 1;

    const auto isDensityDigit = [] (juce::juce_wchar c) { return c >= '1' && c <= '3'; };
    const int length = stem.length();

    // "panel_2x" (underscore form) or "cap02x" (the table's form); only a
    // lower-case "x" after 1, 2 or 3 marks a density.
    if (length >= 3 && stem[length - 3] == '_' && isDensityDigit (stem[length - 2]) && stem[length - 1] == 'x')
    {
        stemDensity = static_cast<int> (stem[length - 2] - '0');
        stem = stem.dropLastCharacters (3);
    }
    else if (length >= 3 && isDensityDigit (stem[length - 2]) && stem[length - 1] == 'x')
    {
        stemDensity = static_cast<int> (stem[length - 2] - '0');
        stem = stem.dropLastCharacters (2);
    }

    if (stem.isEmpty())
        return false;

    base = stem;
    density = stemDensity;
    extension = identifier.substring (underscore + 1).toLowerCase();
    return true;
}

namespace
{
    // Calls back with (base, density, bytes, size) for every resource of the
    // source with that extension (and base, when one is given) that has bytes.
    template <typename Callback>
    void forEachResource (const ArtSource& source, const juce::String& wantedExtension, const juce::String* wantedBase, Callback&& callback)
    {
        for (int i = 0; i < source.count; ++i)
        {
            const char* const identifier = source.names[i];

            if (identifier == nullptr)
                continue;

            juce::String base, extension;
            int density = 1;

            if (! splitResourceName (juce::String::fromUTF8 (identifier), base, density, extension))
                continue;

            if (extension != wantedExtension || (wantedBase != nullptr && base != *wantedBase))
                continue;

            int size = 0;

            if (const char* data = source.getNamedResource (identifier, size))
                callback (base, density, data, size);
        }
    }

    const ArtImage* withPicture (const ArtMap& images, const juce::String& name)
    {
        const auto found = images.find (name.toStdString());

        if (found == images.end() || found->second == nullptr || found->second->best <= 0)
            return nullptr;

        return found->second.get();
    }
}

ArtStore::ArtStore (const ArtSource& source)
{
    if (! source.carriesArt())
        return;

    // The kit's defaults always lie below the product's document, whatever
    // the table order.
    for (const juce::String layer : { "common", "art" })
        forEachResource (source, "json", &layer, [this] (const juce::String&, int, const char* data, int size)
        {
            manifest.addLayer (data, size);
        });

    // Pointers to the encoded bytes only: nothing is decoded until a paint needs it.
    forEachResource (source, "png", nullptr, [this] (const juce::String& base, int density, const char* data, int size)
    {
        if (size <= 0)
            return;

        auto& image = images[base.toStdString()];

        if (image == nullptr)
            image = std::make_unique<ArtImage>();

        image->addResource (density, data, size);
    });
}

const ArtImage* ArtStore::find (const juce::String& name) const
{
    return withPicture (images, name);
}

Skin ArtStore::makeSkin() const
{
    Skin skin;
    skin.knob = find ("knob");
    skin.toggle = find ("toggle");
    skin.button = find ("button");
    skin.lamp = find ("lamp");
    skin.bezel = find ("bezel");
    skin.glyphs = find ("glyphs");
    skin.panel = find ("panel");
    skin.lettering = find ("lettering");
    skin.selector = find ("selector");
    skin.manifest = manifest;
    skin.images = &images;
    return skin;
}

const ArtImage* Skin::art (const juce::String& name) const
{
    return images == nullptr ? nullptr : withPicture (*images, name);
}

float Skin::pixelScale (juce::Graphics& g) const
{
    return g.getInternalContext().getPhysicalPixelScaleFactor() * scale;
}

ArtStore& ArtStoreCache::forSource (const ArtSource& source)
{
    const juce::ScopedLock sl (lock);

    // Keyed by the table's address: every editor of the bundle shares one store,
    // and every source without art shares the store of the null address.
    auto& store = stores[static_cast<const void*> (source.names)];

    if (store == nullptr)
        store = std::make_unique<ArtStore> (source);

    return *store;
}
}

/*
 * Builds in-memory resource tables for tests and hands them to the kit as an mirl::ArtSource,
 * whose lookup is a plain function that takes no context. Each ArtTable owns a Content that holds
 * the listed identifiers, pointers to their names, the bytes for each identifier and a count of
 * lookups. The constructor claims a free slot in a global array. Each slot has its own compiled
 * lookup function, which forwards to that slot's Content::find. The destructor and move assignment
 * free the slot, and source() pairs the name list with the slot's function.
 */
#include "ArtTable.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace testsupport
{
juce::MemoryBlock pngBytes (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock textBytes (const std::string& text)
{
    return { text.data(), text.size() };
}

struct ArtTable::Content
{
    std::deque<std::string> identifiers; // a deque keeps each string (and its c_str) in place
    // Points at strings inside identifiers, which stay put because a deque never moves its
    // elements on push_back. source() hands out names.data(), which moves when this vector grows.
    std::vector<const char*> names;
    std::map<std::string, juce::MemoryBlock> data;
    // Counts every call to find, including misses and null identifiers.
    int lookups = 0;
    std::size_t slot = 0;

    // Sets size to 0 before anything else, so every miss returns nullptr with size 0. A hit
    // returns a pointer into the map's MemoryBlock, and it follows that block if the entry is
    // replaced or edited through bytes().
    const char* find (const char* identifier, int& size)
    {
        ++lookups;
        size = 0;

        if (identifier == nullptr)
            return nullptr;

        const auto found = data.find (identifier);

        if (found == data.end())
            return nullptr;

        size = static_cast<int> (found->second.getSize());
        return static_cast<const char*> (found->second.getData());
    }
};

namespace
{
    // The resource table's lookup takes no context, so each live table holds
    // one of a fixed set of plain functions, each bound to a slot.
    constexpr std::size_t numSlots = 128;
    // Starts all null, and a null entry means the slot is free.
    std::array<ArtTable::Content*, numSlots> slots {};

    // Each instantiation reads only its own slot, so a freed slot answers every lookup with
    // nullptr and size 0.
    template <std::size_t slot>
    const char* lookupInSlot (const char* identifier, int& size)
    {
        if (auto* content = slots[slot])
            return content->find (identifier, size);

        size = 0;
        return nullptr;
    }

    template <std::size_t... slot>
    constexpr std::array<mirl::ArtSource::Lookup, numSlots> makeLookups (std::index_sequence<slot...>)
    {
        return { &lookupInSlot<slot>... };
    }

    // Built at compile time: entry i is lookupInSlot<i>, so the index of a table's slot picks its
    // function.
    constexpr auto slotLookups = makeLookups (std::make_index_sequence<numSlots>());

    // Takes the lowest free slot. When all 128 are taken, it prints a message and aborts rather
    // than sharing a slot.
    std::size_t takeSlot (ArtTable::Content* content)
    {
        for (std::size_t i = 0; i < numSlots; ++i)
            if (slots[i] == nullptr)
            {
                slots[i] = content;
                return i;
            }

        std::fprintf (stderr, "More than %zu test resource tables alive at once\n", numSlots);
        std::abort();
    }

    // For example, base "panel" at density 2 gives "panel2x_png", and density 1 (or less) gives
    // "panel_png".
    std::string identifier (const juce::String& base, int density, const char* extension)
    {
        return (base + (density > 1 ? juce::String (density) + "x" : juce::String()) + "_" + extension).toStdString();
    }
}

ArtTable::ArtTable() : content (std::make_unique<Content>())
{
    content->slot = takeSlot (content.get());
}

// A moved-from table has null content and frees no slot.
ArtTable::~ArtTable()
{
    if (content != nullptr)
        slots[content->slot] = nullptr;
}

// The slot stores the Content pointer, and a move transfers that same object, so the slot stays
// valid with no update.
ArtTable::ArtTable (ArtTable&& other) noexcept = default;

ArtTable& ArtTable::operator= (ArtTable&& other) noexcept
{
    if (this != &other)
    {
        // Frees this table's slot before its Content is destroyed by the assignment below, so the
        // slot never points at a dead Content.
        if (content != nullptr)
            slots[content->slot] = nullptr;

        content = std::move (other.content);
    }

    return *this;
}

ArtTable& ArtTable::add (const std::string& id, juce::MemoryBlock bytes)
{
    // Adding an identifier twice lists its name twice but keeps only the latest bytes.
    listOnly (id);
    content->data[id] = std::move (bytes);
    return *this;
}

ArtTable& ArtTable::add (const std::string& id, const juce::Image& picture)
{
    return add (id, pngBytes (picture));
}

ArtTable& ArtTable::listOnly (const std::string& id)
{
    content->identifiers.push_back (id);
    content->names.push_back (content->identifiers.back().c_str());
    return *this;
}

ArtTable& ArtTable::picture (const juce::String& base, const juce::Image& image, int density)
{
    return add (identifier (base, density, "png"), pngBytes (image));
}

ArtTable& ArtTable::rawPicture (const juce::String& base, const juce::String& bytes, int density)
{
    return add (identifier (base, density, "png"), textBytes (bytes.toStdString()));
}

ArtTable& ArtTable::json (const juce::String& base, const juce::String& text)
{
    return add (identifier (base, 1, "json"), textBytes (text.toStdString()));
}

juce::MemoryBlock& ArtTable::bytes (const std::string& id)
{
    // Throws std::out_of_range for an identifier that has no bytes, such as one added with
    // listOnly.
    return content->data.at (id);
}

mirl::ArtSource ArtTable::source() const
{
    return { content->names.data(), static_cast<int> (content->names.size()), slotLookups[content->slot] };
}

std::unique_ptr<mirl::ArtStore> ArtTable::makeStore() const
{
    return std::make_unique<mirl::ArtStore> (source());
}

int ArtTable::lookups() const
{
    return content->lookups;
}

void ArtTable::resetLookups()
{
    content->lookups = 0;
}

//==============================================================================
SkinFixture::SkinFixture (ArtTable tableToUse) : table (std::move (tableToUse))
{
    build();
}

const mirl::Skin& SkinFixture::build()
{
    // The store is built before the skin because the skin comes from the new store.
    store = table.makeStore();
    skin = store->makeSkin();
    return skin;
}
}

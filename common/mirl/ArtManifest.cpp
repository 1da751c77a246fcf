#include "mirl/ArtManifest.h"

#include <cmath>

namespace mirl
{
namespace
{
    // The value of a property of a JSON object by name, or null. Compared as
    // text so that arbitrary key tokens are never added to the identifier pool.
    const juce::var* propertyOf (const juce::var& object, const juce::String& name)
    {
        auto* obj = object.getDynamicObject();

        if (obj == nullptr || name.isEmpty())
            return nullptr;

        for (auto& property : obj->getProperties())
            if (property.name.toString() == name)
                return &property.value;

        return nullptr;
    }

    // A layout document's number as an int, without undefined behaviour for
    // values far outside the int range.
    int toInt (const juce::var& v)
    {
        if (v.isDouble())
        {
            const auto d = static_cast<double> (v);

            if (std::isnan (d))
                return 0;

            return static_cast<int> (juce::jlimit (-2147483648.0, 2147483647.0, d));
        }

        return static_cast<int> (v);
    }

    bool isRectArray (const juce::var& v)
    {
        return v.isArray() && v.size() >= 4;
    }

    constexpr float radiansPerDegree = 0.017453292f;
}

void ArtManifest::addLayer (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return;

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (data), size);
    auto root = juce::JSON::parse (text);

    // A document that does not parse, or whose root is not an object, is left
    // out: lookups fall through to the layers below.
    if (root.getDynamicObject() != nullptr)
        layers.push_back (std::move (root));
}

juce::var ArtManifest::lookup (const juce::String& dottedKey) const
{
    const auto tokens = juce::StringArray::fromTokens (dottedKey, ".", "");

    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
    {
        const juce::var* v = &*layer;

        for (const auto& token : tokens)
        {
            v = propertyOf (*v, token);

            if (v == nullptr)
                break;
        }

        // A JSON null parses to void, so it counts as no answer too.
        if (v != nullptr && ! v->isVoid())
            return *v;
    }

    return {};
}

juce::Rectangle<float> ArtManifest::rect (const juce::String& name, juce::Rectangle<float> fallback) const
{
    const auto v = lookup ("layout." + name);

    if (! isRectArray (v))
        return fallback;

    return { static_cast<float> (v[0]), static_cast<float> (v[1]), static_cast<float> (v[2]), static_cast<float> (v[3]) };
}

bool ArtManifest::hasRect (const juce::String& name) const
{
    return isRectArray (lookup ("layout." + name));
}

int ArtManifest::frames (const juce::String& artName, int defaultCount) const
{
    const auto v = lookup ("frames." + artName);

    if (v.isVoid())
        return defaultCount;

    return juce::jmax (1, toInt (v));
}

juce::String ArtManifest::glyphOrder (const juce::String& defaultOrder) const
{
    const auto v = lookup ("glyphs.order");
    return v.isVoid() ? defaultOrder : v.toString();
}

juce::Range<float> ArtManifest::knobAngles (juce::Range<float> defaultRange) const
{
    const auto startDegrees = lookup ("knob.startDegrees");
    const auto endDegrees = lookup ("knob.endDegrees");

    if (startDegrees.isVoid() || endDegrees.isVoid())
        return defaultRange;

    const auto start = static_cast<float> (startDegrees) * radiansPerDegree;
    const auto end = static_cast<float> (endDegrees) * radiansPerDegree;
    return { start, juce::jmax (start, end) };
}

juce::Point<int> ArtManifest::designSize (juce::Point<int> defaultSize) const
{
    const auto width = lookup ("design.width");
    const auto height = lookup ("design.height");

    if (width.isVoid() || height.isVoid())
        return defaultSize;

    return { toInt (width), toInt (height) };
}
}

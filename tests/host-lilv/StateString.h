#pragma once

// The string JUCE's LV2 client saves a plug-in's state as: the state's byte
// count in decimal, a dot, then the bytes six bits to a character from JUCE's
// own table, least significant bit first (MemoryBlock::toBase64Encoding).
// Written here without JUCE, so that the lilv tests can make states of their
// own from an honest one.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace statestring
{
inline const std::string& alphabet()
{
    static const std::string table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    return table;
}

inline std::string encode (const std::vector<std::uint8_t>& bytes)
{
    std::string text = std::to_string (bytes.size()) + ".";
    const auto numChars = (bytes.size() * 8 + 5) / 6;

    for (std::size_t i = 0; i < numChars; ++i)
    {
        unsigned sixBits = 0;

        for (std::size_t b = 0; b < 6; ++b)
        {
            const auto bit = i * 6 + b;

            if (bit / 8 < bytes.size())
                sixBits |= (((unsigned) bytes[bit / 8] >> (bit % 8)) & 1u) << b;
        }

        text += alphabet()[sixBits];
    }

    return text;
}

// Decodes a string as the client writes it; throws on anything else.
inline std::vector<std::uint8_t> decode (const std::string& text)
{
    const auto dot = text.find ('.');

    if (dot == std::string::npos || dot == 0)
        throw std::invalid_argument ("not a saved state string: " + text.substr (0, 40));

    std::vector<std::uint8_t> bytes (std::stoul (text.substr (0, dot)), 0);

    for (std::size_t i = dot + 1; i < text.size(); ++i)
    {
        const auto sixBits = alphabet().find (text[i]);

        if (sixBits == std::string::npos)
            throw std::invalid_argument ("not a saved state string: a character outside the table");

        for (std::size_t b = 0; b < 6; ++b)
        {
            const auto bit = (i - dot - 1) * 6 + b;

            if (bit / 8 < bytes.size() && ((sixBits >> b) & 1u) != 0)
                bytes[bit / 8] = (std::uint8_t) (bytes[bit / 8] | (1u << (bit % 8)));
        }
    }

    return bytes;
}
}

#pragma once

// Saved states of the tests' own making, from an honest one. The plug-in
// saves its state as JUCE's binary XML block (AudioProcessor::copyXmlToBinary):
// "VC2!", the text's byte count (32 bits, little-endian), the text, a zero.
// Plain C++, so that the lilv tests can use it without JUCE.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace stateblocks
{
using Bytes = std::vector<std::uint8_t>;

inline Bytes binaryXml (const std::string& text)
{
    Bytes block { 'V', 'C', '2', '!' };

    for (int shift = 0; shift < 32; shift += 8)
        block.push_back ((std::uint8_t) ((text.size() >> shift) & 0xff));

    block.insert (block.end(), text.begin(), text.end());
    block.push_back (0);
    return block;
}

// The text of a block, as long as its header says.
inline std::string textOf (const Bytes& block)
{
    if (block.size() < 8)
        throw std::invalid_argument ("not a binary XML block");

    std::size_t length = 0;

    for (int i = 0; i < 4; ++i)
        length |= (std::size_t) block[(std::size_t) (4 + i)] << (8 * i);

    if (length > block.size() - 8)
        throw std::invalid_argument ("a binary XML block shorter than its text");

    return { block.begin() + 8, block.begin() + 8 + (long) length };
}

// The text with `depth` elements nested one in another before the root's end
// tag (7 bytes each).
inline std::string withNestedElements (const std::string& text, int depth)
{
    const auto rootEnd = text.rfind ("</");

    if (rootEnd == std::string::npos)
        throw std::invalid_argument ("no end tag in the state's text");

    std::string nested;
    nested.reserve ((std::size_t) depth * 7);

    for (int i = 0; i < depth; ++i)
        nested += "<a>";

    for (int i = 0; i < depth; ++i)
        nested += "</a>";

    return text.substr (0, rootEnd) + nested + text.substr (rootEnd);
}

// The text cut before the root's end tag and ended with a UTF-8 lead byte in
// the root's content, one that promises three more bytes than follow.
inline std::string withLeadByteLast (const std::string& text)
{
    const auto rootEnd = text.rfind ("</");

    if (rootEnd == std::string::npos)
        throw std::invalid_argument ("no end tag in the state's text");

    return text.substr (0, rootEnd) + '\xf9';
}
}

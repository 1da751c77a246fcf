#pragma once

// The check a saved state's XML text passes before JUCE's parser reads it.
// JUCE reads its text as UTF-8 up to a terminating zero and parses elements
// by recursion, so a cut character reads past the text and a deep enough
// nesting overflows the stack. This accepts only text that is strict UTF-8
// without a zero byte, in the plain XML the framework writes (an element
// tree with quoted attributes, the five named and numeric character
// references, comments, processing instructions and CDATA sections), whose
// elements nest no deeper than maxDepth. One pass over the bytes: no
// recursion, no allocation.

#include <cstddef>

namespace velmora
{
bool isReadableStateText (const char* text, std::size_t length, int maxDepth) noexcept;
}

#pragma once

// Reads back what the X server shows in a window, children included, and
// clicks in it with the pointer as a user does: the only way a host-side test
// sees the pixels a plug-in's own view painted, or presses a control in it.
// Kept apart from JUCE's headers because Xlib's macros clash with them. Its
// connections are named in X error descriptions; an X error they cause fails
// the test, except the refusal of a capture (see capture).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hosteditortest
{
struct Capture
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb; // 0x00RRGGBB, row by row

    bool valid() const { return width > 0 && height > 0; }
    std::uint32_t at (int x, int y) const { return rgb[(std::size_t) (y * width + x)]; }
};

// Depth of the default screen; pixels are only compared on true-colour screens.
int screenDepth();

// The area (x, y, w, h) of the window with that id; invalid when the server refuses.
Capture capture (unsigned long windowId, int x, int y, int w, int h);

// Moves the pointer to (x, y) in the window with that id and presses and
// releases the first button there; false when the server cannot fake input.
bool click (unsigned long windowId, int x, int y);
}

#pragma once

// A click of the first mouse button through the X server, as a user's
// pointer makes it: the only way a host-side test presses a control in a
// plug-in's own view, which is a native window of the plug-in's own. Kept
// apart from JUCE's headers because Xlib's macros clash with them.

namespace hosteditortest
{
// Moves the pointer to (x, y) in the window with that id and presses and
// releases the button there; false when the server cannot fake input.
bool click (unsigned long windowId, int x, int y);
}

/*
 * Clicks the first pointer button at a point of a window through XTest, on a display connection of
 * its own, and returns false when the display, the extension or the coordinate translation fails.
 */
#include "PointerClick.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

namespace hosteditortest
{
bool click (unsigned long windowId, int x, int y)
{
    const std::unique_ptr<Display, int (*) (Display*)> display (XOpenDisplay (nullptr), XCloseDisplay);

    if (display == nullptr)
        return false;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (! XTestQueryExtension (display.get(), &eventBase, &errorBase, &major, &minor))
        return false;

    int rootX = 0, rootY = 0;
    Window child = 0;

    // XTest moves in root coordinates, so a window whose origin sits at 100,50 turns the point
    // 10,20 into 110,70.
    if (! XTranslateCoordinates (display.get(), (Window) windowId, DefaultRootWindow (display.get()), x, y, &rootX, &rootY, &child))
        return false;

    // The pointer goes back where it was, so that it does not rest over the
    // next window a test opens there.
    Window root = 0, under = 0;
    int wasX = 0, wasY = 0, inX = 0, inY = 0;
    unsigned int mask = 0;
    const bool known = XQueryPointer (display.get(), DefaultRootWindow (display.get()), &root, &under, &wasX, &wasY, &inX, &inY, &mask);

    const auto screen = DefaultScreen (display.get());
    XTestFakeMotionEvent (display.get(), screen, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent (display.get(), Button1, True, CurrentTime);
    XTestFakeButtonEvent (display.get(), Button1, False, CurrentTime);

    // Restored only when XQueryPointer found the pointer on this root's screen.
    if (known)
        XTestFakeMotionEvent (display.get(), screen, wasX, wasY, CurrentTime);

    // Flushes the faked events to the server before the connection closes.
    XSync (display.get(), False);
    return true;
}
}

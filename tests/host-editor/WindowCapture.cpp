/*
 * Each call opens its own X connection and closes it, after a sync, on return, so a depth query,
 * capture or click stands alone. capture reads the window's area as a ZPixmap image and turns each
 * pixel into 0x00RRGGBB by scaling the red, green and blue fields, found from the image's masks,
 * to 0..255. click uses the XTest extension: it moves the pointer to the window point's root
 * coordinates, presses and releases the first button there, then puts the pointer back.
 */
#include "WindowCapture.h"

#include "XErrors.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace hosteditortest
{
namespace
{
    struct Connection
    {
        Connection() : display (XOpenDisplay (nullptr))
        {
            xerrors::nameConnection (display, "the face tests' capture connection");
        }

        ~Connection()
        {
            if (display == nullptr)
                return;

            // Syncing before the name is cleared makes any error from this connection's last
            // requests arrive while it is still named in error descriptions.
            XSync (display, False);
            xerrors::nameConnection (display, {});
            XCloseDisplay (display);
        }

        Connection (const Connection&) = delete;
        Connection& operator= (const Connection&) = delete;

        Display* display;
    };

    // Counts the zero bits below the mask's lowest set bit, so 0xFF00 gives 8; a zero mask gives
    // 0.
    int shiftOf (unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }

    // Scales one colour field to 0..255. For a 5-bit red mask 0xF800, shift is 11 and max is 31,
    // so a field of 31 gives 255 and a field of 16 gives 16 * 255 / 31 = 131. A visual without the
    // field (zero mask) gives 0.
    std::uint32_t channel (unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return 0;

        const auto shift = shiftOf (mask);
        const auto max = mask >> shift;
        return (std::uint32_t) (((pixel & mask) >> shift) * 255 / max);
    }
}

int screenDepth()
{
    Connection c;
    // Without a server the depth is 0.
    return c.display == nullptr ? 0 : DefaultDepth (c.display, DefaultScreen (c.display));
}

Capture capture (unsigned long windowId, int x, int y, int w, int h)
{
    Capture result;
    Connection c;

    if (c.display == nullptr || w <= 0 || h <= 0)
        return result;

    // A window not yet shown, or an area off the screen, is refused with
    // BadMatch (the refusal arrives within the call): no image yet, and the
    // caller looks again.
    XImage* image = nullptr;
    {
        const xerrors::Expected notShownYet { c.display, BadMatch };
        image = XGetImage (c.display, (Window) windowId, x, y, (unsigned int) w, (unsigned int) h, AllPlanes, ZPixmap);
    }

    if (image == nullptr)
        return result;

    result.width = w;
    result.height = h;
    // One entry per pixel, row by row, indexed as row * w + col to match Capture::at.
    result.rgb.resize ((size_t) (w * h));

    for (int row = 0; row < h; ++row)
    {
        for (int col = 0; col < w; ++col)
        {
            const auto p = XGetPixel (image, col, row);
            result.rgb[(size_t) (row * w + col)] = (channel (p, image->red_mask) << 16)
                                                   | (channel (p, image->green_mask) << 8)
                                                   | channel (p, image->blue_mask);
        }
    }

    XDestroyImage (image);
    return result;
}

bool click (unsigned long windowId, int x, int y)
{
    Connection c;

    if (c.display == nullptr)
        return false;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    // A server without XTest cannot fake input, so the click is refused.
    if (! XTestQueryExtension (c.display, &eventBase, &errorBase, &major, &minor))
        return false;

    int rootX = 0, rootY = 0;
    Window child = 0;

    // Fake motion events take root coordinates, so the point in the window is translated to the
    // root first.
    if (! XTranslateCoordinates (c.display, (Window) windowId, DefaultRootWindow (c.display), x, y, &rootX, &rootY, &child))
        return false;

    // The pointer goes back where it was, so that it does not rest over the
    // next window a test opens there.
    Window root = 0, under = 0;
    int wasX = 0, wasY = 0, inX = 0, inY = 0;
    unsigned int mask = 0;
    // Xlib reports False when the pointer is on another screen than the root's; the pointer is
    // then not moved back.
    const bool known = XQueryPointer (c.display, DefaultRootWindow (c.display), &root, &under, &wasX, &wasY, &inX, &inY, &mask);

    const auto screen = DefaultScreen (c.display);
    XTestFakeMotionEvent (c.display, screen, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent (c.display, Button1, True, CurrentTime);
    XTestFakeButtonEvent (c.display, Button1, False, CurrentTime);

    if (known)
        XTestFakeMotionEvent (c.display, screen, wasX, wasY, CurrentTime);

    // The sync makes the server handle the faked events before the connection closes and the call
    // returns.
    XSync (c.display, False);
    return true;
}
}

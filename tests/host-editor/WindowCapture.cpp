#include "WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace hosteditortest
{
namespace
{
    // A refused request (an area off the screen) must not end the process.
    int ignoreErrors (Display*, XErrorEvent*) { return 0; }

    struct Connection
    {
        Connection() : display (XOpenDisplay (nullptr)) {}
        ~Connection()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        Display* display;
    };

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
    return c.display == nullptr ? 0 : DefaultDepth (c.display, DefaultScreen (c.display));
}

Capture capture (unsigned long windowId, int x, int y, int w, int h)
{
    Capture result;
    Connection c;

    if (c.display == nullptr || w <= 0 || h <= 0)
        return result;

    XSync (c.display, False);
    const auto previous = XSetErrorHandler (ignoreErrors);
    XImage* image = XGetImage (c.display, (Window) windowId, x, y, (unsigned int) w, (unsigned int) h, AllPlanes, ZPixmap);
    XSync (c.display, False);
    XSetErrorHandler (previous);

    if (image == nullptr)
        return result;

    result.width = w;
    result.height = h;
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
}


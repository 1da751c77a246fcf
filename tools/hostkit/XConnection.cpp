#include "XConnection.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <vector>

namespace hostkit
{
namespace
{
    Display* asDisplay (void* d) { return static_cast<Display*> (d); }

    int ignoreErrors (Display*, XErrorEvent*) { return 0; }

    // Xlib has one error handler for the whole process.
    XErrorHandler handlerBefore = nullptr;
}

XConnection::XConnection (std::initializer_list<const char*> atoms)
{
    handlerBefore = XSetErrorHandler (ignoreErrors);

    if (std::getenv ("DISPLAY") != nullptr)
        display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    for (const auto* name : atoms)
        XInternAtom (asDisplay (display), name, False);

    wakeAtom = XInternAtom (asDisplay (display), "_HOSTKIT_WAKE", False);
    XFlush (asDisplay (display));
}

XConnection::~XConnection()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));

    XSetErrorHandler (handlerBefore);
}

void XConnection::wake (unsigned long window)
{
    if (display == nullptr || window == 0)
        return;

    // A window may go between finding it and sending to it: the error is ignored.
    auto* d = asDisplay (display);
    std::vector<Window> pending { (Window) window };

    while (! pending.empty())
    {
        const auto w = pending.back();
        pending.pop_back();

        // With no event mask, the message goes to the connection that made the window.
        XEvent message {};
        message.xclient.type = ClientMessage;
        message.xclient.window = w;
        message.xclient.message_type = wakeAtom;
        message.xclient.format = 32;
        XSendEvent (d, w, False, NoEventMask, &message);

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (d, w, &root, &parent, &children, &count) != 0 && children != nullptr)
        {
            pending.insert (pending.end(), children, children + count);
            XFree (children);
        }
    }

    XFlush (d);
}
}

#include "XConnection.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace hostkit
{
namespace
{
    Display* asDisplay (void* d) { return static_cast<Display*> (d); }

    int ignoreErrors (Display*, XErrorEvent*) { return 0; }

    // Xlib has one error handler for the whole process.
    XErrorHandler handlerBefore = nullptr;

    // Far longer than a virtual server takes to reset.
    constexpr std::chrono::seconds displayResetWait { 10 };
}

XConnection::XConnection (std::initializer_list<const char*> atoms)
{
    handlerBefore = XSetErrorHandler (ignoreErrors);

    if (std::getenv ("DISPLAY") == nullptr)
        return;

    // A bare server resets when its last client leaves (the previous test
    // process, say) and drops a connection opened while it does so; the atoms
    // are gone after the reset. Once this connection stands the server cannot
    // reset under the session, so it is opened again until the server takes
    // it (no server at all: given up after a while).
    const auto giveUpAt = std::chrono::steady_clock::now() + displayResetWait;

    while ((display = XOpenDisplay (nullptr)) == nullptr)
    {
        if (std::chrono::steady_clock::now() > giveUpAt)
            return;

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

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

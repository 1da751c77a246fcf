#include "XConnection.h"

#include "XErrors.h"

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

    // The window-manager atoms that JUCE looks up without creating them
    // (juce_linux_XWindowSystem.cpp: most in Atoms::Atoms as it opens its
    // display, the window type as it makes a window) and that a window
    // manager would have made.
    constexpr const char* windowManagerAtoms[] {
        "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
        "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"
    };

    // Far longer than a virtual server takes to reset.
    constexpr std::chrono::seconds displayResetWait { 10 };
}

XConnection::XConnection (const char* name)
{
    xerrors::record();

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

    xerrors::nameConnection (display, name);

    for (const auto* atom : windowManagerAtoms)
        XInternAtom (asDisplay (display), atom, False);

    wakeAtom = XInternAtom (asDisplay (display), "_HOSTKIT_WAKE", False);
    XFlush (asDisplay (display));
}

XConnection::~XConnection()
{
    if (display == nullptr)
        return;

    // Its last errors arrive as it closes, still under its name.
    XSync (asDisplay (display), False);
    xerrors::nameConnection (display, {});
    XCloseDisplay (asDisplay (display));
}

void XConnection::wake (unsigned long window)
{
    if (display == nullptr || window == 0)
        return;

    // Another client may destroy a window between our finding it and our
    // sending to it or asking for its children: that BadWindow is expected,
    // and arrives before this returns.
    auto* d = asDisplay (display);
    const xerrors::Expected windowsGo { display, BadWindow };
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

    XSync (d, False);
}
}

#pragma once

// The host's own connection to the X server, beside the ones JUCE opens (one
// for the host, one more inside each loaded plug-in). Kept apart from JUCE's
// headers because Xlib's macros clash with them.

#include <initializer_list>

namespace hostkit
{
class XConnection
{
public:
    // Opens the display named by DISPLAY (without one, everything here does
    // nothing; a server resetting as its last client left is waited out) and
    // interns `atoms` on it: they then exist for as long as the connection
    // does, since the server cannot reset while it stands.
    //
    // For as long as it lives, an X error no longer ends the process: Xlib's
    // own handler exits, and JUCE puts a handler of its own in place only in a
    // standalone application. With other programs' windows on the same
    // display, errors come in the ordinary course (JUCE asks about the window
    // that has the focus just as its owner destroys it), and a host survives them.
    explicit XConnection (std::initializer_list<const char*> atoms);
    ~XConnection();

    // Sends a message that nobody acts on to `window` and every window below
    // it. JUCE reads its X events only when its connection's socket becomes
    // readable, so events that one of its own round trips has already pulled
    // into Xlib's queue wait there until something else arrives; this message
    // is that something, for every connection that owns a window of the tree.
    void wake (unsigned long window);

    XConnection (const XConnection&) = delete;
    XConnection& operator= (const XConnection&) = delete;

private:
    void* display = nullptr;
    unsigned long wakeAtom = 0;
};
}

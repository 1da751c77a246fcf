#pragma once

// The host's own connection to the X server, beside the ones JUCE opens (one
// for the host, one more inside each loaded plug-in, whose bundle holds a JUCE
// of its own). Kept apart from JUCE's headers because Xlib's macros clash
// with them.

namespace hostkit
{
class XConnection
{
public:
    // Records X errors from now on (see xerrors::record: an error no longer
    // ends the process, and none goes unseen), opens the display named by
    // DISPLAY (without one, everything here does nothing; a server resetting
    // as its last client left is waited out), and names the connection
    // `name` in error descriptions.
    //
    // On a bare X server (xvfb-run, no window manager) some window-manager
    // atoms do not exist yet. JUCE looks them up without creating them when
    // it opens its display and then sends None in their place, which the
    // server refuses with BadAtom. This connection interns them first; they
    // exist for as long as it does, since the server cannot reset while it
    // stands. Open it before JUCE opens its display.
    explicit XConnection (const char* name = "the host kit's own connection");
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

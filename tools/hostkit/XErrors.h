#pragma once

// Every X error the process receives, recorded instead of ignored, so that a
// test can fail on one. Xlib has a single error handler for the whole
// process, shared by every connection in it (the host's JUCE, a loaded
// plug-in's own JUCE, our own): this one notes the connection, the request
// and the resource of each error and lets the process go on, as a host must.
// It also follows every connection the process opens and closes, named or
// not, so that it can tell whose resource an error is on: one of the
// process's own connections, or another process's.
// Plain Xlib, kept apart from JUCE's headers because Xlib's macros clash with
// them; displays are passed as void* (an Xlib Display*).

#include <cstddef>
#include <string>
#include <vector>

namespace xerrors
{
struct Error
{
    const void* display = nullptr;
    std::string connection;     // the connection's name when the error came; empty if it had none
    std::string errorName;      // "BadWindow"
    std::string requestName;    // "X_QueryTree", or empty for an extension's request
    int errorCode = 0;
    int requestCode = 0;        // major opcode
    int minorCode = 0;          // an extension's request within it
    unsigned long resource = 0; // the bad resource id (or value) the server reported
    unsigned long serial = 0;
    // The resource lies outside the id range of every connection of the
    // process: those open when the error came and those closed since the
    // record was last taken (closing destroys a connection's windows, and its
    // errors are often read only later).
    bool outsideProcess = true;
    std::string owner;           // else the connection of the process whose range holds it, as describe names it
};

// Installs the recording handler in place of whatever handles X errors now
// (Xlib's default ends the process). Code that traps errors for a moment
// (JUCE does while it tries shared memory) and restores the handler it found
// hands them back. Returns false if the recording handler had been replaced
// since the last call, so that errors may have gone unrecorded; it is back in
// place either way. The first call also starts following the connections the
// process opens from then on, in any library (a plug-in's JUCE loads Xlib
// itself); call it before the first is opened.
bool record();

// Names a connection in descriptions of its errors and of its resources; an
// empty name forgets it (call before closing it: a later connection may get
// the same address).
void nameConnection (const void* display, const std::string& name);

struct Recorded
{
    std::vector<Error> errors; // oldest first
    std::size_t lost = 0;      // more that came once the record was full
    bool connectionsLost = false; // the process opened more connections than the record can follow
};

// The errors recorded since the last call; the record is emptied.
Recorded takeRecorded();

// "BadWindow (3) from X_QueryTree (15) on resource 0x600001 (of the host's
// JUCE connection) on the host kit's own connection": the owner is named
// when the resource lies in the range of a connection of the process.
std::string describe (const Error&);

// The cause, if the error is one that JUCE is known to make by itself on
// another process's resource (see the table in XErrors.cpp); null for any
// other error, which a check fails on.
const char* knownJuceCause (const Error&);

// Waits until the server has answered every request sent on the connection,
// so that errors it made so far have reached the handler.
void sync (const void* display);

// What a check fails on: syncs `display`, takes the record and describes each
// error but the few JUCE is known to make on another process's windows (those
// go to stderr with their cause), with a line more if the recording handler
// had been replaced, the record was full or it lost track of connections.
std::vector<std::string> takeUnexpected (const void* display);

// While one stands, errors of `errorCode` on `display` are the caller's to
// expect: they are left out of the record. For requests that race with
// other clients by nature, such as sending to a window that another client
// may destroy at any moment. The caller syncs before it goes, so that the
// errors arrive while it stands. One at a time, on one thread.
class Expected
{
public:
    Expected (const void* display, int errorCode);
    ~Expected();

    Expected (const Expected&) = delete;
    Expected& operator= (const Expected&) = delete;

private:
    const void* display;
    int errorCode;
};
}

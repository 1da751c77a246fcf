#pragma once

// Every X error the process receives, recorded instead of ignored, so that a
// test can fail on one. Xlib has a single error handler for the whole
// process, shared by every connection in it (the host's JUCE, a loaded
// plug-in's own JUCE, our own): this one notes the connection, the request
// and the resource of each error and lets the process go on, as a host must.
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
    bool anotherClients = false; // the resource is outside the connection's own id range
};

// Installs the recording handler in place of whatever handles X errors now
// (Xlib's default ends the process). Code that traps errors for a moment
// (JUCE does while it tries shared memory) and restores the handler it found
// hands them back. Returns false if the recording handler had been replaced
// since the last call, so that errors may have gone unrecorded; it is back in
// place either way.
bool record();

// Names a connection in descriptions of its errors; an empty name forgets it
// (call before closing it: a later connection may get the same address).
void nameConnection (const void* display, const std::string& name);

struct Recorded
{
    std::vector<Error> errors; // oldest first
    std::size_t lost = 0;      // more that came once the record was full
};

// The errors recorded since the last call; the record is emptied.
Recorded takeRecorded();

// "BadWindow (3) from X_QueryTree (15) on resource 0x400001 on the host kit's own connection"
std::string describe (const Error&);

// Waits until the server has answered every request sent on the connection,
// so that errors it made so far have reached the handler.
void sync (const void* display);

// What a check fails on: syncs `display`, takes the record and describes each
// error but the few JUCE is known to make on another client's windows (those
// go to stderr with their cause), with a line more if the recording handler
// had been replaced or the record was full.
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

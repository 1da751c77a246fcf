#include "XErrors.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include <X11/Xlib.h>
#include <X11/Xlibint.h>  // a connection's resource id range; after the standard headers, for its min and max macros
#include <X11/Xproto.h>

// Xlib's hooks for the lock of each connection (libX11, locking.c): called
// as every connection of the process is set up (its socket open, its id
// range not yet read) and as it is freed on closing, whoever opened it. A
// plug-in's JUCE loads libX11 itself and looks XOpenDisplay up in it by
// name, so no function of ours could stand in for that one. Set by
// XInitThreads, which Xlib 1.8 calls as it loads. Exported, but declared in
// no installed header.
extern "C"
{
    extern int (*_XInitDisplayLock_fn) (Display*);
    extern void (*_XFreeDisplayLock_fn) (Display*);
}

namespace xerrors
{
namespace
{
    // Fixed storage: the handler and the hooks run inside Xlib, on whichever
    // thread read the error or opened the connection, and should do little
    // there.
    constexpr std::size_t capacity = 256;
    // Open, and closed since the record was last taken, one for each id range
    // (a server serves a few hundred clients at most: their ranges are few,
    // though a test may open and close a connection for each of many reads).
    constexpr std::size_t maxConnections = 512;
    constexpr std::size_t textLength = 96;

    // Core requests have major opcodes below this; above are extensions'.
    constexpr int firstExtensionOpcode = 128;

    using Text = std::array<char, textLength>;

    struct Entry
    {
        const void* display;
        Text connection, errorName, requestName, owner;
        int errorCode, requestCode, minorCode;
        unsigned long resource, serial;
        bool outsideProcess;
    };

    // A connection of the process, followed from its opening.
    struct Connection
    {
        const void* display;       // null: a free slot
        Text name;
        unsigned long base, mask;  // its id range; mask 0 until Xlib has read it from the server
        bool open;
    };

    std::mutex lock;
    std::array<Entry, capacity> entries;
    std::size_t count = 0, lost = 0;
    std::array<Connection, maxConnections> connections {};
    bool connectionsLost = false;  // one opened while every slot was taken: its resources cannot be told apart
    const void* expectedDisplay = nullptr;
    int expectedCode = 0;
    bool installed = false;

    int (*initDisplayLockBefore) (Display*) = nullptr;
    void (*freeDisplayLockBefore) (Display*) = nullptr;

    void copy (Text& to, const char* from)
    {
        std::snprintf (to.data(), to.size(), "%s", from);
    }

    // The rest run with the lock held.

    Connection* findOpen (const void* display)
    {
        for (auto& c : connections)
            if (c.display == display && c.open)
                return &c;

        return nullptr;
    }

    Connection* follow (const void* display)
    {
        if (display == nullptr)
            return nullptr;

        if (auto* known = findOpen (display))
            return known;

        for (auto& c : connections)
        {
            if (c.display == nullptr)
            {
                c = {};
                c.display = display;
                c.open = true;
                return &c;
            }
        }

        connectionsLost = true;
        return nullptr;
    }

    // Read once the connection's setup has come; constant from then on.
    void learnRange (Connection& c)
    {
        if (c.mask != 0 || ! c.open)
            return;

        const auto* d = static_cast<const Display*> (c.display);
        c.base = d->resource_base;
        c.mask = d->resource_mask;
    }

    void describeConnection (Text& to, const Connection& c)
    {
        // Every connection the host side opens is named; the one left in a
        // host process is a loaded plug-in's own (each bundle holds its own JUCE).
        if (c.name[0] != '\0')
            copy (to, c.name.data());
        else
            std::snprintf (to.data(), to.size(), "connection %p, which nobody named: a loaded plug-in's own", c.display);
    }

    int connectionOpening (Display* display)
    {
        const int failed = initDisplayLockBefore != nullptr ? initDisplayLockBefore (display) : 0;

        if (failed == 0)
        {
            const std::lock_guard<std::mutex> guard (lock);
            follow (display);
        }

        return failed;
    }

    void connectionClosing (Display* display)
    {
        {
            // Kept, closed, until the record is next taken: its errors, and
            // other connections' errors on its windows (which closing
            // destroyed), may be read only after it has gone. The server may
            // hand its id range to another process's new client meanwhile; an
            // error on that client's window then reads as ours and fails the
            // check (never a false pass), so a test that needs to tell them
            // apart takes the record before the other client connects.
            const std::lock_guard<std::mutex> guard (lock);

            if (auto* c = findOpen (display))
            {
                learnRange (*c);
                c->open = false;

                // One closed connection of a range stands for all.
                for (auto& other : connections)
                    if (&other != c && other.display != nullptr && ! other.open && other.mask == c->mask && other.base == c->base)
                        other = {};

                if (c->mask == 0)
                    *c = {};  // never set up: it held no range
            }
        }

        if (freeDisplayLockBefore != nullptr)
            freeDisplayLockBefore (display);
    }

    void followConnections()
    {
        static std::once_flag once;
        std::call_once (once, []
        {
            XInitThreads();
            initDisplayLockBefore = std::exchange (_XInitDisplayLock_fn, connectionOpening);
            freeDisplayLockBefore = std::exchange (_XFreeDisplayLock_fn, connectionClosing);
        });
    }

    int recordError (Display* display, XErrorEvent* event)
    {
        Entry e {};
        e.display = display;
        e.errorCode = event->error_code;
        e.requestCode = event->request_code;
        e.minorCode = event->minor_code;
        e.resource = event->resourceid;
        e.serial = event->serial;
        e.outsideProcess = true;

        // Both look-ups read Xlib's tables only; no request goes to the server.
        // "BadWindow (invalid Window parameter)": the name is the first word.
        XGetErrorText (display, event->error_code, e.errorName.data(), (int) e.errorName.size());
        if (auto* space = std::strchr (e.errorName.data(), ' '))
            *space = '\0';

        if (event->request_code < firstExtensionOpcode)
        {
            char code[16];
            std::snprintf (code, sizeof code, "%d", event->request_code);
            XGetErrorDatabaseText (display, "XRequest", code, "", e.requestName.data(), (int) e.requestName.size());
        }

        const std::lock_guard<std::mutex> guard (lock);

        if (display == expectedDisplay && event->error_code == expectedCode)
            return 0;

        if (auto* requester = follow (display))
            copy (e.connection, requester->name.data());

        for (auto& c : connections)
        {
            if (c.display == nullptr)
                continue;

            learnRange (c);

            if (c.mask != 0 && (event->resourceid & ~c.mask) == c.base)
            {
                e.outsideProcess = false;
                describeConnection (e.owner, c);
            }
        }

        if (count < capacity)
            entries[count++] = e;
        else
            ++lost;

        return 0;
    }
}

bool record()
{
    followConnections();
    const auto before = XSetErrorHandler (recordError);
    const std::lock_guard<std::mutex> guard (lock);
    const bool kept = ! installed || before == recordError;
    installed = true;
    return kept;
}

void nameConnection (const void* display, const std::string& name)
{
    followConnections();
    const std::lock_guard<std::mutex> guard (lock);

    if (name.empty())
    {
        if (auto* c = findOpen (display))
            c->name = {};

        return;
    }

    // One opened before the record followed connections joins here.
    if (auto* c = follow (display))
    {
        copy (c->name, name.c_str());
        learnRange (*c);
    }
}

Recorded takeRecorded()
{
    const std::lock_guard<std::mutex> guard (lock);
    Recorded taken;
    taken.lost = lost;
    taken.connectionsLost = connectionsLost;

    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& e = entries[i];
        taken.errors.push_back ({ e.display, e.connection.data(), e.errorName.data(), e.requestName.data(),
                                  e.errorCode, e.requestCode, e.minorCode, e.resource, e.serial,
                                  e.outsideProcess, e.owner.data() });
    }

    count = 0;
    lost = 0;
    connectionsLost = false;

    for (auto& c : connections)
        if (! c.open)
            c = {};

    return taken;
}

namespace
{
    // X errors JUCE 7.0.5 makes by itself, on any connection of its own (the
    // host's, a loaded plug-in's, the tests'), each with its cause in JUCE.
    // Each passes only on a resource outside every connection of the process,
    // another process's, which that process may destroy between two
    // requests: the same error on a window of any connection of the process
    // (the plug-in's own window seen from the host, say) is a fault and fails.
    // To add one: the error and request as a failure describes them, and the
    // JUCE source and function that make it, so that the entry can go when
    // JUCE mends it.
    struct KnownJuceError
    {
        int errorCode;
        int requestCode;
        const char* cause;
    };

    constexpr KnownJuceError knownJuceErrors[] {
        { BadWindow, X_QueryTree,
          "JUCE's isFocused walks up the tree from the window that has the focus, another process's, which may be gone "
          "by then (juce_linux_XWindowSystem.cpp, isParentWindowOf); seen with the test processes' windows side by side" },
    };
}

const char* knownJuceCause (const Error& e)
{
    if (! e.outsideProcess)
        return nullptr;

    for (const auto& known : knownJuceErrors)
        if (known.errorCode == e.errorCode && known.requestCode == e.requestCode)
            return known.cause;

    return nullptr;
}

std::vector<std::string> takeUnexpected (const void* display)
{
    std::vector<std::string> unexpected;

    if (! record())
        unexpected.push_back ("another X error handler had replaced the one that records them, so errors may have gone unseen");

    sync (display);
    const auto recorded = takeRecorded();

    for (const auto& e : recorded.errors)
    {
        if (const auto* cause = knownJuceCause (e))
            std::fprintf (stderr, "an X error JUCE is known to make: %s (%s)\n", describe (e).c_str(), cause);
        else
            unexpected.push_back (describe (e));
    }

    if (recorded.lost > 0)
        unexpected.push_back (std::to_string (recorded.lost) + " more that came after the record was full");

    if (recorded.connectionsLost)
        unexpected.push_back ("the process had more X connections than the record can follow, so an error on one of "
                              "their resources may have been taken for another process's");

    return unexpected;
}

std::string describe (const Error& e)
{
    char request[64];

    if (e.requestCode >= firstExtensionOpcode)
        std::snprintf (request, sizeof request, "request %d.%d (an extension's)", e.requestCode, e.minorCode);
    else
        std::snprintf (request, sizeof request, "%s (%d)", e.requestName.empty() ? "request" : e.requestName.c_str(), e.requestCode);

    std::string described = e.errorName + " (" + std::to_string (e.errorCode) + ") from " + request + " on resource ";

    char resource[32];
    std::snprintf (resource, sizeof resource, "0x%lx", e.resource);
    described += resource;

    if (! e.outsideProcess)
        described += " (of " + e.owner + ")";

    Connection requester {};
    requester.display = e.display;
    copy (requester.name, e.connection.c_str());
    Text connection;
    describeConnection (connection, requester);
    return described + " on " + connection.data();
}

void sync (const void* display)
{
    if (display != nullptr)
        XSync (static_cast<Display*> (const_cast<void*> (display)), False);
}

Expected::Expected (const void* d, int code)
    : display (d), errorCode (code)
{
    const std::lock_guard<std::mutex> guard (lock);
    expectedDisplay = display;
    expectedCode = errorCode;
}

Expected::~Expected()
{
    const std::lock_guard<std::mutex> guard (lock);
    expectedDisplay = nullptr;
    expectedCode = 0;
}
}

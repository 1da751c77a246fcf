#include "XErrors.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <X11/Xlib.h>
#include <X11/Xlibint.h>  // a connection's resource id range; after the standard headers, for its min and max macros
#include <X11/Xproto.h>

namespace xerrors
{
namespace
{
    // Fixed storage: the handler runs inside Xlib, on whichever thread read
    // the error, and should do little there.
    constexpr std::size_t capacity = 256;
    constexpr std::size_t maxNamedConnections = 16;
    constexpr std::size_t textLength = 96;

    // Core requests have major opcodes below this; above are extensions'.
    constexpr int firstExtensionOpcode = 128;

    using Text = std::array<char, textLength>;

    struct Entry
    {
        const void* display;
        Text connection, errorName, requestName;
        int errorCode, requestCode, minorCode;
        unsigned long resource, serial;
        bool anotherClients;
    };

    struct Named
    {
        const void* display;
        Text name;
    };

    std::mutex lock;
    std::array<Entry, capacity> entries;
    std::size_t count = 0, lost = 0;
    std::array<Named, maxNamedConnections> names {};
    const void* expectedDisplay = nullptr;
    int expectedCode = 0;
    bool installed = false;

    void copy (Text& to, const char* from)
    {
        std::snprintf (to.data(), to.size(), "%s", from);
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
        e.anotherClients = (event->resourceid & ~display->resource_mask) != display->resource_base;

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

        for (const auto& n : names)
            if (n.display == display)
                e.connection = n.name;

        if (count < capacity)
            entries[count++] = e;
        else
            ++lost;

        return 0;
    }
}

bool record()
{
    const auto before = XSetErrorHandler (recordError);
    const std::lock_guard<std::mutex> guard (lock);
    const bool kept = ! installed || before == recordError;
    installed = true;
    return kept;
}

void nameConnection (const void* display, const std::string& name)
{
    const std::lock_guard<std::mutex> guard (lock);
    Named* slot = nullptr;

    for (auto& n : names)
        if (n.display == display)
            slot = &n;

    if (name.empty())
    {
        if (slot != nullptr)
            *slot = {};

        return;
    }

    for (auto& n : names)
        if (slot == nullptr && n.display == nullptr)
            slot = &n;

    if (slot != nullptr)
    {
        slot->display = display;
        copy (slot->name, name.c_str());
    }
}

Recorded takeRecorded()
{
    const std::lock_guard<std::mutex> guard (lock);
    Recorded taken;
    taken.lost = lost;

    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& e = entries[i];
        taken.errors.push_back ({ e.display, e.connection.data(), e.errorName.data(), e.requestName.data(),
                           e.errorCode, e.requestCode, e.minorCode, e.resource, e.serial, e.anotherClients });
    }

    count = 0;
    lost = 0;
    return taken;
}

namespace
{
    // X errors JUCE 7.0.5 makes by itself, on any connection of its own (the
    // host's, a loaded plug-in's, the tests'), each with its cause in JUCE.
    // Each counts only on a resource of another client, which that client may
    // destroy between two requests: the same error on a connection's own
    // windows is a fault and fails. To add one: the error and request as a
    // failure describes them, and the JUCE source and function that make it,
    // so that the entry can go when JUCE mends it.
    struct KnownJuceError
    {
        int errorCode;
        int requestCode;
        const char* cause;
    };

    constexpr KnownJuceError knownJuceErrors[] {
        { BadWindow, X_QueryTree,
          "JUCE's isFocused walks up the tree from the window that has the focus, another client's, which may be gone by "
          "then (juce_linux_XWindowSystem.cpp, isParentWindowOf); seen with the test processes' windows side by side" },
    };

    const KnownJuceError* knownJuceError (const Error& e)
    {
        if (! e.anotherClients)
            return nullptr;

        for (const auto& known : knownJuceErrors)
            if (known.errorCode == e.errorCode && known.requestCode == e.requestCode)
                return &known;

        return nullptr;
    }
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
        if (const auto* known = knownJuceError (e))
            std::fprintf (stderr, "an X error JUCE is known to make: %s (%s)\n", describe (e).c_str(), known->cause);
        else
            unexpected.push_back (describe (e));
    }

    if (recorded.lost > 0)
        unexpected.push_back (std::to_string (recorded.lost) + " more that came after the record was full");

    return unexpected;
}

std::string describe (const Error& e)
{
    char request[64];

    if (e.requestCode >= firstExtensionOpcode)
        std::snprintf (request, sizeof request, "request %d.%d (an extension's)", e.requestCode, e.minorCode);
    else
        std::snprintf (request, sizeof request, "%s (%d)", e.requestName.empty() ? "request" : e.requestName.c_str(), e.requestCode);

    char text[320];
    std::snprintf (text, sizeof text, "%s (%d) from %s on resource 0x%lx on ",
                   e.errorName.c_str(), e.errorCode, request, e.resource);

    std::string described = text;

    if (! e.connection.empty())
        return described + e.connection;

    // Every connection the host side opens is named; the one left in a host
    // process is a loaded plug-in's own (each bundle holds its own JUCE).
    std::snprintf (text, sizeof text, "connection %p, which nobody named: a loaded plug-in's own", e.display);
    return described + text;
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

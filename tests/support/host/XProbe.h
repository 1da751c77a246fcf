#pragma once

// Plain Xlib for the tests of the X error record: connections of the test's
// own, windows made and destroyed on them or by another process, and the
// requests that then fail. Kept apart from JUCE's headers, whose names clash
// with Xlib's macros.

#include "XErrors.h"

#include <sys/types.h>

#include <vector>

namespace xprobe
{
// A connection of the test's own. Named in error descriptions, or left
// unnamed as a loaded plug-in's JUCE leaves its own.
class Connection
{
public:
    explicit Connection (const char* name = nullptr);
    ~Connection();

    bool isOpen() const { return display != nullptr; }

    // A top-level window made and destroyed again, the server having done both.
    unsigned long makeAndDestroyWindow();

    // Asks for the window's children; false if the server refused (the
    // error is then in the record).
    bool queryTree (unsigned long window);

    // Every window at and below `window` as the server has them now.
    std::vector<unsigned long> windowsFrom (unsigned long window);

    // Closes the connection before it goes.
    void close();

    Connection (const Connection&) = delete;
    Connection& operator= (const Connection&) = delete;

private:
    void* display = nullptr;
    bool named = false;
};

// A window of another process: a child process makes one and destroys it,
// then holds its connection open until this goes, as another client on the
// same display does.
class WindowOfAnotherProcess
{
public:
    explicit WindowOfAnotherProcess (const char* program);
    ~WindowOfAnotherProcess();

    unsigned long window() const { return id; }

    WindowOfAnotherProcess (const WindowOfAnotherProcess&) = delete;
    WindowOfAnotherProcess& operator= (const WindowOfAnotherProcess&) = delete;

private:
    pid_t child = -1;
    int toChild = -1;
    unsigned long id = 0;
};

bool isBadWindowFromQueryTree (const xerrors::Error&);
}

/*
 * Wraps raw Xlib behind a void* display so the header needs no Xlib. A Connection names itself in
 * the shared X error record while open and unnames itself only after a final XSync, so errors from
 * its own requests are still attributed to it. WindowOfAnotherProcess spawns a helper over two
 * pipes, reads back the id of a window the helper made and destroyed, and keeps the helper running
 * until destruction closes its input.
 */
#include "XProbe.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace xprobe
{
namespace
{
    Display* asDisplay (void* d) { return static_cast<Display*> (d); }
}

Connection::Connection (const char* name)
    : display (XOpenDisplay (nullptr)), named (name != nullptr)
{
    if (display != nullptr && named)
        xerrors::nameConnection (display, name);
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    if (display == nullptr)
        return;

    // Syncing first makes the server report any error still due while the connection is named.
    XSync (asDisplay (display), False);

    if (named)
        xerrors::nameConnection (display, {});

    XCloseDisplay (asDisplay (display));
    display = nullptr;
}

unsigned long Connection::makeAndDestroyWindow()
{
    if (display == nullptr)
        return 0;

    auto* d = asDisplay (display);
    const auto window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 16, 16, 0, 0, 0);
    XSync (d, False);
    XDestroyWindow (d, window);
    XSync (d, False);
    // The id is returned after the window is gone, so later requests that name it fail with
    // BadWindow.
    return window;
}

bool Connection::queryTree (unsigned long window)
{
    if (display == nullptr)
        return false;

    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    const bool answered = XQueryTree (asDisplay (display), window, &root, &parent, &children, &count) != 0;

    if (children != nullptr)
        XFree (children);

    return answered;
}

std::vector<unsigned long> Connection::windowsFrom (unsigned long window)
{
    std::vector<unsigned long> found;

    if (display == nullptr)
        return found;

    // A stack walk: each window is listed, then its children are pushed; a window the server
    // refuses still appears, with nothing below it.
    std::vector<Window> pending { (Window) window };

    while (! pending.empty())
    {
        const auto w = pending.back();
        pending.pop_back();
        found.push_back (w);

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (asDisplay (display), w, &root, &parent, &children, &count) != 0 && children != nullptr)
        {
            pending.insert (pending.end(), children, children + count);
            XFree (children);
        }
    }

    return found;
}

WindowOfAnotherProcess::WindowOfAnotherProcess (const char* program)
{
    int in[2], out[2];

    if (pipe (in) != 0)
        return;

    if (pipe (out) != 0)
    {
        ::close (in[0]);
        ::close (in[1]);
        return;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose (&actions, in[1]);
    posix_spawn_file_actions_addclose (&actions, out[0]);

    char* const argv[] = { const_cast<char*> (program), nullptr };
    const bool spawned = posix_spawn (&child, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    ::close (in[0]);
    ::close (out[1]);

    if (! spawned)
    {
        child = -1;
        ::close (in[1]);
        ::close (out[0]);
        return;
    }

    // The parent keeps only the write end of the child's stdin and the read end of its stdout, so
    // the child sees end of input once toChild closes.
    toChild = in[1];

    // The child writes the window's id once it has made and destroyed it.
    if (auto* fromChild = fdopen (out[0], "r"))
    {
        // The read blocks until the child prints the id in hex or closes its output; anything
        // unreadable leaves id at 0.
        if (std::fscanf (fromChild, "%lx", &id) != 1)
            id = 0;

        std::fclose (fromChild);
    }
    else
    {
        ::close (out[0]);
    }
}

WindowOfAnotherProcess::~WindowOfAnotherProcess()
{
    if (toChild >= 0)
        ::close (toChild);  // the child's cue to close its connection and end

    if (child > 0)
    {
        int status = 0;
        waitpid (child, &status, 0);
    }
}

bool isBadWindowFromQueryTree (const xerrors::Error& e)
{
    return e.errorCode == BadWindow && e.requestCode == X_QueryTree;
}
}

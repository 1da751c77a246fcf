// The X error record lets pass only what JUCE is known to make on another
// process's windows. Whose window it is decides: an error on a window of any
// connection of this process (a loaded plug-in's own JUCE, which has made no
// error and has no name, included) fails the check, one on a window of a
// separate process passes.

#include <gtest/gtest.h>

#include "XErrors.h"
#include "XProbe.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
enum class Owner
{
    askingConnection,   // the connection that asks
    otherConnection,    // another of the process's, unnamed, that has made no error
    closedConnection,   // the same, closed before the error is read
    otherProcess        // a child process's, open until after the check
};

struct Case
{
    const char* name;
    Owner owner;
    bool passes;
    const char* ownerInDescription;  // what the failure says of the window's owner; null: nothing
};

constexpr const char* asking = "the X error test's asking connection";

constexpr Case cases[] {
    { "the asking connection's own window", Owner::askingConnection, false, "(of the X error test's asking connection)" },
    { "a window of another connection of the process", Owner::otherConnection, false, "which nobody named" },
    { "a window of a connection of the process closed since", Owner::closedConnection, false, "which nobody named" },
    { "a window of a separate process", Owner::otherProcess, true, nullptr },
};

// The errors recorded on `window`; each other error fails as a check would fail it.
std::vector<xerrors::Error> errorsOn (unsigned long window)
{
    std::vector<xerrors::Error> on;

    for (const auto& e : xerrors::takeRecorded().errors)
    {
        if (e.resource == window)
            on.push_back (e);
        else if (xerrors::knownJuceCause (e) == nullptr)
            ADD_FAILURE() << "X error beside the one made here: " << xerrors::describe (e);
    }

    return on;
}

TEST (XErrorRecord, anErrorOnADestroyedWindowPassesOnlyWhenAnotherProcessMadeIt)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";

    for (const auto& c : cases)
    {
        // The record keeps a closed connection's id range until it is taken,
        // and the server hands a freed range to the next client to connect:
        // the earlier cases' connections are forgotten here, or the child
        // process's window could lie in one of their ranges and read as ours.
        errorsOn (0);

        xprobe::Connection asker (asking);
        ASSERT_TRUE (asker.isOpen()) << c.name;

        std::unique_ptr<xprobe::Connection> other;
        std::unique_ptr<xprobe::WindowOfAnotherProcess> otherProcess;
        unsigned long window = 0;

        switch (c.owner)
        {
            case Owner::askingConnection:
                window = asker.makeAndDestroyWindow();
                break;

            case Owner::otherConnection:
            case Owner::closedConnection:
                other = std::make_unique<xprobe::Connection>();
                window = other->makeAndDestroyWindow();

                if (c.owner == Owner::closedConnection)
                    other->close();

                break;

            case Owner::otherProcess:
                otherProcess = std::make_unique<xprobe::WindowOfAnotherProcess> (VELMORA_X_WINDOW_OF_ANOTHER_PROCESS);
                window = otherProcess->window();
                break;
        }

        ASSERT_NE (window, 0ul) << c.name << ": the window was made";
        EXPECT_FALSE (asker.queryTree (window)) << c.name << ": the server refuses to look into a destroyed window";

        const auto on = errorsOn (window);
        ASSERT_EQ (on.size(), 1u) << c.name << ": one error on the window";
        const auto& e = on.front();
        const auto described = xerrors::describe (e);

        EXPECT_TRUE (xprobe::isBadWindowFromQueryTree (e)) << c.name << ": " << described;
        EXPECT_EQ (e.connection, asking) << c.name << ": " << described;
        EXPECT_EQ (e.outsideProcess, c.passes) << c.name << ": " << described;
        EXPECT_EQ (xerrors::knownJuceCause (e) != nullptr, c.passes)
            << c.name << ": " << (c.passes ? "let pass" : "fails the check") << ": " << described;

        if (c.ownerInDescription != nullptr)
            EXPECT_NE (described.find (c.ownerInDescription), std::string::npos) << c.name << ": " << described;
        else
            EXPECT_EQ (described.find ("(of "), std::string::npos) << c.name << ": " << described;
    }
}
}

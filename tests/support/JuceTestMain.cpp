// The main of every test that runs on the plug-in's shared code: JUCE's
// message manager and GUI support exist for the whole run, as in a host.
// Every X error is recorded from the start, and a test fails on any that came
// while it ran: here JUCE's connection is the plug-in code's own.

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "XConnection.h"
#include "XErrorCheck.h"
#include "XErrors.h"

// JUCE's own display is declared with its X headers, asked for here only;
// Xlib's macros follow, so nothing below may use their names.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr const char* juceConnection = "JUCE's connection (the code under test)";

const void* juceDisplay = nullptr;

std::vector<std::string> recordedXErrors() { return xerrors::takeUnexpected (juceDisplay); }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Before JUCE opens its display (see hostkit::XConnection).
    hostkit::XConnection x11 ("the tests' own connection");
    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        juceDisplay = juce::XWindowSystem::getInstance()->getDisplay();
        xerrors::nameConnection (juceDisplay, juceConnection);

        ::testing::UnitTest::GetInstance()->listeners().Append (new testsupport::XErrorListener (recordedXErrors));
        result = RUN_ALL_TESTS();
    }

    // JUCE has closed its display: what came as it did is still the tests'.
    const auto* closed = std::exchange (juceDisplay, nullptr);

    for (const auto& error : recordedXErrors())
    {
        std::fprintf (stderr, "X error as JUCE closed its display: %s\n", error.c_str());
        result = 1;
    }

    xerrors::nameConnection (closed, {});
    return result;
}

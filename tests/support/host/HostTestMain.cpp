// The host tests' main: a home of the process's own whose ~/.lv2 holds only
// the built bundle (JUCE's LV2 hosting looks nowhere else that we control),
// then JUCE's message machinery for the whole run. Every test fails on the X
// errors that came while it ran, beyond the few JUCE's hosting side is known
// to make; the run fails on those that came as the session closed.

#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "XErrorCheck.h"

namespace
{
std::unique_ptr<hostkit::Session> theSession;

struct SessionEnvironment final : ::testing::Environment
{
    void SetUp() override { theSession = std::make_unique<hostkit::Session>(); }

    void TearDown() override
    {
        theSession.reset();
        testsupport::failOnXErrors (hostkit::Session::unexpectedXErrors, "as the hosting session closed");
    }
};
}

hostkit::Session& hosttest::session()
{
    return *theSession;
}

#if defined(VELMORA_SANITIZER_THREAD)
// A race in JUCE's own hosting code, which the host tests run but which is
// not the plug-in's: JUCE's LV2 host reads the plug-in's output control port
// (its latency) on the message thread to forward it to the plug-in's editor,
// while the plug-in writes it in run on the audio thread, as LV2 lets it
// (juce_LV2PluginFormat.cpp, writeOutputPorts, from postAllParametersToUi and
// postChangedParametersToUi). The suppression names that reading function
// alone; it is inlined, and found through the line tables of a sanitizer
// build (VelmoraBuild.cmake).
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions()
{
    return "race:juce::lv2_host::ControlPortAccelerationStructure::writeOutputPorts\n";
}
#endif

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (! hostkit::useLv2BundleInPrivateHome (hosttest::lv2Bundle(), juce::File (VELMORA_HOST_TEST_HOME)))
    {
        std::fprintf (stderr, "Could not link %s into a private ~/.lv2\n", VELMORA_LV2_BUNDLE);
        return 1;
    }

    ::testing::AddGlobalTestEnvironment (new SessionEnvironment());
    ::testing::UnitTest::GetInstance()->listeners().Append (new testsupport::XErrorListener (hostkit::Session::unexpectedXErrors));
    return RUN_ALL_TESTS();
}

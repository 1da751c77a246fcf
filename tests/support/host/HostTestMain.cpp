// The host tests' main: a home of the process's own whose ~/.lv2 holds only
// the built bundle (JUCE's LV2 hosting looks nowhere else that we control),
// then JUCE's message machinery for the whole run.

#include <gtest/gtest.h>

#include "HostTestSupport.h"

namespace
{
std::unique_ptr<hostkit::Session> theSession;

struct SessionEnvironment final : ::testing::Environment
{
    void SetUp() override { theSession = std::make_unique<hostkit::Session>(); }
    void TearDown() override { theSession.reset(); }
};
}

hostkit::Session& hosttest::session()
{
    return *theSession;
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (! hostkit::useLv2BundleInPrivateHome (hosttest::lv2Bundle(), juce::File (VELMORA_HOST_TEST_HOME)))
    {
        std::fprintf (stderr, "Could not link %s into a private ~/.lv2\n", VELMORA_LV2_BUNDLE);
        return 1;
    }

    ::testing::AddGlobalTestEnvironment (new SessionEnvironment());
    return RUN_ALL_TESTS();
}

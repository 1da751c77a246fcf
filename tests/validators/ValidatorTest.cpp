// The built bundles as the peers' validators judge them: Steinberg's VST3
// validator with its extended tests, and pluginval at its strictest on both
// bundles, the LV2 one found by its URI in the tests' private ~/.lv2. The
// validators are prebuilt in a folder beside the project's own checkout; a
// user's clone has no such folder, and there these tests are skipped.

#include <gtest/gtest.h>

#include "HostTestSupport.h"

#include <cstdlib>
#include <iostream>
#include <regex>
#include <string>

namespace
{
using hostkit::Format;

const juce::File validatorsFolder { VELMORA_VALIDATORS_DIR };

// One seed for pluginval's random choices (fuzzed parameter values and the
// like): every run validates the same way, so a failure can be reproduced
// and never comes and goes by chance.
constexpr const char* pluginvalSeed = "0x5eed";

// pluginval stops a test that prints nothing for this long (its own default
// is 30 s; loaded or sanitizer-built runs need more). The test's CTest
// timeout stays above it, so a hang ends with pluginval's message.
constexpr const char* pluginvalSilenceMs = "60000";

// The command that runs a validator. The validators are plain builds, and a
// bundle built with the address or thread sanitizer loads only into a process
// whose sanitizer runtime came first; only the bundle's own, instrumented code
// is judged there, not the validator's.
juce::StringArray validatorCommand (const juce::File& validator)
{
    juce::StringArray command;

   #ifdef VELMORA_SANITIZER_RUNTIME
    const auto withOption = [] (const char* variable, const char* option)
    {
        const char* current = std::getenv (variable);
        return juce::String (variable) + "=" + (current != nullptr ? juce::String (current) + " " : juce::String()) + option;
    };

    command.add ("env");
    command.add (juce::String ("LD_PRELOAD=") + VELMORA_SANITIZER_RUNTIME);
    #if defined(VELMORA_SANITIZER_THREAD)
     command.add (withOption ("TSAN_OPTIONS", "ignore_noninstrumented_modules=1"));
    #else
     command.add (withOption ("ASAN_OPTIONS", "detect_leaks=0"));  // the validator's leaks are not ours
    #endif
   #endif

    command.add (validator.getFullPathName());
    return command;
}

// Why the validator cannot run here (its folder is absent), or nothing.
juce::String whyAbsent (const juce::File& validator)
{
    if (validator.existsAsFile())
        return {};

    return validator.getFullPathName() + " is absent: the prebuilt validators live beside the project's own "
           "checkout (../shared/validators), not in a user's clone";
}

//==============================================================================
// The extended tests (-e) number in the hundreds (537 in SDK 3.7.14), the
// basic ones in the tens: fewer means the extended suite did not run.
constexpr int extendedTestsAtLeast = 500;

// "Result: 536 tests passed, 1 tests failed": the validator's only count.
struct Vst3Result
{
    int results = 0, passed = -1, failed = -1;
};

Vst3Result readResult (const juce::String& output)
{
    static const std::regex resultLine (R"(Result: (\d+) tests passed, (\d+) tests failed)");
    Vst3Result r;

    for (const auto& line : juce::StringArray::fromLines (output))
    {
        std::smatch m;
        const auto text = line.toStdString();

        if (std::regex_search (text, m, resultLine))
        {
            ++r.results;
            r.passed = std::stoi (m[1]);
            r.failed = std::stoi (m[2]);
        }
    }

    return r;
}

// The validator's failed sections ("[Scan Programs]"), each with its ERROR lines.
juce::String failedSections (const juce::String& output)
{
    juce::String failed, section, errors;

    for (const auto& line : juce::StringArray::fromLines (output))
    {
        if (line.startsWith ("[") && line.endsWith ("]"))
        {
            if (line.contains ("Failed"))
            {
                failed << section << errors << "\n";
            }
            else if (line != "[Succeeded]")
            {
                section = line;
                errors.clear();
            }
        }
        else if (line.startsWith ("ERROR"))
        {
            errors << "\n    " << line;
        }
    }

    return failed;
}

TEST (Vst3Validator, extendedTestsAllPassOnTheVst3Bundle)
{
    const auto validator = validatorsFolder.getChildFile ("vst3-validator");

    if (const auto why = whyAbsent (validator); why.isNotEmpty())
        GTEST_SKIP() << why;

    auto command = validatorCommand (validator);
    command.addArray ({ "-e", hosttest::vst3Bundle().getFullPathName() });
    const auto run = hosttest::runTool (command);
    ASSERT_TRUE (run.started) << run.output;

    // A crash reads as exit code 0, and the count is the validator's verdict.
    const auto result = readResult (run.output);
    ASSERT_EQ (result.results, 1) << "one result line:\n" << run.output;
    EXPECT_GE (result.passed + result.failed, extendedTestsAtLeast) << "the extended suite ran";
    EXPECT_EQ (result.failed, 0) << "failed:\n" << failedSections (run.output);
    EXPECT_EQ (run.exitCode, 0);
}

//==============================================================================
using Pluginval = hosttest::BundleTest;

// Every test of the strictest level, the editor's included where there is a
// display, on the bundle as a host finds it (the VST3 by its path, the LV2 by
// its URI).
//
// Known fault of the validator itself: the JUCE 7.0.5 inside pluginval has a
// race in MessageManager::Lock (Lock::abort sets abortWait before it signals
// lockedEvent, so a waiting thread can leave and free its Lock first). JUCE's
// VST3 hosting takes that lock for every getText and getValueForText, so on
// a heavily loaded machine pluginval's VST3 run very rarely aborts in
// pthread_mutex_lock or hangs in pthread_cond_broadcast, in its message
// thread, inside "Automatable Parameters" or "Fuzz parameters".
TEST_P (Pluginval, strictestLevelPasses)
{
    const auto validator = validatorsFolder.getChildFile ("pluginval");

    if (const auto why = whyAbsent (validator); why.isNotEmpty())
        GTEST_SKIP() << why;

    auto command = validatorCommand (validator);
    command.addArray ({ "--strictness-level", "10", "--random-seed", pluginvalSeed, "--timeout-ms", pluginvalSilenceMs });

    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        std::cout << "no display (run under xvfb-run): pluginval's editor tests are left out\n";
        command.add ("--skip-gui-tests");
    }

    command.addArray ({ "--validate", hosttest::identifierFor (GetParam()) });
    const auto run = hosttest::runTool (command);
    ASSERT_TRUE (run.started) << run.output;

    const auto lines = juce::StringArray::fromLines (run.output.trimEnd());
    EXPECT_EQ (lines[lines.size() - 1].toStdString(), "SUCCESS") << what() << ":\n" << run.output;
    EXPECT_EQ (run.exitCode, 0) << what();
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, Pluginval, ::testing::Values (Format::vst3, Format::lv2), hosttest::formatTestName);
}

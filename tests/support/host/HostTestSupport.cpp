/*
 * Helpers shared by the host tests: the plug-in's own parameters picked from a hosted instance,
 * external tools run under coreutils' timeout, and the per-format fixtures. BundleTest::load asks
 * the process's one session for the bundle chosen by the test's format parameter; loadPrepared and
 * openTwoEditors build on it in turn, so each failure report carries the caller's context.
 */
#include "HostTestSupport.h"

namespace hosttest
{
juce::Array<juce::AudioProcessorParameter*> ourParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> result;

    // Only hosted parameters, which have IDs, are kept; those LV2 hosting makes for ports carry a
    // "sym:" prefix and are dropped.
    for (auto* p : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (! hosted->getParameterID().startsWith ("sym:"))
                result.add (p);

    return result;
}

juce::AudioProcessorParameter* ours (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : ourParameters (instance))
        if (p->getName (100) == name)
            return p;

    return nullptr;
}

std::string formatTestName (const ::testing::TestParamInfo<hostkit::Format>& info)
{
    return hostkit::formatName (info.param).toStdString();
}

namespace
{
// A tool still running after this long has hung (pluginval's own watchdog, at
// the hang limit, speaks well before). coreutils' timeout ends it together with
// any children of its own, so its output closes and the read returns.
constexpr int toolLimitSeconds = 5 * hostkit::hangLimitMs / 1000;
constexpr int killAfterSeconds = 10;  // for a tool that ignores the polite signal
constexpr int timedOut = 124;         // timeout's exit code when it ended the tool
constexpr int notRun = 126, notFound = 127;
}

ToolRun runTool (const juce::StringArray& command)
{
    ToolRun run;
    juce::ChildProcess process;
    // The tool runs under timeout, which signals it after toolLimitSeconds and kills it a further
    // killAfterSeconds later.
    juce::StringArray bounded { "timeout", "--kill-after=" + juce::String (killAfterSeconds), juce::String (toolLimitSeconds) };
    bounded.addArray (command);

    if (! process.start (bounded, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        run.output = "could not start " + command[0];
        return run;
    }

    run.output = process.readAllProcessOutput();  // until the tool closes its output, or timeout ends it

    // The wait covers both timeout limits plus one hang limit, in milliseconds, so timeout gets to
    // end the tool before this wait gives up.
    if (! process.waitForProcessToFinish ((toolLimitSeconds + killAfterSeconds) * 1000 + hostkit::hangLimitMs))
    {
        process.kill();
        run.output << "\n(" << command[0] << " closed its output but did not exit; killed)";
        return run;
    }

    const auto code = (int) process.getExitCode();
    // Codes 126 and 127 are timeout's own for a command it could not run or could not find; any
    // other code means the tool started.
    run.started = code != notRun && code != notFound;

    // A timed-out run leaves exitCode at -1, so a test expecting 0 fails too.
    if (code == timedOut)
        run.output << "\n(" << command[0] << " ran for over " << toolLimitSeconds << " s; ended)";
    else
        run.exitCode = code;

    return run;
}

//==============================================================================
std::unique_ptr<juce::AudioPluginInstance> BundleTest::load (const std::string& context)
{
    juce::String error;
    auto instance = session().load (GetParam(), identifierFor (GetParam()), rate48k, blockSize, error);
    // EXPECT rather than ASSERT: the failure is recorded and the null instance goes back for the
    // caller to check.
    EXPECT_NE (instance, nullptr) << context << (context.empty() ? "" : ": ") << error;
    return instance;
}

std::unique_ptr<juce::AudioPluginInstance> BundleTest::loadPrepared (const std::string& context, const std::string& prepareMessage)
{
    auto instance = load (context);

    if (instance != nullptr)
    {
        EXPECT_TRUE (hostkit::prepare (*instance, rate48k, blockSize)) << prepareMessage;
    }

    return instance;
}

//==============================================================================
void BundleEditorTest::SetUp()
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display (run under xvfb-run)";
}

void BundleEditorTest::openTwoEditors (const std::string& context, const std::string& prepareMessage)
{
    a = loadPrepared (context, prepareMessage);
    b = loadPrepared (context, prepareMessage);
    // ASSERT returns from this void method, so no window is made when either load failed.
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);

    first = std::make_unique<hostkit::EditorWindow> (*a);
    second = std::make_unique<hostkit::EditorWindow> (*b);
    ASSERT_TRUE (first->isOpen()) << what();
    ASSERT_TRUE (second->isOpen()) << what();
}
}

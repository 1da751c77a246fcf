#include "HostTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace hosttest
{
juce::Array<juce::AudioProcessorParameter*> ourParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> result;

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
// A started tool's output, read on a thread of its own: JUCE reads a child's
// output with a blocking fread, so only another thread can keep a deadline.
// Shared with the reader, which may outlive the run when a killed tool's own
// children still hold its output open.
struct ToolOutput
{
    juce::ChildProcess process;
    std::mutex lock;
    std::condition_variable arrived;
    juce::MemoryOutputStream bytes;                    // guarded by lock
    std::chrono::steady_clock::time_point lastByteAt; // guarded by lock
    bool closed = false;                               // guarded by lock

    void readToTheEnd()
    {
        char byte = 0;

        // One byte at a time, so that each is seen as it comes (a larger read
        // waits until it is full).
        while (process.readProcessOutput (&byte, 1) > 0)
        {
            const std::lock_guard<std::mutex> held (lock);
            bytes.writeByte (byte);
            lastByteAt = std::chrono::steady_clock::now();  // the waiter looks at it when its deadline comes
        }

        const std::lock_guard<std::mutex> held (lock);
        closed = true;
        arrived.notify_all();
    }
};

// How long a killed tool's output may take to close; its own children may hold it
// open for longer, and then the reader is left to them.
constexpr std::chrono::seconds closeAfterKill { 1 };
}

ToolRun runTool (const juce::StringArray& command)
{
    ToolRun run;
    const auto tool = std::make_shared<ToolOutput>();

    if (! tool->process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        run.output = "could not start " + command[0];
        return run;
    }

    run.started = true;
    tool->lastByteAt = std::chrono::steady_clock::now();
    std::thread reader ([tool] { tool->readToTheEnd(); });

    // A tool that works prints as it goes: one silent for twice the hang limit
    // has hung. Twice, so that a tool with a watchdog of its own set to the
    // limit (pluginval's) reports its hang before it is killed.
    const std::chrono::milliseconds silenceLimit { 2 * hostkit::hangLimitMs };
    std::unique_lock<std::mutex> held (tool->lock);

    while (! tool->closed && std::chrono::steady_clock::now() - tool->lastByteAt < silenceLimit)
        tool->arrived.wait_until (held, tool->lastByteAt + silenceLimit);

    if (! tool->closed)
    {
        tool->process.kill();
        tool->arrived.wait_for (held, closeAfterKill, [&] { return tool->closed; });
        run.output = tool->bytes.toString();
        run.output << "\n(" << command[0] << " printed nothing for " << silenceLimit.count() << " ms; killed)";

        if (tool->closed)
        {
            held.unlock();
            reader.join();
        }
        else
        {
            reader.detach();  // blocked on an output the tool's children still hold; it owns what it reads
        }

        return run;
    }

    run.output = tool->bytes.toString();
    held.unlock();
    reader.join();

    if (! tool->process.waitForProcessToFinish (hostkit::hangLimitMs))
    {
        tool->process.kill();
        run.output << "\n(" << command[0] << " closed its output but did not exit; killed)";
        return run;
    }

    run.exitCode = (int) tool->process.getExitCode();
    return run;
}

//==============================================================================
std::unique_ptr<juce::AudioPluginInstance> BundleTest::load (const std::string& context)
{
    juce::String error;
    auto instance = session().load (GetParam(), identifierFor (GetParam()), rate48k, blockSize, error);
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
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);

    first = std::make_unique<hostkit::EditorWindow> (*a);
    second = std::make_unique<hostkit::EditorWindow> (*b);
    ASSERT_TRUE (first->isOpen()) << what();
    ASSERT_TRUE (second->isOpen()) << what();
}
}

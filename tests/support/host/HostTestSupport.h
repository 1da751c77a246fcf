#pragma once

// What every host test shares: the hosting session (one per process), where
// the built bundles are, the plug-in's own parameters as a host lists them,
// and fixtures for tests run once for each built bundle.

#include "DspMeasure.h"
#include "HostKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace hostkit
{
// Test names and messages say "VST3" or "LV2".
inline void PrintTo (Format f, std::ostream* os) { *os << formatName (f); }
}

namespace hosttest
{
hostkit::Session& session();

inline juce::File vst3Bundle() { return juce::File (VELMORA_VST3_BUNDLE); }
inline juce::File lv2Bundle() { return juce::File (VELMORA_LV2_BUNDLE); }
inline juce::String lv2Uri() { return VELMORA_LV2_URI; }

// The VST3 bundle's path or the LV2 plug-in's URI, as a host names them.
inline juce::String identifierFor (hostkit::Format f)
{
    return f == hostkit::Format::vst3 ? vst3Bundle().getFullPathName() : lv2Uri();
}

// The rate and block size the host tests run at.
using dsptest::rate48k;
inline constexpr int blockSize = 512;

// The plug-in's own parameters: LV2 hosting adds parameters for some ports
// (e.g. "enabled") whose IDs start with "sym:".
juce::Array<juce::AudioProcessorParameter*> ourParameters (juce::AudioPluginInstance&);

// The plug-in's own parameter of that name, or null.
juce::AudioProcessorParameter* ours (juce::AudioPluginInstance&, const juce::String& name);

// Names the instantiations of a test "VST3" and "LV2".
std::string formatTestName (const ::testing::TestParamInfo<hostkit::Format>&);

// A command-line tool run to its end (the LV2 tools, the validators).
struct ToolRun
{
    bool started = false;
    juce::String output;  // stdout and stderr together
    int exitCode = -1;    // JUCE reads a tool killed by a signal as 0: judge the output too
};

// A tool that runs for over five hang limits has hung: it is ended with its
// children, and its output says so after what it printed.
ToolRun runTool (const juce::StringArray& command);

//==============================================================================
// A test run once for each built bundle, the bundle's format its parameter.
class BundleTest : public ::testing::TestWithParam<hostkit::Format>
{
protected:
    std::string what() const { return hostkit::formatName (GetParam()).toStdString(); }

    // The bundle loaded at 48 kHz in blocks of 512. A failure reports the
    // host's error, after `context` and ": " where a context is given.
    std::unique_ptr<juce::AudioPluginInstance> load (const std::string& context = {});

    // Loaded and prepared for stereo in and out; a refused layout reports `prepareMessage`.
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared (const std::string& context = {},
                                                             const std::string& prepareMessage = {});
};

// A test of the bundle's editor in windows; skipped without a display.
class BundleEditorTest : public BundleTest
{
protected:
    void SetUp() override;

    // Two prepared instances of the bundle (a, b), each with its editor open
    // in a window of its own (first, second); messages as for loadPrepared.
    void openTwoEditors (const std::string& context = {}, const std::string& prepareMessage = {});

    std::unique_ptr<juce::AudioPluginInstance> a, b;
    std::unique_ptr<hostkit::EditorWindow> first, second;
};
}

#pragma once

// What every host test shares: the hosting session (one per process) and
// where the built bundles are.

#include "HostKit.h"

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
}

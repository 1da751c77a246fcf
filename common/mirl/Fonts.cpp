// The kit's two fonts. JUCE 7.0.5 has no juce::FontOptions: a juce::Font made
// from a height alone is the framework's default typeface and style at that
// height, which is what the options with only a height give; the title font is
// the same font with the style name "Bold". This is the one place that builds them.

#include "mirl/LookAndFeel.h"

namespace mirl
{
juce::Font LookAndFeel::bodyFont (float height)
{
    return juce::Font (height);
}

juce::Font LookAndFeel::titleFont (float height)
{
    return juce::Font (height).withTypefaceStyle ("Bold");
}
}

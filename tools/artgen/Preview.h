#pragma once

#include "Layout.h"

#include <array>
#include <map>

namespace artgen
{

/** Every picture by name, at densities 1, 2 and 3 (index 0, 1, 2). */
using Pictures = std::map<juce::String, std::array<juce::Image, 3>>;

/** What a preview shows of the face's moving state. */
struct Scene
{
    float pointerDegrees = 0;   // as the face turns the pointer picture
    bool on = true;
    float glow = 0.5f;
    float trayOffset = 0;       // the tray's displacement as a fraction (0: not drawn)
    float trayJudder = 0;       // design pixels sideways
    bool ejectPressed = false;
};

/** The face composed the way the product editor paints it: the panel, then the
    reels, the curve window with a flat curve, tray and eject button, ON switch
    and lamp, pointer and the caps at 0 dB, each stretched into its rectangle. */
juce::Image composeFace (const Layout& layout, const Pictures& pictures, int density, const Scene& scene);

} // namespace artgen

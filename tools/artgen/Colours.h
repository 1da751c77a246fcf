#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen::colours
{

// The kit's palette and the face's two colours, as the plug-in paints them:
// the pictures are drawn to sit with them. The generator builds without the
// plug-in's code, so it keeps its own copy of the values it uses.
inline const juce::Colour background { 0xFF1F1D1B };
inline const juce::Colour accent     { 0xFFFF7A3D };
inline const juce::Colour warn       { 0xFFFFC857 };
inline const juce::Colour phosphor   { 0xFF86FFA6 };   // the curve trace
inline const juce::Colour recess     { 0xFF0B0B0A };   // the fill behind moved tray and pressed buttons

} // namespace artgen::colours

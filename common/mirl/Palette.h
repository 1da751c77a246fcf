#pragma once

// The kit's nine colours: one visual vocabulary for everything not drawn from
// pictures, shared by the kit's widgets, the editor base and product faces.

#include <juce_graphics/juce_graphics.h>

namespace mirl::colours
{
inline const juce::Colour background { 0xFF1F1D1B }; // editor, About panel, dark text on lit buttons
inline const juce::Colour panel      { 0xFF2A2724 }; // faces of controls
inline const juce::Colour outline    { 0xFF4A453F }; // outlines, rims, rules
inline const juce::Colour text       { 0xFFF2E9DC }; // main text and pointers
inline const juce::Colour textDim    { 0xFF9A918A }; // secondary text, ticks, disabled marks
inline const juce::Colour accent     { 0xFFFF7A3D }; // values, on states, highlights, focus ring
inline const juce::Colour accentSoft { 0xFF8A4A2A }; // tracks and quiet accents
inline const juce::Colour good       { 0xFF7ED07E }; // active or good state
inline const juce::Colour warn       { 0xFFFFC857 }; // warning state
}

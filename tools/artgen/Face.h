#pragma once

#include "Canvas.h"
#include "Layout.h"

namespace artgen
{

/** The pictures of the face: the panel and every moving layer, each drawn in
    face (design) coordinates so that a layer lines up with the panel wherever
    the layout places it. Pieces that appear both on the panel and as a layer
    (tray, switch caps, lamp, hubs) come from the same drawing code. */
class Face
{
public:
    explicit Face (const Layout& layout);

    void panel (Canvas& c) const;
    void cap (Canvas& c, int band) const;
    void pointer (Canvas& c) const;
    void reel (Canvas& c, bool left) const;
    void onButton (Canvas& c) const;      // latched in
    void lampLit (Canvas& c) const;
    void cdTray (Canvas& c) const;
    void ejectButton (Canvas& c) const;   // pressed in
    void logo (Canvas& c) const;

    /** Direction of the unturned pointer, degrees clockwise from straight up. */
    static constexpr float pointerRestDegrees = -37.3f;

private:
    const Layout& layout;

    juce::Rectangle<float> r (const char* name) const { return layout.rect (name); }
    juce::Point<float> knobCentre() const { return r ("knob").getCentre(); }
    juce::Point<float> lampCentre() const;

    void fascia (Canvas& c) const;
    void topBand (Canvas& c) const;
    void tapeWindow (Canvas& c) const;
    void nameplate (Canvas& c) const;
    void controlPlate (Canvas& c) const;
    void curveWindow (Canvas& c) const;
    void faderSlots (Canvas& c) const;
    void selector (Canvas& c) const;
    void knobBody (Canvas& c) const;
    void onSection (Canvas& c) const;
    void discSection (Canvas& c) const;
    void logoSeat (Canvas& c) const;

    void hub (Canvas& c, juce::Point<float> centre, bool withTeeth, float turn) const;
    void lamp (Canvas& c, bool lit) const;
    void keyCap (Canvas& c, juce::Rectangle<float> hole, bool pressed, bool eject) const;
    void tray (Canvas& c) const;
    void bezel (Canvas& c, juce::Rectangle<float> hole, float corner, float width) const;
};

} // namespace artgen

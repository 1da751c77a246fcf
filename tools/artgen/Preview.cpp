/*
 * Builds a whole face image at one density from the pictures already rendered, in the order the
 * editor paints it. The background goes first, then the panel, logo and reels, the curve window,
 * and, as the Scene asks, the tray, the pressed eject button, the ON switch and lamp, and finally
 * the pointer and caps on top. Each picture is stretched into its layout rectangle scaled by the
 * density, then moved or rotated about its centre if asked. A name missing from the pictures is
 * skipped.
 */
#include "Preview.h"
#include "Colours.h"

#include <cmath>

namespace artgen
{

juce::Image composeFace (const Layout& layout, const Pictures& pictures, int density, const Scene& scene)
{
    const auto s = (float) density;
    juce::Image out (juce::Image::ARGB, layout.designWidth * density, layout.designHeight * density, true,
                     juce::SoftwareImageType());
    juce::Graphics g (out);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const auto phosphor = colours::phosphor, recess = colours::recess;
    auto toScreen = [s] (juce::Rectangle<float> r) { return juce::Rectangle<float> (r.getX() * s, r.getY() * s, r.getWidth() * s, r.getHeight() * s); };

    auto picture = [&] (const juce::String& name) -> juce::Image
    {
        const auto found = pictures.find (name);
        // density must be 1, 2 or 3 to index the array.
        return found == pictures.end() ? juce::Image() : found->second[(size_t) (density - 1)];
    };

    auto draw = [&] (const juce::String& name, juce::Rectangle<float> designRect, juce::Point<float> moveBy, float radians)
    {
        const auto img = picture (name);

        if (! img.isValid())
            return;

        // moveBy is in design pixels, so it is scaled like the rectangle. The saved state undoes
        // each rotation before the next picture is drawn.
        const auto rect = toScreen (designRect).translated (moveBy.x * s, moveBy.y * s);
        juce::Graphics::ScopedSaveState save (g);
        g.addTransform (juce::AffineTransform::rotation (radians, rect.getCentreX(), rect.getCentreY()));
        g.setOpacity (1.0f);
        g.drawImage (img, rect, juce::RectanglePlacement::stretchToFit);
    };

    g.setColour (colours::background);
    g.fillAll();
    draw ("panel", { 0, 0, (float) layout.designWidth, (float) layout.designHeight }, {}, 0);

    draw ("logo", layout.rect ("logo"), {}, 0);   // the kit's badge, over the panel
    draw ("reelLeft", layout.rect ("reelLeft"), {}, 0);
    draw ("reelRight", layout.rect ("reelRight"), {}, 0);

    // Curve window: centre line and the three strokes of a flat curve.
    {
        const auto w = toScreen (layout.rect ("window"));
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (w.getSmallestIntegerContainer());
        // Brightness is 0.55 + 0.45 × glow when the face is on: glow 0.5 gives 0.775. When off, it
        // is a fixed 0.22.
        const auto b = scene.on ? 0.55f + 0.45f * scene.glow : 0.22f;
        g.setColour (phosphor.withAlpha (0.07f * b));
        // A one-pixel line on the rounded middle row of the window.
        g.fillRect (juce::Rectangle<float> (w.getX(), std::round (w.getY() + w.getHeight() * 0.5f), w.getWidth(), 1.0f));

        // Built in design pixels and then scaled, so the 3-pixel inset grows with the density.
        const auto inset = layout.rect ("window").reduced (3.0f);
        juce::Path curve;
        curve.startNewSubPath (inset.getX(), inset.getCentreY());
        curve.lineTo (inset.getRight(), inset.getCentreY());
        curve.applyTransform (juce::AffineTransform::scale (s));

        // Three strokes from wide and faint to narrow and bright, drawn in that order so the
        // bright core lies on top.
        const float alphas[] = { 0.10f, 0.25f, 0.95f }, widths[] = { 3.0f, 1.5f, 0.6f };
        for (int i = 0; i < 3; ++i)
        {
            g.setColour (phosphor.withAlpha (alphas[i] * b));
            g.strokePath (curve, juce::PathStrokeType (widths[i] * s, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
        }
    }

    // With a zero offset, neither the recess nor the tray is drawn. Otherwise the recess fills the
    // tray's place, and the tray sits 4 design pixels lower per unit of offset.
    if (scene.trayOffset != 0.0f)
    {
        g.setColour (recess);
        g.fillRect (toScreen (layout.rect ("cdTray")));
        draw ("cdTray", layout.rect ("cdTray"), { scene.trayJudder, 4.0f * scene.trayOffset }, 0);
    }

    if (scene.ejectPressed)
    {
        g.setColour (recess);
        g.fillRect (toScreen (layout.rect ("ejectButton")));
        // A pressed button shows the recess, with the button 1.2 design pixels lower.
        draw ("ejectButton", layout.rect ("ejectButton"), { 0, 1.2f }, 0);
    }

    if (scene.on)
    {
        g.setColour (recess);
        g.fillRect (toScreen (layout.rect ("onButton")));
        draw ("onButton", layout.rect ("onButton"), { 0, 1.2f }, 0);
        draw ("lampLit", layout.rect ("lampLit"), {}, 0);
    }

    // Degrees are converted to radians for the rotation.
    draw ("pointer", layout.rect ("pointer"), {}, scene.pointerDegrees * 3.14159265f / 180.0f);

    for (int i = 0; i < 6; ++i)
        draw ("cap" + juce::String (i), layout.rect ("cap" + juce::String (i)), {}, 0);

    return out;
}

} // namespace artgen

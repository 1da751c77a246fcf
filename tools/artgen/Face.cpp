#include "Face.h"
#include "Colours.h"
#include "Lettering.h"

#include <cmath>

namespace artgen
{
namespace
{
    using juce::Colour;
    using juce::ColourGradient;
    using juce::Path;
    using juce::Point;
    using juce::Rectangle;

    namespace kit = artgen::colours;

    // Inks and materials of the unit.
    namespace ink
    {
        // Every ink keeps at least 4.5:1 (relative luminance) against the surface it is printed on.
        const Colour print      { 0xFF2B2927 };   // dark silk-screen on aluminium
        const Colour printSoft  { 0xFF3E3A36 };
        const Colour printEdge  { 0x8CFFFFFF };   // light catch under printed strokes
        const Colour onPlate    { 0xFFE9E1D4 };   // white print on the black plate
        const Colour onPlateDim { 0xFFA69D93 };
        const Colour onBand     { 0xFFCFC9BE };   // print on the smoked strip
        const Colour onBandDim  { 0xFFA39D94 };
        const Colour onTray     { 0xFFB0AAA2 };
        const Colour orange     { 0xFF8F3812 };   // the model number, printed: a burnt orange
    }

    // The surfaces that lettering is printed on, as the label table names them.
    namespace surface
    {
        const juce::String band   = "smoked strip";
        const juce::String fascia = "brushed fascia";
        const juce::String plate  = "black plate";
        const juce::String tray   = "CD tray";
    }

    // The sizes of the lettering, in whole design pixels: nothing printed on the
    // face is less than 6 pixels high at 1x.
    namespace type
    {
        const TextStyle small    { 6, 1, 1, 1.0f };   // scale figures and words at the selector
        const TextStyle legend   { 6, 1, 2, 1.0f };   // legends and captions set wide
        const TextStyle name     { 7, 1, 2, 1.0f };   // the band names under the faders
        const TextStyle maker    { 7, 1, 3, 1.0f };   // the maker's name on the top strip
        const TextStyle product  { 17, 3, 7, 1.08f }; // the product's name on the nameplate
        const TextStyle model    { 10, 2, 3, 1.0f };  // the model number beside it
        const TextStyle trayName { 6, 1, 3, 1.0f };   // the name on the CD tray's lip

        // The baseline that centres a line of the style on the row y.
        float centredOn (float y, const TextStyle& style) { return y + (float) style.cap * 0.5f; }
    }

    constexpr float pi = 3.14159265358979f;

    // The left margin of the fascia's printing, and the control plate's edges.
    constexpr float marginX = 20.0f;
    constexpr float plateLeft = 12.0f;
    constexpr float plateRight = 508.0f;
    float sq (float v) { return v * v; }

    Path rounded (Rectangle<float> b, float corner)
    {
        Path p;
        p.addRoundedRectangle (b, corner);
        return p;
    }

    Path disc (Point<float> c, float radius)
    {
        Path p;
        p.addEllipse (c.x - radius, c.y - radius, radius * 2, radius * 2);
        return p;
    }

    Path ring (Point<float> c, float outer, float inner)
    {
        auto p = disc (c, outer);
        p.addEllipse (c.x - inner, c.y - inner, inner * 2, inner * 2);
        p.setUsingNonZeroWinding (false);
        return p;
    }

    ColourGradient vertical (Colour a, float y1, Colour b, float y2)
    {
        return ColourGradient (a, 0, y1, b, 0, y2, false);
    }

    void hairline (Canvas& c, Point<float> a, Point<float> b, float width, Colour col)
    {
        Path p;
        p.startNewSubPath (a);
        p.lineTo (b);
        c.g().setColour (col);
        c.g().strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // Brushed aluminium: long horizontal grain, a soft sheen, and grain fine
    // enough that each density resolves more of it.
    Rgba brushed (float x, float y, Rgba base, float grain, uint32_t seed)
    {
        const auto warp   = noise::value2 (x * 0.004f, y * 0.03f, seed + 1) * 30.0f;
        const auto fine   = noise::value1 (y * 6.0f + warp, seed + 2) - 0.5f;
        const auto mid    = noise::value2 (x * 0.015f, y * 1.7f, seed + 3) - 0.5f;
        const auto long_  = noise::value2 (x * 0.0025f, y * 0.45f, seed + 4) - 0.5f;
        const auto cloud  = noise::value2 (x * 0.01f, y * 0.012f, seed + 5) - 0.5f;
        return base.scaled (1.0f + grain * (0.55f * fine + 0.9f * mid + 0.6f * long_ + 0.35f * cloud));
    }

    // Metal turned on a lathe, seen from the front: concentric grain and the
    // two opposed highlights that a spun surface throws back.
    Rgba spun (float x, float y, Point<float> c, Rgba base, float sheen, uint32_t seed)
    {
        const auto dx = x - c.x, dy = y - c.y;
        const auto rad = std::sqrt (dx * dx + dy * dy);
        const auto a = std::atan2 (dy, dx);
        const auto grainy = (noise::value1 (rad * 5.0f, seed) - 0.5f) * 0.05f
                          + (noise::value1 (rad * 1.3f, seed + 1) - 0.5f) * 0.05f;
        const auto light = sheen * (0.55f * std::cos (2.0f * (a + 0.75f)) + 0.25f * std::cos (4.0f * (a + 0.4f)));
        return base.scaled (1.0f + grainy + light);
    }
}

//==============================================================================
Face::Face (const Layout& l) : layout (l) {}

Point<float> Face::lampCentre() const
{
    // Lower in its rectangle than the middle, so that the glow keeps clear of
    // the strip above the switch's hit area.
    const auto lr = r ("lampLit");
    return { lr.getCentreX(), r ("onHit").getY() + 6.9f };
}

//==============================================================================
void Face::panel (Canvas& c) const
{
    fascia (c);
    topBand (c);
    nameplate (c);
    controlPlate (c);
    curveWindow (c);
    faderSlots (c);
    selector (c);
    onSection (c);
    discSection (c);
    logoSeat (c);
}

void Face::fascia (Canvas& c) const
{
    const auto w = (float) layout.designWidth, h = (float) layout.designHeight;
    c.g().setColour (kit::background);
    c.g().fillRect (Rectangle<float> (0, 0, w, h));

    const auto plate = rounded ({ 0.5f, 0.5f, w - 1.0f, h - 1.0f }, 6.0f);
    const auto top = Rgba::of (Colour (0xFFD9D6CF)), bottom = Rgba::of (Colour (0xFFB2AEA6));

    c.shade (plate, [=] (float x, float y)
    {
        auto base = top.mixed (bottom, juce::jlimit (0.0f, 1.0f, y / h));
        const auto sheen = 0.05f * std::exp (-sq ((y - 95.0f) / 60.0f)) - 0.03f * std::exp (-sq ((x - 20.0f) / 140.0f));
        base = base.scaled (1.0f + sheen);
        return brushed (x, y, base, 0.075f, 100);
    });

    // Machined outer edge: light on the top and left, shade on the bottom and right.
    const auto edge = rounded ({ 1.2f, 1.2f, w - 2.4f, h - 2.4f }, 5.4f);
    c.g().setGradientFill (ColourGradient (Colour (0xA0FFFFFF), 0, 0, Colour (0x70000000), w * 0.3f, h, false));
    c.g().strokePath (edge, juce::PathStrokeType (1.1f));
    c.g().setColour (Colour (0x90000000));
    c.g().strokePath (plate, juce::PathStrokeType (0.8f));
}

void Face::topBand (Canvas& c) const
{
    const auto w = (float) layout.designWidth;
    const auto bandH = 23.5f;
    c.pushClip (rounded ({ 0.5f, 0.5f, w - 1.0f, 400.0f }, 6.0f));

    // Smoked acrylic strip across the top of the unit.
    const Rectangle<float> band (0, 0, w, bandH);
    c.fill (rounded (band, 0), vertical (Colour (0xFF1D1D1F), 0, Colour (0xFF0A0A0B), bandH));
    c.fill (rounded ({ 0, 0, w, bandH * 0.42f }, 0), vertical (Colour (0x12FFFFFF), 0, Colour (0x03FFFFFF), bandH * 0.42f));

    // Polished trim between the strip and the brushed fascia.
    c.fill (rounded ({ 0, bandH, w, 1.6f }, 0), vertical (Colour (0xFFF4F2EE), bandH, Colour (0xFF8C8983), bandH + 1.6f));
    hairline (c, { 0, bandH + 1.85f }, { w, bandH + 1.85f }, 0.5f, Colour (0x50000000));

    tapeWindow (c);

    lettering::print (c, { "maker", "QUILLFERN AUDIO", surface::band }, type::maker, { marginX, 15.0f }, Align::left,
                      ink::onBand);
    lettering::print (c, { "kind", "MASTER EQUALISER", surface::band }, type::legend, { plateRight - 8.0f, 15.0f }, Align::right,
                      ink::onBandDim);
    c.popClip();
}

void Face::tapeWindow (Canvas& c) const
{
    const auto left = r ("reelLeft").getCentre(), right = r ("reelRight").getCentre();
    const Rectangle<float> win (left.x - 20.0f, 1.3f, (right.x - left.x) + 40.0f, 19.6f);
    const auto shape = rounded (win, 2.4f);

    // Bezel: a thin bright frame with a dark seam.
    c.fill (rounded (win.expanded (1.0f), 3.2f), vertical (Colour (0xFF5B5955), win.getY() - 1, Colour (0xFFB8B5AE), win.getBottom() + 1));

    // Inside the cassette: dark shell, the two tape packs and the hub seats.
    c.fill (shape, vertical (Colour (0xFF26252A), win.getY(), Colour (0xFF141417), win.getBottom()));
    {
        c.pushClip (shape);

        auto pack = [&] (Point<float> centre, float radius)
        {
            const auto brown = Rgba::of (Colour (0xFF4A3326));
            c.shade (disc (centre, radius), [=] (float x, float y)
            {
                const auto d = std::sqrt (sq (x - centre.x) + sq (y - centre.y));
                const auto rings = (noise::value1 (d * 3.5f, 7) - 0.5f) * 0.22f;
                const auto light = 0.18f * (1.0f - d / radius) - 0.25f * sq (d / radius);
                return brown.scaled (1.0f + rings + light);
            }, 2);
            c.g().setColour (Colour (0x60000000));
            c.g().strokePath (disc (centre, radius - 0.2f), juce::PathStrokeType (0.5f));
        };

        pack (left, 14.5f);
        pack (right, 11.0f);

        // Tape running between the packs along the bottom of the window.
        hairline (c, { left.x + 4, win.getBottom() - 1.2f }, { right.x - 4, win.getBottom() - 1.2f }, 0.7f, Colour (0xFF3A2A20));

        hub (c, left, false, 0);
        hub (c, right, false, 0);

        // The window's glass: a shade from its top edge and a faint reflection.
        c.innerShadow (shape, { 0, 1.2f }, 2.0f, Colour (0xC0000000));
        c.fill (rounded ({ win.getX(), win.getY(), win.getWidth(), win.getHeight() * 0.45f }, 2.4f),
                vertical (Colour (0x1EFFFFFF), win.getY(), Colour (0x00FFFFFF), win.getY() + win.getHeight() * 0.45f));
        c.popClip();
    }
}

void Face::hub (Canvas& c, Point<float> centre, bool withTeeth, float turn) const
{
    // A cassette hub: a cream plastic ring with the drive spline inside and
    // the clamp that holds the tape's leader, which shows the hub turning.
    const auto outer = 7.2f, inner = 3.4f;
    const auto cream = Rgba::of (Colour (0xFFE8E1D2));

    c.shade (ring (centre, outer, inner), [=] (float x, float y)
    {
        const auto dx = x - centre.x, dy = y - centre.y;
        const auto d = std::sqrt (dx * dx + dy * dy);
        const auto light = -0.12f * dy / outer + 0.06f * std::cos ((d - inner) / (outer - inner) * pi);
        return cream.scaled (0.92f + light);
    }, 3);

    c.g().setColour (Colour (0xFF0C0C0D));
    c.g().fillPath (disc (centre, inner));

    c.g().setColour (Colour (0x70000000));
    c.g().strokePath (disc (centre, outer - 0.2f), juce::PathStrokeType (0.4f));

    if (! withTeeth)
        return;

    const auto rot = juce::AffineTransform::rotation (turn).translated (centre);

    // Six spline teeth pointing in.
    for (int i = 0; i < 6; ++i)
    {
        Path tooth;
        tooth.addRoundedRectangle (-0.6f, -inner - 0.3f, 1.2f, 1.25f, 0.25f);
        tooth.applyTransform (juce::AffineTransform::rotation ((float) i * pi / 3.0f).followedBy (rot));
        c.fill (tooth, Colour (0xFFD9D1C1));
    }

    // Three windows through the hub's web, and the tape clamp in the rim.
    for (int i = 0; i < 3; ++i)
    {
        Path slot;
        slot.addRoundedRectangle (-0.9f, -outer + 1.2f, 1.8f, 1.7f, 0.6f);
        slot.applyTransform (juce::AffineTransform::rotation ((float) i * 2.0f * pi / 3.0f + pi / 3.0f).followedBy (rot));
        c.fill (slot, Colour (0xFF3B2A20));
    }

    Path clamp;
    clamp.addRectangle (-1.5f, -outer - 0.1f, 3.0f, 1.5f);
    clamp.applyTransform (rot);
    c.fill (clamp, Colour (0xFF2A1F19));
}

void Face::nameplate (Canvas& c) const
{
    const auto win = r ("window");
    const auto x0 = marginX, x1 = plateRight - 8.0f;

    lettering::print (c, { "product", "VELMORA", surface::fascia }, type::product, { x0, 74.0f }, Align::left,
                      ink::print, ink::printEdge);
    lettering::print (c, { "model", "LQM-350", surface::fascia }, type::model, { x1, 74.0f }, Align::right,
                      ink::orange, ink::printEdge);

    // An engraved rule under the name.
    hairline (c, { x0, 84.0f }, { x1, 84.0f }, 0.7f, Colour (0x9A3A3733));
    hairline (c, { x0, 84.75f }, { x1, 84.75f }, 0.6f, Colour (0xB0FFFFFF));

    lettering::print (c, { "description", "SIX-BAND TONE CONTROL", surface::fascia }, type::legend, { x0, 96.0f },
                      Align::left, ink::printSoft);
    lettering::print (c, { "range", "40 HZ - 12 KHZ", surface::fascia }, type::legend, { x1, 96.0f },
                      Align::right, ink::printSoft);
}

void Face::controlPlate (Canvas& c) const
{
    const auto win = r ("window");
    const Rectangle<float> plate (plateLeft, win.getY() - 13.0f, plateRight - plateLeft, 207.0f);
    const auto shape = rounded (plate, 4.0f);

    // Inlaid black anodised plate, sunk a little into the fascia.
    c.fill (rounded (plate.expanded (1.2f), 5.0f), vertical (Colour (0xFF6A6761), plate.getY(), Colour (0xFFEDEAE4), plate.getBottom()));

    const auto dark = Rgba::of (Colour (0xFF232120)), darker = Rgba::of (Colour (0xFF171615));
    c.shade (shape, [=] (float x, float y)
    {
        const auto base = dark.mixed (darker, juce::jlimit (0.0f, 1.0f, (y - plate.getY()) / plate.getHeight()));
        return brushed (x, y, base, 0.16f, 200);
    });

    c.innerShadow (shape, { 0, 1.4f }, 2.4f, Colour (0xC0000000));

    // An engraved seam between the tone section and the selector section.
    const auto seam = (win.getRight() + r ("selectorHit").getX()) * 0.5f;
    hairline (c, { seam, plate.getY() + 7.0f }, { seam, plate.getBottom() - 7.0f }, 0.6f, Colour (0xFF050505));
    hairline (c, { seam + 0.6f, plate.getY() + 7.0f }, { seam + 0.6f, plate.getBottom() - 7.0f }, 0.5f, Colour (0x40FFFFFF));
}

void Face::curveWindow (Canvas& c) const
{
    const auto win = r ("window");
    const auto glass = rounded (win, 1.6f);

    // Bezel: a black frame whose lower lip catches the light.
    const auto frame = win.expanded (2.6f);
    c.fill (rounded (frame, 3.0f), vertical (Colour (0xFF050505), frame.getY(), Colour (0xFF3A3836), frame.getBottom()));
    c.fill (rounded (win.expanded (1.4f), 2.2f), Colour (0xFF0A0A0A));

    // Dark glass with a faint green cast.
    c.fill (glass, vertical (Colour (0xFF0C120F), win.getY(), Colour (0xFF040605), win.getBottom()));

    // Graticule: +-3 dB rows and the decades at 100 Hz, 1 kHz and 10 kHz,
    // on the same scale as the trace (20 Hz to 20 kHz, +-6 dB over the inset window).
    const auto inset = win.reduced (3.0f);
    const auto grid = kit::phosphor.withAlpha (0.10f);
    const auto gridFaint = kit::phosphor.withAlpha (0.055f);

    for (float dB : { -3.0f, 3.0f })
    {
        const auto y = inset.getCentreY() - dB / 6.0f * inset.getHeight() * 0.5f;

        for (float x = inset.getX(); x < inset.getRight(); x += 2.2f)
            hairline (c, { x, y }, { juce::jmin (x + 1.0f, inset.getRight()), y }, 0.4f, gridFaint);
    }

    for (float f : { 100.0f, 1000.0f, 10000.0f })
    {
        const auto t = std::log10 (f / 20.0f) / 3.0f;
        const auto x = inset.getX() + t * inset.getWidth();
        hairline (c, { x, win.getY() + 1.0f }, { x, win.getBottom() - 1.0f }, 0.45f, grid);
    }

    // Tick marks on the bottom edge at every third of a decade.
    for (int i = 0; i <= 9; ++i)
    {
        const auto x = inset.getX() + (float) i / 9.0f * inset.getWidth();
        hairline (c, { x, win.getBottom() - 1.6f }, { x, win.getBottom() }, 0.45f, grid);
    }

    // The glass: shade from the bezel and a reflection across the top.
    c.innerShadow (glass, { 0, 1.0f }, 2.0f, Colour (0xD0000000));
    Path sheen;
    sheen.startNewSubPath (win.getX(), win.getY());
    sheen.lineTo (win.getRight(), win.getY());
    sheen.lineTo (win.getRight(), win.getY() + win.getHeight() * 0.22f);
    sheen.quadraticTo (win.getCentreX(), win.getY() + win.getHeight() * 0.48f, win.getX(), win.getY() + win.getHeight() * 0.30f);
    sheen.closeSubPath();
    c.fill (sheen, vertical (Colour (0x16FFFFFF), win.getY(), Colour (0x02FFFFFF), win.getY() + win.getHeight() * 0.45f));

    // Scale legends beside the glass: +6 and -6 centred on the inset's top and
    // bottom rows (the trace's scale), 20 and 20K under its ends.
    lettering::print (c, { "windowTop", "+6", surface::plate }, type::small,
                      { win.getX() - 5.0f, type::centredOn (inset.getY(), type::small) }, Align::right, ink::onPlateDim);
    lettering::print (c, { "windowBottom", "-6", surface::plate }, type::small,
                      { win.getX() - 5.0f, type::centredOn (inset.getBottom(), type::small) }, Align::right, ink::onPlateDim);
    lettering::print (c, { "windowLow", "20", surface::plate }, type::small, { win.getX(), win.getBottom() + 11.0f },
                      Align::left, ink::onPlateDim);
    lettering::print (c, { "windowHigh", "20K", surface::plate }, type::small, { win.getRight(), win.getBottom() + 11.0f },
                      Align::right, ink::onPlateDim);
    // Row legends down the plate's left side.
    lettering::print (c, { "responseLegend", "RESPONSE", surface::plate }, type::legend, { marginX, win.getCentreY() + 3.0f },
                      Align::left, ink::onPlateDim);
}

void Face::faderSlots (Canvas& c) const
{
    const char* names[] = { "WEIGHT", "BODY", "BOX", "VOICE", "BITE", "AIR" };
    const char* freqs[] = { "40 HZ", "120 HZ", "400 HZ", "1.2 KHZ", "4 KHZ", "12 KHZ" };

    // dB scales in the gutters: left of the first fader, between each pair, right of the last.
    for (int col = 0; col <= 6; ++col)
    {
        const auto t = r (("travel" + juce::String (juce::jlimit (0, 5, col == 6 ? 5 : col))).toRawUTF8());
        float x;

        if (col == 0)       x = t.getCentreX() - 22.0f;
        else if (col == 6)  x = t.getCentreX() + 22.0f;
        else                x = (r (("travel" + juce::String (col - 1)).toRawUTF8()).getCentreX() + t.getCentreX()) * 0.5f;

        const auto perDb = t.getHeight() * 0.5f / 3.0f;

        for (int dB = -3; dB <= 3; ++dB)
        {
            const auto y = t.getCentreY() - (float) dB * perDb;
            const bool major = dB == 0 || std::abs (dB) == 3;
            const auto half = major ? 3.2f : 1.6f;
            hairline (c, { x - half, y }, { x + half, y }, major ? 0.7f : 0.55f, major ? Colour (0xFFB5ACA2) : Colour (0xFF857E76));
        }
    }

    for (int i = 0; i < 6; ++i)
    {
        const auto t = r (("travel" + juce::String (i)).toRawUTF8());
        const auto cx = t.getCentreX();

        // The slot: a narrow cut through the plate, a little longer than the travel.
        const Rectangle<float> slot (cx - 1.5f, t.getY() - 5.0f, 3.0f, t.getHeight() + 10.0f);
        c.fill (rounded (slot.expanded (0.6f), 2.0f), vertical (Colour (0xFF000000), slot.getY(), Colour (0xFF4A4642), slot.getBottom()));
        c.fill (rounded (slot, 1.5f), Colour (0xFF020202));
        c.innerShadow (rounded (slot, 1.5f), { 0, 0.8f }, 1.0f, Colour (0xFF000000));
        hairline (c, { cx, slot.getY() + 2.0f }, { cx, slot.getBottom() - 2.0f }, 0.5f, Colour (0xFF141312));

        // Captions under the travel.
        const auto band = juce::String (i);
        lettering::print (c, { "caption" + band, names[i], surface::plate }, type::name, { cx, t.getBottom() + 30.0f },
                          Align::centre, ink::onPlate);
        lettering::print (c, { "frequency" + band, freqs[i], surface::plate }, type::legend, { cx, t.getBottom() + 40.0f },
                          Align::centre, ink::onPlateDim);

        if (i == 0)
        {
            lettering::print (c, { "gainLegend", "GAIN DB", surface::plate }, type::legend, { marginX, t.getCentreY() + 3.0f },
                              Align::left, ink::onPlateDim);
            lettering::print (c, { "bandLegend", "BAND", surface::plate }, type::legend, { marginX, t.getBottom() + 30.0f },
                              Align::left, ink::onPlateDim);
            lettering::print (c, { "centreLegend", "CENTRE", surface::plate }, type::legend, { marginX, t.getBottom() + 40.0f },
                              Align::left, ink::onPlateDim);
        }

        // The dB figures beside the outer scales, centred on their ticks.
        if (i == 0 || i == 5)
        {
            const auto side = juce::String (i == 0 ? "Left" : "Right");
            const auto x = i == 0 ? cx - 28.0f : cx + 28.0f;
            const auto al = i == 0 ? Align::right : Align::left;
            const juce::String figures[] = { "+3", "0", "-3" }, places[] = { "scaleTop", "scaleZero", "scaleBottom" };
            const float rows[] = { t.getY(), t.getCentreY(), t.getBottom() };

            for (int f = 0; f < 3; ++f)
                lettering::print (c, { places[f] + side, figures[f], surface::plate }, type::small,
                                  { x, type::centredOn (rows[f], type::small) }, al, ink::onPlateDim);
        }
    }
}

void Face::selector (Canvas& c) const
{
    const auto k = knobCentre();
    const auto radius = r ("knob").getWidth() * 0.5f;
    const auto turns = r ("pointerTurns");
    const float angles[] = { turns.getX(), turns.getY(), turns.getWidth() };
    const char* words[] = { "BOTH", "MID", "SIDE" };
    const char* keys[] = { "wordBoth", "wordMid", "wordSide" };

    // Printed detent marks, one per position, pointing at its word.
    for (int i = 0; i < 3; ++i)
    {
        const auto a = (pointerRestDegrees + angles[i]) * pi / 180.0f;
        const Point<float> dir (std::sin (a), -std::cos (a));
        Path mark;
        mark.startNewSubPath (k + dir * (radius + 1.9f));
        mark.lineTo (k + dir * (radius + 4.6f));
        c.g().setColour (ink::onPlate);
        c.g().strokePath (mark, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        const auto wr = r (keys[i]);
        lettering::print (c, { keys[i], words[i], surface::plate }, type::small,
                          { wr.getCentreX(), type::centredOn (wr.getCentreY(), type::small) }, Align::centre, ink::onPlate);
    }

    // A fine scale arc joining the three marks.
    Path arc;
    const auto a0 = (pointerRestDegrees + angles[0]) * pi / 180.0f, a2 = (pointerRestDegrees + angles[2]) * pi / 180.0f;
    arc.addCentredArc (k.x, k.y, radius + 1.9f, radius + 1.9f, 0, a0, a2, true);
    c.g().setColour (ink::onPlateDim);
    c.g().strokePath (arc, juce::PathStrokeType (0.45f));

    lettering::print (c, { "stereoLegend", "STEREO", surface::plate }, type::legend, { k.x, r ("wordMid").getY() - 4.2f },
                      Align::centre, ink::onPlateDim);

    knobBody (c);
}

void Face::knobBody (Canvas& c) const
{
    const auto k = knobCentre();
    const auto R = r ("knob").getWidth() * 0.5f - 0.1f;

    // Shadow on the fascia, then a dark foot ring where the knob meets it.
    c.dropShadow (disc (k, R), { 0, 2.6f }, 6.0f, Colour (0xE0000000));
    c.dropShadow (disc (k, R), { 0, 0.8f }, 1.6f, Colour (0x80000000));

    // Knurled skirt: fine ridges, lit from above.
    const auto skirt = Rgba::of (Colour (0xFFB9B6B0));
    const auto knurlInner = R - 5.0f;
    c.shade (disc (k, R), [=] (float x, float y)
    {
        const auto dx = x - k.x, dy = y - k.y;
        const auto d = std::sqrt (dx * dx + dy * dy);
        const auto a = std::atan2 (dy, dx);
        const auto ridge = 0.5f + 0.5f * std::cos (a * 96.0f);
        const auto light = -0.22f * dy / d;
        const auto edge = 1.0f - 0.35f * juce::jlimit (0.0f, 1.0f, (d - (R - 1.2f)) / 1.2f);
        const auto depth = juce::jlimit (0.0f, 1.0f, (d - knurlInner) / 1.5f);
        return skirt.scaled ((0.78f + light + 0.16f * ridge * depth - 0.06f * depth) * edge);
    }, 3);

    // Chamfer between the skirt and the top, bright where it faces the light.
    const auto chamferOuter = knurlInner, chamferInner = knurlInner - 2.0f;
    c.shade (disc (k, chamferOuter), [=] (float x, float y)
    {
        const auto dx = x - k.x, dy = y - k.y;
        const auto d = std::sqrt (dx * dx + dy * dy);
        const auto facing = -dy / juce::jmax (d, 0.001f);
        const auto v = 0.80f + 0.22f * facing;
        return Rgba { v, v * 0.99f, v * 0.97f, 1.0f };
    }, 3);

    // Spun top.
    const auto top = Rgba::of (Colour (0xFFCAC7C1));
    c.shade (disc (k, chamferInner), [=] (float x, float y)
    {
        auto v = spun (x, y, k, top, 0.09f, 300);
        const auto d = std::sqrt (sq (x - k.x) + sq (y - k.y));
        return v.scaled (1.0f - 0.05f * sq (d / chamferInner) + 0.04f * (k.y - y) / chamferInner);
    }, 3);

    c.g().setColour (Colour (0x50000000));
    c.g().strokePath (disc (k, chamferInner), juce::PathStrokeType (0.35f));
    c.g().setColour (Colour (0x60000000));
    c.g().strokePath (disc (k, R - 0.15f), juce::PathStrokeType (0.3f));

    // A shallow centre dimple, turned into the cap.
    c.g().setGradientFill (ColourGradient (Colour (0x30000000), k.x, k.y - 4.0f, Colour (0x28FFFFFF), k.x, k.y + 4.0f, false));
    c.g().fillPath (disc (k, 4.2f));
    c.g().setColour (Colour (0x30000000));
    c.g().strokePath (disc (k, 4.2f), juce::PathStrokeType (0.3f));
}

void Face::pointer (Canvas& c) const
{
    const auto k = knobCentre();
    const auto R = r ("knob").getWidth() * 0.5f;
    const auto place = juce::AffineTransform::rotation (pointerRestDegrees * pi / 180.0f).translated (k);

    // An engraved line filled with orange, from near the dimple to the chamfer.
    const auto inner = 8.0f, outer = R - 8.6f;
    Path groove, fill, catchLight;
    groove.addRoundedRectangle (-1.75f, -outer - 0.4f, 3.5f, outer - inner + 0.8f, 1.75f);
    fill.addRoundedRectangle (-1.15f, -outer, 2.3f, outer - inner, 1.15f);
    catchLight.addRectangle (0.55f, -outer + 1.2f, 0.45f, outer - inner - 2.4f);

    c.g().setColour (Colour (0xC0201E1C));
    c.g().fillPath (groove, place);
    const auto far = Point<float> (0, -outer).transformedBy (place), near = Point<float> (0, -inner).transformedBy (place);
    c.g().setGradientFill (ColourGradient (Colour (0xFFFF9A5C), far, kit::accent.darker (0.25f), near, false));
    c.g().fillPath (fill, place);
    c.g().setColour (Colour (0x55FFFFFF));
    c.g().fillPath (catchLight, place);
}

void Face::onSection (Canvas& c) const
{
    const auto hole = r ("onButton");

    lamp (c, false);
    bezel (c, hole, 2.0f, 1.6f);
    keyCap (c, hole, false, false);

    lettering::print (c, { "onLegend", "ON", surface::plate }, type::legend, { hole.getCentreX(), hole.getBottom() + 9.3f },
                      Align::centre, ink::onPlate);
}

void Face::lamp (Canvas& c, bool lit) const
{
    const auto lc = lampCentre();
    const auto lens = 3.1f;

    if (! lit)
    {
        // Chrome bezel and a dark amber lens.
        c.dropShadow (disc (lc, lens + 1.3f), { 0, 0.6f }, 1.2f, Colour (0x80000000));
        c.fill (disc (lc, lens + 1.3f), ColourGradient (Colour (0xFFF7F5F0), lc.x, lc.y - 4, Colour (0xFF6C6964), lc.x, lc.y + 4, false));
        c.fill (disc (lc, lens + 0.45f), Colour (0xFF2A2624));
        c.fill (disc (lc, lens), ColourGradient (Colour (0xFF5A2A18), lc.x, lc.y - lens, Colour (0xFF2A120A), lc.x, lc.y + lens, true));
        c.fill (disc (lc.translated (-1.0f, -1.1f), 0.9f), Colour (0x60FFFFFF));
        return;
    }

    // The glow: soft light around the lens, faded out above the switch's
    // hit area, where the picture must stay clear.
    const auto topClear = r ("onHit").getY() + 1.2f;
    const auto glowColour = Rgba::of (kit::accent);
    c.shade (disc (lc, 11.0f), [=] (float x, float y)
    {
        const auto d = std::sqrt (sq (x - lc.x) + sq (y - lc.y));
        auto a = 0.55f * std::exp (-sq ((d - lens) / 3.2f));
        a *= juce::jlimit (0.0f, 1.0f, (y - topClear) / 2.2f);
        return Rgba { glowColour.r, glowColour.g * 1.05f, glowColour.b, a };
    }, 3);

    c.fill (disc (lc, lens), ColourGradient (Colour (0xFFFFF1C8), lc.x - 0.6f, lc.y - 0.8f, kit::accent, lc.x + lens, lc.y + lens, true));
    c.fill (disc (lc, lens * 0.45f), ColourGradient (Colour (0xFFFFFFF4), lc.x - 0.5f, lc.y - 0.6f, Colour (0x00FFF1C8), lc.x + 1.5f, lc.y + 1.5f, true));
    c.fill (disc (lc.translated (-1.0f, -1.1f), 0.8f), Colour (0x90FFFFFF));
}

void Face::bezel (Canvas& c, Rectangle<float> hole, float corner, float width) const
{
    // A chamfered hole in the fascia: the lower chamfer faces the light.
    const auto outer = hole.expanded (width);
    c.dropShadow (rounded (outer, corner + width), { 0, -0.4f }, 0.8f, Colour (0x40000000));
    c.fill (rounded (outer, corner + width), vertical (Colour (0xFF55524D), outer.getY(), Colour (0xFFF6F4EF), outer.getBottom()));
    c.fill (rounded (hole, corner), kit::recess);
}

void Face::keyCap (Canvas& c, Rectangle<float> hole, bool pressed, bool eject) const
{
    const auto gap = 1.2f;
    auto cap = hole.reduced (gap);

    // Pressed, the face draws the cap 1.2 lower: keep its foot clear of the hole's
    // lower edge even then, to the pixel, so it never lands on the fascia.
    if (pressed)
        cap.setBottom (c.floorY (hole.getBottom() - 1.2f) - 0.05f);
    const auto shape = rounded (cap, 1.6f);

    if (! pressed)
        c.innerShadow (rounded (hole, 1.8f), { 0, 1.0f }, 1.6f, Colour (0xFF000000));

    // Brushed aluminium cap, lit from above; pressed, it sits deeper and darker.
    const auto base = Rgba::of (Colour (pressed ? 0xFFA9A59E : 0xFFCFCBC4));
    c.shade (shape, [=] (float x, float y)
    {
        const auto t = (y - cap.getY()) / cap.getHeight();
        // Slightly domed: a soft highlight band in the upper third.
        const auto band = 0.07f * std::exp (-sq ((t - 0.28f) / 0.16f));
        return brushed (x, y, base, 0.06f, 400).scaled (1.04f - 0.18f * t + band);
    }, 3);

    // Bevel: bright top edge, dark lower edge.
    c.g().setGradientFill (vertical (Colour (pressed ? 0x50FFFFFF : 0xC0FFFFFF), cap.getY(), Colour (0x90000000), cap.getBottom()));
    c.g().strokePath (rounded (cap.reduced (0.35f), 1.3f), juce::PathStrokeType (0.7f));

    if (pressed)
        c.innerShadow (shape, { 0, 0.9f }, 1.4f, Colour (0xA0000000));

    if (eject)
    {
        // The eject mark: a triangle over a bar.
        const auto m = cap.getCentre();
        Path tri;
        tri.addTriangle (m.x - 4.2f, m.y + 0.6f, m.x + 4.2f, m.y + 0.6f, m.x, m.y - 4.0f);
        Path bar;
        bar.addRectangle (m.x - 4.2f, m.y + 2.0f, 8.4f, 1.5f);
        for (auto* p : { &tri, &bar })
        {
            c.g().setColour (Colour (0x90FFFFFF));
            c.g().fillPath (*p, juce::AffineTransform::translation (0, 0.35f));
            c.g().setColour (ink::print);
            c.g().fillPath (*p);
        }
    }
}

void Face::discSection (Canvas& c) const
{
    const auto t = r ("cdTray");
    const auto e = r ("ejectButton");

    bezel (c, t, 1.0f, 1.8f);
    tray (c);

    bezel (c, e, 2.0f, 1.6f);
    keyCap (c, e, false, true);

    lettering::print (c, { "ejectLegend", "OPEN / CLOSE", surface::fascia }, type::legend, { e.getCentreX(), e.getY() - 4.6f },
                      Align::centre, ink::printSoft);
    lettering::print (c, { "discLegend", "DISC", surface::fascia }, type::legend, { t.getX(), t.getY() - 4.8f },
                      Align::left, ink::printSoft);
}

void Face::tray (Canvas& c) const
{
    // The tray's front: black moulding with a polished lip along its top edge.
    const auto t = r ("cdTray");
    const auto front = t.reduced (0.7f);
    const auto shape = rounded (front, 0.8f);

    const auto black = Rgba::of (Colour (0xFF2C2A28));
    c.shade (shape, [=] (float x, float y)
    {
        const auto v = (y - front.getY()) / front.getHeight();
        return brushed (x, y, black, 0.10f, 500).scaled (1.25f - 0.45f * v);
    }, 2);

    c.fill (rounded ({ front.getX(), front.getY(), front.getWidth(), 1.4f }, 0.6f),
            vertical (Colour (0xFFE6E2DA), front.getY(), Colour (0xFF77736C), front.getY() + 1.4f));
    hairline (c, { front.getX() + 2, front.getBottom() - 0.4f }, { front.getRight() - 2, front.getBottom() - 0.4f }, 0.5f, Colour (0x60FFFFFF));

    // A shallow finger recess in the middle of the lip.
    const auto m = front.getCentreX();
    c.fill (rounded ({ m - 18.0f, front.getY() + 5.2f, 36.0f, 1.6f }, 0.8f), Colour (0xFF121110));
    hairline (c, { m - 17.0f, front.getY() + 7.1f }, { m + 17.0f, front.getY() + 7.1f }, 0.45f, Colour (0x50FFFFFF));

    lettering::print (c, { "trayName", "VELMORA", surface::tray }, type::trayName, { m, front.getBottom() - 3.1f },
                      Align::centre, ink::onTray);
}

void Face::logoSeat (Canvas& c) const
{
    const auto l = r ("logo");
    const auto centre = l.getCentre();
    const auto radius = l.getWidth() * 0.5f + 1.2f;

    // A shallow round recess that the badge sits in.
    c.fill (disc (centre, radius + 0.9f), ColourGradient (Colour (0xFF77746E), centre.x, centre.y - radius, Colour (0xFFF2F0EA), centre.x, centre.y + radius, false));
    c.fill (disc (centre, radius), Colour (0xFF3A3835));
    c.innerShadow (disc (centre, radius), { 0, 1.2f }, 2.0f, Colour (0xC0000000));
}

//==============================================================================
void Face::cap (Canvas& c, int band) const
{
    const auto box = r (("cap" + juce::String (band)).toRawUTF8());
    const auto t = r (("travel" + juce::String (band)).toRawUTF8());
    const Point<float> centre (t.getCentreX(), t.getCentreY());

    // The body is centred on the travel; the room the rectangle leaves below it holds the shadow.
    const auto halfW = juce::jmin (centre.x - box.getX(), box.getRight() - centre.x) - 1.3f;
    const auto halfH = centre.y - box.getY() - 0.9f;
    const Rectangle<float> body (centre.x - halfW, centre.y - halfH, halfW * 2, halfH * 2);
    const auto shape = rounded (body, 2.6f);

    c.dropShadow (shape, { 0, 1.3f }, 1.1f, Colour (0xB0000000));

    // Moulded black cap: a face sloping up above the index line and down below it.
    c.fill (shape, vertical (Colour (0xFF34312E), body.getY(), Colour (0xFF151413), body.getBottom()));

    const auto faceInset = body.reduced (2.0f, 2.2f);
    const auto mid = centre.y;
    Path upper, lower;
    upper.addRoundedRectangle (faceInset.getX(), faceInset.getY(), faceInset.getWidth(), mid - faceInset.getY() - 0.6f, 1.6f, 1.6f, true, true, false, false);
    lower.addRoundedRectangle (faceInset.getX(), mid + 0.6f, faceInset.getWidth(), faceInset.getBottom() - mid - 0.6f, 1.6f, 1.6f, false, false, true, true);

    c.fill (upper, vertical (Colour (0xFF5A5651), faceInset.getY(), Colour (0xFF2E2B29), mid));
    c.fill (lower, vertical (Colour (0xFF1A1918), mid, Colour (0xFF2A2826), faceInset.getBottom()));

    // Grip ridges across both faces.
    for (int i = 1; i <= 3; ++i)
    {
        const auto dy = (float) i * (halfH - 2.4f) / 4.0f;
        for (auto yWanted : { mid - dy, mid + dy })
        {
            // On the pixel grid, so that every cap shows the same ridges at 1x.
            const auto y = c.snapY (yWanted);
            const auto px = c.onePixel();
            const auto thick = juce::jmax (0.5f, px);
            hairline (c, { faceInset.getX() + 0.8f, y }, { faceInset.getRight() - 0.8f, y }, thick, Colour (px > 0.6f ? 0x50000000 : 0x70000000));
            hairline (c, { faceInset.getX() + 0.8f, y + thick }, { faceInset.getRight() - 0.8f, y + thick }, juce::jmax (0.4f, px), Colour (0x1CFFFFFF));
        }
    }

    // Index line.
    c.fill (rounded ({ body.getX() + 1.0f, mid - 0.6f, body.getWidth() - 2.0f, 1.2f }, 0.3f), Colour (0xFFF1EBE1));

    // Rim: light along the top edge.
    c.g().setGradientFill (vertical (Colour (0x90FFFFFF), body.getY(), Colour (0x20FFFFFF), body.getY() + 3.0f));
    c.g().strokePath (rounded (body.reduced (0.3f), 2.3f), juce::PathStrokeType (0.6f));
    c.g().setColour (Colour (0xC0000000));
    c.g().strokePath (shape, juce::PathStrokeType (0.4f));
}

void Face::reel (Canvas& c, bool left) const
{
    const auto centre = r (left ? "reelLeft" : "reelRight").getCentre();
    hub (c, centre, true, left ? 0.0f : 0.4f);
}

void Face::onButton (Canvas& c) const
{
    keyCap (c, r ("onButton"), true, false);
}

void Face::lampLit (Canvas& c) const
{
    lamp (c, true);
}

void Face::cdTray (Canvas& c) const
{
    tray (c);
}

void Face::ejectButton (Canvas& c) const
{
    keyCap (c, r ("ejectButton"), true, true);
}

//==============================================================================
void Face::logo (Canvas& c) const
{
    const auto l = r ("logo");
    const auto centre = l.getCentre();
    const auto R = l.getWidth() * 0.5f - 0.2f;

    // Polished rim.
    c.fill (disc (centre, R), ColourGradient (Colour (0xFFFAF8F3), centre.x - R * 0.5f, centre.y - R, Colour (0xFF6E6A64), centre.x + R * 0.4f, centre.y + R, false));
    c.fill (disc (centre, R - 1.3f), ColourGradient (Colour (0xFF5F5B55), centre.x, centre.y - R, Colour (0xFFE9E6E0), centre.x, centre.y + R, false));

    // Enamel field.
    const auto field = R - 2.1f;
    c.fill (disc (centre, field), ColourGradient (Colour (0xFF34302C), centre.x - 5, centre.y - 8, kit::background.darker (0.3f), centre.x + field, centre.y + field, true));

    // A fine engraved ring inside the rim, and the emblem filling it: a quill
    // whose vane is a fern frond. The badge carries no words: at its size on the
    // face they could not be printed large enough to read, and the maker's name
    // is printed on the unit itself.
    const auto ringR = field - 2.4f;
    c.g().setColour (Colour (0x80C9B8A0));
    c.g().strokePath (disc (centre, ringR), juce::PathStrokeType (0.35f));

    const auto er = ringR - 3.0f;
    Path rachis;
    const Point<float> base (centre.x - er * 0.62f, centre.y + er * 0.70f);
    const Point<float> tip (centre.x + er * 0.55f, centre.y - er * 0.78f);
    const Point<float> ctrl (centre.x + er * 0.35f, centre.y + er * 0.15f);
    rachis.startNewSubPath (base);
    rachis.quadraticTo (ctrl, tip);

    auto bez = [&] (float t)
    {
        const auto a = base + (ctrl - base) * t;
        const auto b = ctrl + (tip - ctrl) * t;
        return a + (b - a) * t;
    };

    const ColourGradient gold (kit::warn, tip.x, tip.y, kit::accent, base.x, base.y, false);

    // Leaflets, alternating sides, leaning toward the tip and shrinking along it.
    const int leaves = 13;
    for (int i = 0; i < leaves; ++i)
    {
        const auto t = 0.16f + 0.80f * (float) i / (float) (leaves - 1);
        const auto p = bez (t);
        const auto dir = bez (t + 0.01f) - p;
        const auto ang = std::atan2 (dir.y, dir.x);
        const auto len = er * (0.50f - 0.40f * t);
        const auto wid = len * 0.30f;
        const auto side = (i % 2 == 0) ? 1.0f : -1.0f;
        Path leaf;
        leaf.startNewSubPath (0, 0);
        leaf.cubicTo (len * 0.25f, -wid, len * 0.75f, -wid * 0.7f, len, 0);
        leaf.cubicTo (len * 0.7f, wid * 0.55f, len * 0.3f, wid * 0.6f, 0, 0);
        leaf.closeSubPath();
        leaf.applyTransform (juce::AffineTransform::scale (1.0f, side).rotated (ang - side * 0.9f).translated (p));
        c.g().setGradientFill (gold);
        c.g().fillPath (leaf);
    }

    c.g().setGradientFill (gold);
    c.g().strokePath (rachis, juce::PathStrokeType (0.9f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The nib at the quill's foot.
    const auto foot = bez (0.0f);
    const auto back = bez (0.08f);
    const auto d = (foot - back);
    const auto n = d / d.getDistanceFromOrigin();
    const Point<float> perp (-n.y, n.x);
    Path nib;
    nib.startNewSubPath (back + perp * 1.1f);
    nib.lineTo (foot + n * 3.2f);
    nib.lineTo (back - perp * 1.1f);
    nib.closeSubPath();
    c.fill (nib, kit::warn);

    // Dome: a soft highlight over the whole badge.
    c.fill (disc (centre, field), ColourGradient (Colour (0x28FFFFFF), centre.x, centre.y - field, Colour (0x00FFFFFF), centre.x, centre.y + field * 0.1f, false));
}

} // namespace artgen

#include "Lettering.h"

#include <cmath>
#include <map>

namespace artgen
{
namespace
{
    // Glyphs are drawn on a grid where the stroke centre lines run from the cap
    // line y = 0 to the baseline y = 10. Corners carry a rounding radius; 0 is a
    // sharp (mitred) corner. Diagonals overshoot the band and are trimmed by it.
    struct Vertex { float x, y, r = 0; };

    struct Stroke
    {
        std::vector<Vertex> points;
        bool closed = false;
        bool butt = false;   // diagonals: flat ends, hidden in the band trim or another stroke
    };

    struct Glyph
    {
        float left = 0, right = 0;
        std::vector<Stroke> strokes;
    };

    Stroke line (std::initializer_list<Vertex> v)   { return { v, false, false }; }
    Stroke diag (std::initializer_list<Vertex> v)   { return { v, false, true }; }
    Stroke loop (std::initializer_list<Vertex> v)   { return { v, true, false }; }

    // A centre line through (xTop, 0) and (xBottom, 10), run well past both edges of the band.
    Stroke slant (float xTop, float xBottom)
    {
        const auto dx = (xBottom - xTop) / 10.0f;
        return diag ({ { xTop - dx * 2.5f, -2.5f }, { xBottom + dx * 2.5f, 12.5f } });
    }

    const std::map<juce::juce_wchar, Glyph>& glyphs()
    {
        static const std::map<juce::juce_wchar, Glyph> table = []
        {
            const float R = 2.8f;   // rounds
            std::map<juce::juce_wchar, Glyph> t;

            t['A'] = { 0, 8.8f, { diag ({ { -0.75f, 12.0f }, { 3.85f, 0 }, { 4.95f, 0 }, { 9.55f, 12.0f } }),
                                  diag ({ { 1.2f, 6.6f }, { 7.6f, 6.6f } }) } };
            t['B'] = { 0, 8.2f, { line ({ { 0, 0 }, { 0, 10 } }),
                                  line ({ { 0, 0 }, { 7.0f, 0, 2.2f }, { 7.0f, 4.8f, 2.2f }, { 0, 4.8f } }),
                                  line ({ { 0, 4.8f }, { 8.2f, 4.8f, 2.5f }, { 8.2f, 10, 2.5f }, { 0, 10 } }) } };
            t['C'] = { 0, 8.2f, { line ({ { 8.2f, 0 }, { 0, 0, R }, { 0, 10, R }, { 8.2f, 10 } }) } };
            t['D'] = { 0, 8.6f, { loop ({ { 0, 0 }, { 8.6f, 0, R }, { 8.6f, 10, R }, { 0, 10 } }) } };
            t['E'] = { 0, 7.4f, { line ({ { 7.4f, 0 }, { 0, 0 }, { 0, 10 }, { 7.4f, 10 } }),
                                  line ({ { 0, 4.9f }, { 6.6f, 4.9f } }) } };
            t['F'] = { 0, 7.2f, { line ({ { 7.2f, 0 }, { 0, 0 }, { 0, 10 } }),
                                  line ({ { 0, 4.9f }, { 6.4f, 4.9f } }) } };
            t['G'] = { 0, 8.6f, { line ({ { 8.6f, 0 }, { 0, 0, R }, { 0, 10, R }, { 8.6f, 10, R }, { 8.6f, 5.2f }, { 4.6f, 5.2f } }) } };
            t['H'] = { 0, 8.4f, { line ({ { 0, 0 }, { 0, 10 } }), line ({ { 8.4f, 0 }, { 8.4f, 10 } }),
                                  line ({ { 0, 4.9f }, { 8.4f, 4.9f } }) } };
            t['I'] = { 0, 0,    { line ({ { 0, 0 }, { 0, 10 } }) } };
            t['J'] = { 0, 7.4f, { line ({ { 7.4f, 0 }, { 7.4f, 10, R }, { 0, 10, R }, { 0, 7.0f } }) } };
            t['K'] = { 0, 8.2f, { line ({ { 0, 0 }, { 0, 10 } }),
                                  diag ({ { 0, 6.2f }, { 9.94f, -1.5f } }),
                                  diag ({ { 3.0f, 3.875f }, { 9.47f, 11.5f } }) } };
            t['L'] = { 0, 7.0f, { line ({ { 0, 0 }, { 0, 10 }, { 7.0f, 10 } }) } };
            t['M'] = { 0, 10.0f, { diag ({ { 0, 12.5f }, { 0, 0 }, { 5.0f, 7.0f }, { 10.0f, 0 }, { 10.0f, 12.5f } }) } };
            t['N'] = { 0, 8.4f, { diag ({ { 0, 12.5f }, { 0, 0 }, { 8.4f, 10 }, { 8.4f, -2.5f } }) } };
            t['O'] = { 0, 8.8f, { loop ({ { 0, 0, R }, { 8.8f, 0, R }, { 8.8f, 10, R }, { 0, 10, R } }) } };
            t['P'] = { 0, 8.0f, { line ({ { 0, 10 }, { 0, 0 }, { 8.0f, 0, 2.4f }, { 8.0f, 5.3f, 2.4f }, { 0, 5.3f } }) } };
            t['Q'] = { 0, 8.8f, { loop ({ { 0, 0, R }, { 8.8f, 0, R }, { 8.8f, 10, R }, { 0, 10, R } }),
                                  diag ({ { 5.4f, 7.0f }, { 10.4f, 11.9f } }) } };
            t['R'] = { 0, 8.0f, { line ({ { 0, 10 }, { 0, 0 }, { 8.0f, 0, 2.4f }, { 8.0f, 5.3f, 2.4f }, { 0, 5.3f } }),
                                  diag ({ { 4.4f, 5.3f }, { 9.2f, 12.0f } }) } };
            t['S'] = { 0, 8.2f, { line ({ { 8.2f, 0 }, { 0, 0, 2.3f }, { 0, 4.9f, 2.3f }, { 8.2f, 4.9f, 2.5f }, { 8.2f, 10, 2.5f }, { 0, 10 } }) } };
            t['T'] = { 0, 8.2f, { line ({ { 0, 0 }, { 8.2f, 0 } }), line ({ { 4.1f, 0 }, { 4.1f, 10 } }) } };
            t['U'] = { 0, 8.4f, { line ({ { 0, 0 }, { 0, 10, R }, { 8.4f, 10, R }, { 8.4f, 0 } }) } };
            t['V'] = { 0, 8.8f, { diag ({ { -1.1f, -2.5f }, { 4.4f, 10 }, { 9.9f, -2.5f } }) } };
            t['W'] = { 0, 11.6f, { diag ({ { -0.7f, -2.5f }, { 2.8f, 10 }, { 5.8f, 0 }, { 8.8f, 10 }, { 12.3f, -2.5f } }) } };
            t['X'] = { 0, 8.6f, { slant (0, 8.6f), slant (8.6f, 0) } };
            t['Y'] = { 0, 8.6f, { diag ({ { -1.59f, -2.0f }, { 4.3f, 5.4f }, { 10.19f, -2.0f } }),
                                  line ({ { 4.3f, 5.4f }, { 4.3f, 10 } }) } };
            t['Z'] = { 0, 8.0f, { line ({ { 0, 0 }, { 8.0f, 0 } }), line ({ { 0, 10 }, { 8.0f, 10 } }),
                                  diag ({ { 8.0f, 0 }, { 0, 10 } }) } };

            t['0'] = { 0, 8.0f, { loop ({ { 0, 0, R }, { 8.0f, 0, R }, { 8.0f, 10, R }, { 0, 10, R } }) } };
            t['1'] = { 0.6f, 3.6f, { line ({ { 0.6f, 2.2f }, { 3.6f, 0 }, { 3.6f, 10 } }) } };
            t['2'] = { 0, 8.0f, { line ({ { 0, 0 }, { 8.0f, 0, 2.3f }, { 8.0f, 4.9f, 2.3f }, { 0, 4.9f, 2.3f }, { 0, 10 }, { 8.0f, 10 } }) } };
            t['3'] = { 0, 8.0f, { line ({ { 0, 0 }, { 8.0f, 0, R }, { 8.0f, 10, R }, { 0, 10 } }),
                                  line ({ { 2.6f, 4.9f }, { 8.0f, 4.9f } }) } };
            t['4'] = { 0, 8.4f, { line ({ { 6.0f, 10 }, { 6.0f, 0 }, { 0, 6.9f }, { 8.4f, 6.9f } }) } };
            t['5'] = { 0, 8.0f, { line ({ { 8.0f, 0 }, { 0, 0 }, { 0, 4.7f }, { 8.0f, 4.7f, 2.6f }, { 8.0f, 10, 2.6f }, { 0, 10 } }) } };
            t['6'] = { 0, 8.0f, { line ({ { 8.0f, 0 }, { 0, 0, R }, { 0, 10, R }, { 8.0f, 10, 2.6f }, { 8.0f, 4.7f, 2.6f }, { 0, 4.7f } }) } };
            t['7'] = { 0, 8.0f, { line ({ { 0, 0 }, { 8.0f, 0 } }), diag ({ { 8.0f, 0 }, { 1.04f, 12.0f } }) } };
            t['8'] = { 0, 8.0f, { loop ({ { 0.5f, 0, 2.2f }, { 7.5f, 0, 2.2f }, { 7.5f, 4.9f, 2.2f }, { 0.5f, 4.9f, 2.2f } }),
                                  loop ({ { 0, 4.9f, 2.5f }, { 8.0f, 4.9f, 2.5f }, { 8.0f, 10, 2.5f }, { 0, 10, 2.5f } }) } };
            t['9'] = { 0, 8.0f, { line ({ { 0, 10 }, { 8.0f, 10, R }, { 8.0f, 0, R }, { 0, 0, 2.6f }, { 0, 5.3f, 2.6f }, { 8.0f, 5.3f } }) } };

            t['-'] = { 0, 4.2f, { line ({ { 0, 5.2f }, { 4.2f, 5.2f } }) } };
            t['+'] = { 0, 6.0f, { line ({ { 0, 5.0f }, { 6.0f, 5.0f } }), line ({ { 3.0f, 2.0f }, { 3.0f, 8.0f } }) } };
            t['.'] = { 0, 0,    { line ({ { 0, 9.4f }, { 0, 10 } }) } };
            t['/'] = { 0, 5.0f, { slant (5.0f, 0) } };
            t[':'] = { 0, 0,    { line ({ { 0, 2.6f }, { 0, 3.2f } }), line ({ { 0, 9.4f }, { 0, 10 } }) } };
            return t;
        }();

        return table;
    }

    // A polyline whose marked corners are rounded with circular-looking cubic arcs.
    juce::Path centreLine (const Stroke& s)
    {
        juce::Path p;
        const auto n = (int) s.points.size();

        auto pt = [&] (int i)
        {
            const auto& v = s.points[(size_t) ((i + n) % n)];
            return juce::Point<float> (v.x, v.y);
        };

        auto radius = [&] (int i) { return s.points[(size_t) ((i + n) % n)].r; };

        if (n == 0)
            return p;

        const bool closed = s.closed;
        bool started = false;
        auto moveOrLine = [&] (juce::Point<float> q)
        {
            if (! started) { p.startNewSubPath (q); started = true; }
            else           p.lineTo (q);
        };

        for (int i = 0; i < n; ++i)
        {
            const auto here = pt (i);
            const bool endPoint = ! closed && (i == 0 || i == n - 1);

            if (endPoint || radius (i) <= 0.0f)
            {
                moveOrLine (here);
                continue;
            }

            const auto before = pt (i - 1), after = pt (i + 1);
            const auto inDir = (here - before), outDir = (after - here);
            const auto inLen = inDir.getDistanceFromOrigin(), outLen = outDir.getDistanceFromOrigin();
            const auto r = juce::jmin (radius (i), inLen * 0.5f, outLen * 0.5f);

            if (r <= 0.0f)
            {
                moveOrLine (here);
                continue;
            }

            const auto a = here - inDir / inLen * r;
            const auto b = here + outDir / outLen * r;
            const auto k = 0.5523f;   // quarter circle by a cubic

            moveOrLine (a);
            p.cubicTo (a + inDir / inLen * (r * k), b - outDir / outLen * (r * k), b);
        }

        if (closed)
            p.closeSubPath();

        return p;
    }

    // The distance between a glyph's outermost centre lines in whole design
    // pixels. A glyph with a stroke or a point on its middle (T, Y, V, M, +)
    // gets an even distance, so that its middle falls on a pixel column of its
    // own and the glyph stays symmetric.
    float fittedSpan (const Glyph& gl, float kx)
    {
        const auto span = (gl.right - gl.left) * kx;
        const auto middle = (gl.left + gl.right) * 0.5f;
        bool centred = false;

        for (const auto& st : gl.strokes)
            for (const auto& v : st.points)
                centred = centred || std::abs (v.x - middle) < 0.01f;

        return centred ? 2.0f * std::floor (span * 0.5f + 0.5f) : std::round (span);
    }

    /** One letter, ready to fill: its outline and the band (cap line to baseline)
        that trims its overshooting diagonals and mitres. */
    struct InkGlyph
    {
        juce::Path outline;
        juce::Rectangle<float> band;
    };

    /** A line of lettering laid out with its baseline at y = 0, starting at x = 0. */
    struct InkRun
    {
        std::vector<InkGlyph> glyphs;
        float width = 0;
    };

    // Sets the text on whole design pixels: the grid's cap line and baseline
    // become the edges of the cap height, and every corner of a centre line moves
    // to the nearest place where a stroke of the style's width has both edges on
    // pixel boundaries, so stems and bars are solid pixels and only diagonals and
    // rounds are shaded.
    InkRun set (const juce::String& text, const TextStyle& style)
    {
        InkRun run;
        const auto cap = (float) style.cap;
        const auto w = (float) style.stroke;
        const auto half = w * 0.5f;
        const auto k = (cap - w) / 10.0f;           // design pixels per grid unit, upright
        const auto kx = k * style.stretch;          // and across
        const auto track = (float) style.tracking;
        auto fit = [half] (float v) { return std::floor (v - half + 0.5f) + half; };
        float x = 0;

        for (auto ch : text)
        {
            if (ch == ' ')
            {
                x += std::round (5.0f * kx) + track;
                continue;
            }

            const auto found = glyphs().find (juce::CharacterFunctions::toUpperCase (ch));

            if (found == glyphs().end())
                continue;

            const auto& gl = found->second;
            const auto inner = fittedSpan (gl, kx);
            const auto gx = gl.right > gl.left ? inner / (gl.right - gl.left) : kx;
            const auto inkWidth = inner + w;
            juce::Path outline;

            for (const auto& st : gl.strokes)
            {
                Stroke fitted = st;
                bool collapsed = true;

                for (auto& v : fitted.points)
                {
                    v = { x + fit (half + (v.x - gl.left) * gx), fit (half - cap + v.y * k), v.r * k };
                    collapsed = collapsed && v.x == fitted.points.front().x && v.y == fitted.points.front().y;
                }

                // A dot shorter than a pixel lands on one point: it prints as one square of the stroke.
                if (collapsed)
                {
                    outline.addRectangle (fitted.points.front().x - half, fitted.points.front().y - half, w, w);
                    continue;
                }

                juce::Path stroked;
                juce::PathStrokeType (w, juce::PathStrokeType::mitered,
                                      st.butt ? juce::PathStrokeType::butt : juce::PathStrokeType::square)
                    .createStrokedPath (stroked, centreLine (fitted));
                outline.addPath (stroked);
            }

            run.glyphs.push_back ({ outline, { x - 2.0f * cap, -cap, inkWidth + 4.0f * cap, cap } });
            x += inkWidth + track;
        }

        run.width = juce::jmax (0.0f, x - track);
        return run;
    }

    // Fills the run at a whole-pixel offset and returns the box its ink covers.
    juce::Rectangle<float> fill (Canvas& c, const InkRun& run, juce::Point<float> offset, juce::Colour colour)
    {
        auto& g = c.g();
        const auto placement = juce::AffineTransform::translation (offset);
        juce::Rectangle<float> inked;

        for (const auto& gl : run.glyphs)
        {
            juce::Graphics::ScopedSaveState save (g);
            juce::Path band;
            band.addRectangle (gl.band);
            g.reduceClipRegion (band, placement);
            g.setColour (colour);
            g.fillPath (gl.outline, placement);

            const auto box = gl.outline.getBounds().getIntersection (gl.band).translated (offset.x, offset.y);
            inked = inked.getUnion (box);
        }

        return inked;
    }
}

namespace lettering
{
    void print (Canvas& c, const Label& label, const TextStyle& style, juce::Point<float> at, Align align,
                juce::Colour ink, juce::Colour edge)
    {
        const auto run = set (label.text, style);
        auto x = at.x;

        if (align == Align::centre) x -= run.width * 0.5f;
        if (align == Align::right)  x -= run.width;

        const juce::Point<float> origin (std::round (x), std::round (at.y));
        juce::Rectangle<float> inked;

        if (! edge.isTransparent())
            inked = fill (c, run, origin.translated (0, c.onePixel()), edge);

        inked = inked.getUnion (fill (c, run, origin, ink));
        c.printed.push_back ({ label, inked.getSmallestIntegerContainer() });
    }
}

} // namespace artgen

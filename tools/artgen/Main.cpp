// velmora_artgen: draws the face pictures, the maker's badge and the previews.
//
//   velmora_artgen --source <repository> [--out <folder>] [--no-previews]
//                  [--crops <folder> [--before <panel@1x.png>]]
//
// Reads <source>/art/art.json for the rectangles and writes <out>/art/*.png,
// <out>/common/art/logo@Nx.png, <out>/art/preview/*.png and the face's label
// table <out>/art/preview/labels.json (out defaults to source). The output is a
// pure function of the layout and this program: running it again gives the
// same bytes.
//
// --crops writes every label of the table cut from the 1x panel, with a margin
// of its surround, into <folder>/after/<name>.png; with --before, the same
// places cut from another 1x panel (an older drawing) into <folder>/before/,
// and both side by side, enlarged, into <folder>/lettering.png.

#include "Face.h"
#include "Layout.h"
#include "Preview.h"

#include <functional>
#include <iostream>

namespace
{
using namespace artgen;

// One picture to render. The name plus "@Nx.png" gives the file name, the folder sits under the
// output root, the area in design pixels sets the canvas size at each density, and draw paints the
// picture onto that canvas.
struct PictureSpec
{
    juce::String name;
    juce::String folder;                 // relative to the output root
    juce::Rectangle<float> area;         // design pixels
    std::function<void (Canvas&)> draw;
};

// Builds the fixed list of pictures. Each callback holds a reference to face, so the list must not
// outlive it. Most rectangles are read from the layout under the picture's own name.
std::vector<PictureSpec> pictureList (const Layout& layout, const Face& face)
{
    std::vector<PictureSpec> list;
    auto add = [&] (const juce::String& name, const juce::String& folder, juce::Rectangle<float> area, std::function<void (Canvas&)> fn)
    {
        list.push_back ({ name, folder, area, std::move (fn) });
    };

    const juce::Rectangle<float> whole (0, 0, (float) layout.designWidth, (float) layout.designHeight);

    // Six caps. Each lambda captures i by value, so it draws its own cap.
    for (int i = 0; i < 6; ++i)
        add ("cap" + juce::String (i), "art", layout.rect ("cap" + juce::String (i)), [&face, i] (Canvas& c) { face.cap (c, i); });

    add ("cdTray",      "art", layout.rect ("cdTray"),      [&face] (Canvas& c) { face.cdTray (c); });
    add ("ejectButton", "art", layout.rect ("ejectButton"), [&face] (Canvas& c) { face.ejectButton (c); });
    add ("lampLit",     "art", layout.rect ("lampLit"),     [&face] (Canvas& c) { face.lampLit (c); });
    add ("onButton",    "art", layout.rect ("onButton"),    [&face] (Canvas& c) { face.onButton (c); });
    // The panel covers the whole design area rather than a layout rectangle. Its 1x canvas is also
    // the source of the label table and the crops.
    add ("panel",       "art", whole,                       [&face] (Canvas& c) { face.panel (c); });
    add ("pointer",     "art", layout.rect ("pointer"),     [&face] (Canvas& c) { face.pointer (c); });
    add ("reelLeft",    "art", layout.rect ("reelLeft"),    [&face] (Canvas& c) { face.reel (c, true); });
    add ("reelRight",   "art", layout.rect ("reelRight"),   [&face] (Canvas& c) { face.reel (c, false); });
    // The logo is the one picture written under common/art instead of art.
    add ("logo", "common/art", layout.rect ("logo"),        [&face] (Canvas& c) { face.logo (c); });
    return list;
}

// Encodes into memory, so the bytes can be compared with the file on disk before anything is
// written.
juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// Writes only when the bytes change, so an unchanged picture keeps its file untouched.
bool writeIfChanged (const juce::File& file, const juce::MemoryBlock& bytes, int& written)
{
    juce::MemoryBlock existing;

    // A file that loads and matches byte for byte counts as success without a write. A file that
    // exists but fails to load falls through and is rewritten.
    if (file.existsAsFile() && file.loadFileAsData (existing) && existing == bytes)
        return true;

    // Creates any missing parent folders first. If either step fails, the result is false and
    // written is left unchanged.
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (bytes.getData(), bytes.getSize()))
        return false;

    ++written;
    return true;
}

juce::Image crop (const juce::Image& source, juce::Rectangle<int> area)
{
    // The clipped image is turned into a copy with its own pixels, so it can be encoded or drawn
    // on its own.
    return source.getClippedImage (area).createCopy();
}

// A label's place in the table: its ink with one pixel of the surface all round,
// so that the outermost ring of the rectangle shows what the label is printed on.
juce::Rectangle<int> labelRect (const PrintedLabel& label)
{
    // For example, ink at (10, 20, 30, 8) gives the rectangle (9, 19, 32, 10).
    return label.ink.expanded (1);
}

juce::String quoted (const juce::String& s)
{
    // Wraps a JSON-escaped string in double quotes, because the table is assembled by hand.
    return "\"" + juce::JSON::escapeString (s) + "\"";
}

// One label a line, in the order printed, so that changes read well in a diff.
juce::String labelTable (const std::vector<PrintedLabel>& labels)
{
    // Built as text rather than through juce::JSON so the key order and the line breaks stay
    // fixed. The _comment array describes the format to readers of the file.
    juce::String json;
    json << "{\n"
         << "  \"_comment\": [\n"
         << "    \"Where the face's lettering sits, written by the art generator together with the pictures: every word and number that the generator prints on the panel, by name, with its text, the surface it is printed on (background), and rect [x, y, width, height] in pixels of art/panel@1x.png: its ink with a margin of one pixel of that surface all round.\",\n"
         << "    \"The art tests read this table and measure each label on the committed panel at 1x: its cap height and its contrast against the margin.\"\n"
         << "  ],\n"
         << "  \"labels\": [\n";

    // Every entry but the last gets a comma: with three labels, i = 0 and 1 get one and i = 2 does
    // not. No labels gives an empty array.
    for (size_t i = 0; i < labels.size(); ++i)
    {
        const auto& l = labels[i].label;
        const auto r = labelRect (labels[i]);
        json << "    { \"name\": " << quoted (l.name) << ", \"text\": " << quoted (l.text)
             << ", \"background\": " << quoted (l.surface) << ", \"rect\": ["
             << r.getX() << ", " << r.getY() << ", " << r.getWidth() << ", " << r.getHeight() << "] }"
             << (i + 1 < labels.size() ? "," : "") << "\n";
    }

    json << "  ]\n}\n";
    return json;
}

juce::MemoryBlock textBytes (const juce::String& text)
{
    // Takes the UTF-8 bytes without the terminating null, so the file holds exactly the text.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// The labels cut from the 1x panel with a margin of their surround, and side by
// side with the same places on an older panel, enlarged without smoothing.
bool writeCrops (const juce::File& folder, const std::vector<PrintedLabel>& labels, const juce::Image& panel,
                 const juce::Image& before, int& written)
{
    // margin is in panel pixels around each label's rectangle, zoom enlarges the crops on the
    // sheet, and gap spaces the rows and columns. Each row holds a before crop and an after crop,
    // so the sheet is as wide as the widest row (two zoomed crops plus three gaps). Its height is
    // the sum of the rows, with a gap below each and one at the top. For example, a 20×12 area
    // needs a width of 138 and adds 42 to the height.
    constexpr int margin = 3, zoom = 3, gap = 6;
    std::vector<juce::Rectangle<int>> areas;
    int sheetW = 0, sheetH = gap;

    for (const auto& l : labels)
    {
        // Clipping to the panel keeps the areas of labels near an edge inside the image. The same
        // area is cut from the before panel, whose size run has already checked against the 1x
        // panel.
        const auto area = labelRect (l).expanded (margin).getIntersection (panel.getBounds());
        areas.push_back (area);
        sheetW = juce::jmax (sheetW, area.getWidth() * zoom * 2 + gap * 3);
        sheetH += area.getHeight() * zoom + gap;

        // The after crops are always written, and the before crops only when a before panel was
        // loaded. The first failed write stops everything.
        if (! writeIfChanged (folder.getChildFile ("after").getChildFile (l.label.name + ".png"), encodePng (crop (panel, area)), written))
            return false;

        if (before.isValid() && ! writeIfChanged (folder.getChildFile ("before").getChildFile (l.label.name + ".png"),
                                                  encodePng (crop (before, area)), written))
            return false;
    }

    // Without a before panel there is nothing to compare, so no sheet is made.
    if (! before.isValid())
        return true;

    juce::Image sheet (juce::Image::ARGB, sheetW, sheetH, true, juce::SoftwareImageType());
    {
        juce::Graphics g (sheet);
        // A flat grey ground sets the two columns apart.
        g.fillAll (juce::Colour (0xFF808080));
        // Low resampling quality keeps the enlarged pixels as hard-edged blocks.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        // half is the widest zoomed crop. Before crops are right-aligned against the centre column
        // and after crops left-aligned after it. For example, with half 60 and a crop 45 wide, the
        // before crop spans x 21 to 66 and the after crop starts at 72.
        const auto half = (sheetW - gap * 3) / 2;
        int y = gap;

        for (const auto& area : areas)
        {
            const auto w = area.getWidth() * zoom, h = area.getHeight() * zoom;
            g.drawImage (crop (before, area), gap + half - w, y, w, h, 0, 0, area.getWidth(), area.getHeight());
            g.drawImage (crop (panel, area), gap * 2 + half, y, w, h, 0, 0, area.getWidth(), area.getHeight());
            y += h + gap;
        }
    }

    return writeIfChanged (folder.getChildFile ("lettering.png"), encodePng (sheet), written);
}

// Any unknown argument, or an option without its value, prints the usage and returns 2. A layout
// or write failure returns 1, and success returns 0.
int run (const juce::StringArray& args)
{
    juce::File source, out, crops, beforePanel;
    bool previews = true;

    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--source" && i + 1 < args.size())      source = juce::File (args[++i]);
        else if (args[i] == "--out" && i + 1 < args.size())    out = juce::File (args[++i]);
        else if (args[i] == "--no-previews")                   previews = false;
        else if (args[i] == "--crops" && i + 1 < args.size())  crops = juce::File (args[++i]);
        else if (args[i] == "--before" && i + 1 < args.size()) beforePanel = juce::File (args[++i]);
        else
        {
            std::cerr << "usage: velmora_artgen --source <repository> [--out <folder>] [--no-previews]"
                         " [--crops <folder> [--before <panel@1x.png>]]\n";
            return 2;
        }
    }

    // A default-constructed File marks an option that was not given: source then defaults to the
    // working directory, and out to source.
    if (source == juce::File())
        source = juce::File::getCurrentWorkingDirectory();

    if (out == juce::File())
        out = source;

    Layout layout;
    juce::String error;

    if (! layout.load (source.getChildFile ("art/art.json"), error))
    {
        std::cerr << "velmora_artgen: " << error << "\n";
        return 1;
    }

    const Face face (layout);
    Pictures pictures;
    std::vector<PrintedLabel> labels;
    int written = 0;

    for (const auto& spec : pictureList (layout, face))
    {
        // Each picture is drawn separately at densities 1, 2 and 3 on a canvas that maps its
        // design area onto w by h pixels.
        for (int density = 1; density <= 3; ++density)
        {
            const auto w = pixelsFor (spec.area.getWidth(), density);
            const auto h = pixelsFor (spec.area.getHeight(), density);
            Canvas canvas (spec.area, w, h);
            spec.draw (canvas);

            const auto file = out.getChildFile (spec.folder).getChildFile (spec.name + "@" + juce::String (density) + "x.png");

            // The first failed write ends the run. Files already written are left in place.
            if (! writeIfChanged (file, encodePng (canvas.image), written))
            {
                std::cerr << "velmora_artgen: cannot write " << file.getFullPathName() << "\n";
                return 1;
            }

            // Stored at index density − 1, which is how composeFace reads it back.
            pictures[spec.name][(size_t) (density - 1)] = canvas.image;

            // Only the 1x panel's record of printed labels is kept. The table's rectangles are
            // therefore in 1x panel pixels.
            if (spec.name == "panel" && density == 1)
                labels = canvas.printed;
        }
    }

    if (previews)
    {
        const auto folder = out.getChildFile ("art/preview");
        const auto turns = layout.rect ("pointerTurns");
        // The pointerTurns rectangle is read as three angles in degrees, its x, y and width,
        // giving the selector's three positions.
        const float angles[] = { turns.getX(), turns.getY(), turns.getWidth() };

        for (int density = 1; density <= 3; ++density)
        {
            const auto tag = "@" + juce::String (density) + "x.png";
            // A default Scene shows the face switched on with glow 0.5, the pointer at 0 degrees
            // and no tray.
            const auto face0 = composeFace (layout, pictures, density, {});

            // The selector at its three positions, side by side.
            const auto sel = (layout.rect ("selectorHit").expanded (8.0f) * (float) density).getSmallestIntegerContainer();
            // Holds three crops of the same area side by side. That area is the selectorHit
            // rectangle grown by 8 design pixels, scaled by the density and rounded out to whole
            // pixels.
            juce::Image strip (juce::Image::ARGB, sel.getWidth() * 3, sel.getHeight(), true, juce::SoftwareImageType());
            {
                juce::Graphics g (strip);

                for (int i = 0; i < 3; ++i)
                {
                    Scene scene;
                    scene.pointerDegrees = angles[i];
                    // A whole face is composed for each position, and only the selector area is
                    // kept.
                    g.drawImageAt (crop (composeFace (layout, pictures, density, scene), sel), i * sel.getWidth(), 0);
                }
            }

            // The CD tray at its lowest point with the eject button pressed, and the switch out.
            Scene eject;
            // In composeFace, a trayOffset of 1.186 moves the tray down 4 × 1.186 = 4.744 design
            // pixels, and the judder moves it 0.7 design pixels sideways.
            eject.on = false;
            eject.trayOffset = 1.186f;
            eject.trayJudder = 0.7f;
            eject.ejectPressed = true;
            // The eject preview keeps the full width of the face from design y 262 to the bottom,
            // scaled by the density.
            const auto disc = (juce::Rectangle<float> (0, 262, (float) layout.designWidth, (float) layout.designHeight - 262) * (float) density)
                                  .getSmallestIntegerContainer();

            const std::pair<const char*, juce::Image> outputs[] = {
                { "face", face0 },
                { "selector", strip },
                { "eject", crop (composeFace (layout, pictures, density, eject), disc) },
            };

            // Writes face, selector and eject previews at each density into art/preview.
            for (const auto& [name, image] : outputs)
                if (! writeIfChanged (folder.getChildFile (juce::String (name) + tag), encodePng (image), written))
                {
                    std::cerr << "velmora_artgen: cannot write previews\n";
                    return 1;
                }
        }

        // The table is written once, and only with previews. The crops below use the same labels
        // either way.
        if (! writeIfChanged (folder.getChildFile ("labels.json"), textBytes (labelTable (labels)), written))
        {
            std::cerr << "velmora_artgen: cannot write the label table\n";
            return 1;
        }
    }

    if (crops != juce::File())
    {
        juce::Image before;

        if (beforePanel != juce::File())
        {
            // A file that fails to load gives an invalid image with empty bounds, which fails the
            // size check below.
            before = juce::ImageFileFormat::loadFrom (beforePanel);

            // Both panels must be the same size so the same areas can be cut from each.
            if (before.getBounds() != pictures["panel"][0].getBounds())
            {
                std::cerr << "velmora_artgen: " << beforePanel.getFullPathName() << " is not a 1x panel\n";
                return 1;
            }
        }

        if (! writeCrops (crops, labels, pictures["panel"][0], before, written))
        {
            std::cerr << "velmora_artgen: cannot write the crops\n";
            return 1;
        }
    }

    // Counts only the files whose bytes changed.
    std::cout << "velmora_artgen: " << written << " file(s) written under " << out.getFullPathName() << "\n";
    return 0;
}
}

int main (int argc, char* argv[])
{
    juce::StringArray args;

    // Starts at 1 to skip the program's name, and reads each argument as UTF-8.
    for (int i = 1; i < argc; ++i)
        args.add (juce::String (juce::CharPointer_UTF8 (argv[i])));

    return run (args);
}

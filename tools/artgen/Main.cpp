// velmora_artgen: draws the face pictures, the maker's badge and the previews.
//
//   velmora_artgen --source <repository> [--out <folder>] [--no-previews]
//
// Reads <source>/art/art.json for the rectangles and writes <out>/art/*.png,
// <out>/common/art/logo@Nx.png and <out>/art/preview/*.png (out defaults to source).
// The output is a pure function of the layout and this program: running it
// again gives the same bytes.

#include "Face.h"
#include "Layout.h"
#include "Preview.h"

#include <functional>
#include <iostream>

namespace
{
using namespace artgen;

struct PictureSpec
{
    juce::String name;
    juce::String folder;                 // relative to the output root
    juce::Rectangle<float> area;         // design pixels
    std::function<void (Canvas&)> draw;
};

std::vector<PictureSpec> pictureList (const Layout& layout, const Face& face)
{
    std::vector<PictureSpec> list;
    auto add = [&] (const juce::String& name, const juce::String& folder, juce::Rectangle<float> area, std::function<void (Canvas&)> fn)
    {
        list.push_back ({ name, folder, area, std::move (fn) });
    };

    const juce::Rectangle<float> whole (0, 0, (float) layout.designWidth, (float) layout.designHeight);

    for (int i = 0; i < 6; ++i)
        add ("cap" + juce::String (i), "art", layout.rect ("cap" + juce::String (i)), [&face, i] (Canvas& c) { face.cap (c, i); });

    add ("cdTray",      "art", layout.rect ("cdTray"),      [&face] (Canvas& c) { face.cdTray (c); });
    add ("ejectButton", "art", layout.rect ("ejectButton"), [&face] (Canvas& c) { face.ejectButton (c); });
    add ("lampLit",     "art", layout.rect ("lampLit"),     [&face] (Canvas& c) { face.lampLit (c); });
    add ("onButton",    "art", layout.rect ("onButton"),    [&face] (Canvas& c) { face.onButton (c); });
    add ("panel",       "art", whole,                       [&face] (Canvas& c) { face.panel (c); });
    add ("pointer",     "art", layout.rect ("pointer"),     [&face] (Canvas& c) { face.pointer (c); });
    add ("reelLeft",    "art", layout.rect ("reelLeft"),    [&face] (Canvas& c) { face.reel (c, true); });
    add ("reelRight",   "art", layout.rect ("reelRight"),   [&face] (Canvas& c) { face.reel (c, false); });
    add ("logo", "common/art", layout.rect ("logo"),        [&face] (Canvas& c) { face.logo (c); });
    return list;
}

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

    if (file.existsAsFile() && file.loadFileAsData (existing) && existing == bytes)
        return true;

    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (bytes.getData(), bytes.getSize()))
        return false;

    ++written;
    return true;
}

juce::Image crop (const juce::Image& source, juce::Rectangle<int> area)
{
    return source.getClippedImage (area).createCopy();
}

int run (const juce::StringArray& args)
{
    juce::File source, out;
    bool previews = true;

    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--source" && i + 1 < args.size())      source = juce::File (args[++i]);
        else if (args[i] == "--out" && i + 1 < args.size())    out = juce::File (args[++i]);
        else if (args[i] == "--no-previews")                   previews = false;
        else
        {
            std::cerr << "usage: velmora_artgen --source <repository> [--out <folder>] [--no-previews]\n";
            return 2;
        }
    }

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
    int written = 0;

    for (const auto& spec : pictureList (layout, face))
    {
        for (int density = 1; density <= 3; ++density)
        {
            const auto w = pixelsFor (spec.area.getWidth(), density);
            const auto h = pixelsFor (spec.area.getHeight(), density);
            Canvas canvas (spec.area, w, h);
            spec.draw (canvas);

            const auto file = out.getChildFile (spec.folder).getChildFile (spec.name + "@" + juce::String (density) + "x.png");

            if (! writeIfChanged (file, encodePng (canvas.image), written))
            {
                std::cerr << "velmora_artgen: cannot write " << file.getFullPathName() << "\n";
                return 1;
            }

            pictures[spec.name][(size_t) (density - 1)] = canvas.image;
        }
    }

    if (previews)
    {
        const auto folder = out.getChildFile ("art/preview");
        const auto turns = layout.rect ("pointerTurns");
        const float angles[] = { turns.getX(), turns.getY(), turns.getWidth() };

        for (int density = 1; density <= 3; ++density)
        {
            const auto tag = "@" + juce::String (density) + "x.png";
            const auto face0 = composeFace (layout, pictures, density, {});

            // The selector at its three positions, side by side.
            const auto sel = (layout.rect ("selectorHit").expanded (8.0f) * (float) density).getSmallestIntegerContainer();
            juce::Image strip (juce::Image::ARGB, sel.getWidth() * 3, sel.getHeight(), true, juce::SoftwareImageType());
            {
                juce::Graphics g (strip);

                for (int i = 0; i < 3; ++i)
                {
                    Scene scene;
                    scene.pointerDegrees = angles[i];
                    g.drawImageAt (crop (composeFace (layout, pictures, density, scene), sel), i * sel.getWidth(), 0);
                }
            }

            // The CD tray at its lowest point with the eject button pressed, and the switch out.
            Scene eject;
            eject.on = false;
            eject.trayOffset = 1.186f;
            eject.trayJudder = 0.7f;
            eject.ejectPressed = true;
            const auto disc = (juce::Rectangle<float> (0, 262, (float) layout.designWidth, (float) layout.designHeight - 262) * (float) density)
                                  .getSmallestIntegerContainer();

            const std::pair<const char*, juce::Image> outputs[] = {
                { "face", face0 },
                { "selector", strip },
                { "eject", crop (composeFace (layout, pictures, density, eject), disc) },
            };

            for (const auto& [name, image] : outputs)
                if (! writeIfChanged (folder.getChildFile (juce::String (name) + tag), encodePng (image), written))
                {
                    std::cerr << "velmora_artgen: cannot write previews\n";
                    return 1;
                }
        }
    }

    std::cout << "velmora_artgen: " << written << " file(s) written under " << out.getFullPathName() << "\n";
    return 0;
}
}

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String (juce::CharPointer_UTF8 (argv[i])));

    return run (args);
}

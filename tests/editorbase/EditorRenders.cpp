// Renders of the editor base for people to look at: picture mode over the
// product's art, plain mode without art, and the About panel, at the design
// size and at twice it, written as PNGs into the build folder.

#include "EditorTestSupport.h"

#include "mirl/Palette.h"

#include <MirlArt.h>
#include <gtest/gtest.h>

using namespace editortest;

namespace
{
void write (const juce::Image& image, const juce::String& name)
{
    EXPECT_TRUE (writeRender (image, name)) << name;
}

struct Shot
{
    int w, h;
};

constexpr Shot shots[] = { { 520, 416 }, { 1040, 832 } };

const mirl::ArtSource productArt { MirlArt::namedResourceList, MirlArt::namedResourceListSize, &MirlArt::getNamedResource };
}

TEST (EditorRenders, PictureModeOverTheProductArt)
{
    TestProcessor processor;
    TestEditor editor (processor, productArt);
    ASSERT_TRUE (editor.isPictureMode());
    ASSERT_TRUE (editor.logoBadge.isVisible());

    for (const auto& s : shots)
    {
        editor.setSize (s.w, s.h);
        const auto image = snapshot (editor);
        EXPECT_NE (image.getPixelAt (s.w / 2, s.h / 2), mirl::colours::background) << "the face covers the window";
        EXPECT_EQ (editor.logoBadge.getBounds(), editor.place ("logo", {}));
        write (image, "picture-" + juce::String (s.w) + "x" + juce::String (s.h));
    }

    // Bands around the design area when the window has another shape.
    editor.setSize (700, 600);
    write (snapshot (editor), "picture-700x600");
    editor.setSize (520, 416);
    write (snapshot (editor, 2.0f), "picture-520x416-display2x");

    editor.logoClicked();
    write (snapshot (editor), "picture-about-520x416");
}

TEST (EditorRenders, PlainMode)
{
    TestProcessor processor;
    TestEditor editor (processor);

    for (const auto& s : shots)
    {
        editor.setSize (s.w, s.h);
        const auto image = snapshot (editor);
        EXPECT_EQ (image.getPixelAt (s.w / 2, s.h / 2), mirl::colours::background);
        write (image, "plain-" + juce::String (s.w) + "x" + juce::String (s.h));
    }

    // A window wider than the design: the strip stays over the design area.
    editor.setSize (1000, 416);
    write (snapshot (editor), "plain-1000x416");
}

TEST (EditorRenders, PlainModeWithBadgeAndAbout)
{
    TestProcessor processor;
    TestEditor editor (processor, source (Table::logoOnly));

    for (const auto& s : shots)
    {
        editor.setSize (s.w, s.h);
        write (snapshot (editor), "plain-badge-" + juce::String (s.w) + "x" + juce::String (s.h));
    }

    editor.setSize (520, 416);
    editor.logoClicked();
    write (snapshot (editor), "about-520x416");
    write (snapshot (editor, 2.0f), "about-520x416-display2x");
    editor.setSize (1040, 832);
    write (snapshot (editor), "about-1040x832");
}

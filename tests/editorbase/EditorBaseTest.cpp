// The editor base: the design area and its scale at every window size, the
// placement of the content and the logo in picture and plain mode, the title
// strip, the backdrop's edge shade, the logo badge, the shared art cache and
// the fallbacks for bad sizes and bad layout documents.

#include "EditorTestSupport.h"

#include "mirl/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace editortest;

namespace
{
constexpr int designW = 520;
constexpr int designH = 416;

using Rect = juce::Rectangle<int>;

std::string str (Rect r)
{
    return r.toString().toStdString();
}

// The glyphs of one run of text, picked out by font.
std::vector<RecordingContext::Glyph> run (const RecordingContext& rec, float height, bool bold)
{
    std::vector<RecordingContext::Glyph> out;

    for (const auto& g : rec.glyphs)
        if (std::abs (g.fontHeight - height) < 1.0e-3f && g.bold == bold)
            out.push_back (g);

    return out;
}

RecordingContext recordPaint (mirl::EditorBase& editor, float displayScale = 1.0f)
{
    RecordingContext rec (displayScale);
    juce::Graphics g (rec);
    editor.paint (g);
    return rec;
}

juce::Colour pixelAt (juce::Component& c, int x, int y)
{
    // A one-pixel snapshot: the paint runs clipped to it, so huge editors stay cheap.
    const auto image = c.createComponentSnapshot ({ x, y, 1, 1 }, true, 1.0f);
    return image.getPixelAt (0, 0);
}
}

//==============================================================================
// One table for the window sizes that matter: the design area and UI scale,
// and what they give in picture mode (the product-like layout document) and in
// plain mode (no art, and a logo without a panel for the badge's place).
TEST (EditorBase, GeometryFollowsTheDesignAreaAtEveryWindowSize)
{
    struct Case
    {
        int w, h;
        Rect area;
        Rect pictureContent, pictureLogo;
        Rect plainContent, plainTitle, plainLogo;
    };

    const Case cases[] = {
        { 520, 416, { 0, 0, 520, 416 },
          { 0, 0, 520, 416 }, { 6, 366, 44, 44 },
          { 12, 42, 496, 362 }, { 12, 0, 496, 30 }, { 484, 3, 24, 24 } },
        { 700, 600, { 0, 20, 700, 560 },
          { 0, 20, 700, 560 }, { 8, 513, 59, 59 },
          { 16, 76, 668, 488 }, { 16, 20, 668, 40 }, { 652, 24, 32, 32 } },
        { 1000, 416, { 240, 0, 520, 416 },
          { 240, 0, 520, 416 }, { 246, 366, 44, 44 },
          { 252, 42, 496, 362 }, { 252, 0, 496, 30 }, { 724, 3, 24, 24 } },
        { 1000, 500, { 188, 0, 625, 500 },
          { 188, 0, 625, 500 }, { 195, 440, 53, 53 },
          { 202, 50, 597, 436 }, { 202, 0, 597, 36 }, { 770, 4, 29, 29 } },
        { 6000, 6000, { 0, 600, 6000, 4800 },
          { 0, 600, 6000, 4800 }, { 69, 4823, 508, 508 },
          { 138, 1084, 5724, 4178 }, { 138, 600, 5724, 346 }, { 5585, 635, 277, 277 } },
    };

    TestProcessor processor;
    TestEditor picture (processor, source (Table::face));
    TestEditor plain (processor);
    TestEditor plainWithLogo (processor, source (Table::logoOnly));

    ASSERT_TRUE (picture.isPictureMode());
    ASSERT_FALSE (plain.isPictureMode());
    ASSERT_FALSE (plainWithLogo.isPictureMode());

    for (const auto& c : cases)
    {
        const auto label = std::to_string (c.w) + "x" + std::to_string (c.h);
        const float scale = (float) c.area.getWidth() / (float) designW;

        for (auto* e : { &picture, &plain, &plainWithLogo })
        {
            e->setSize (c.w, c.h);
            EXPECT_EQ (e->getDesignArea(), c.area) << label << " design area " << str (e->getDesignArea());
            EXPECT_FLOAT_EQ (e->getUiScale(), scale) << label;
            EXPECT_FLOAT_EQ (e->skin.scale, scale) << label << ": resize hands the scale to the skin";
            EXPECT_EQ (e->lastContent, e->getContentArea()) << label << ": layoutContent gets the content area";
        }

        EXPECT_EQ (picture.getContentArea(), c.pictureContent) << label << " picture content " << str (picture.getContentArea());
        EXPECT_TRUE (picture.logoBadge.isVisible()) << label;
        EXPECT_EQ (picture.logoBadge.getBounds(), c.pictureLogo) << label << " picture logo " << str (picture.logoBadge.getBounds());

        EXPECT_EQ (plain.getContentArea(), c.plainContent) << label << " plain content " << str (plain.getContentArea());
        EXPECT_EQ (plainWithLogo.getContentArea(), c.plainContent) << label;
        EXPECT_FALSE (plain.logoBadge.isVisible()) << label << ": no logo picture, no badge";
        EXPECT_EQ (plain.logoBounds(), c.plainLogo) << label << " plain logo " << str (plain.logoBounds());
        EXPECT_TRUE (plainWithLogo.logoBadge.isVisible()) << label;
        EXPECT_EQ (plainWithLogo.logoBadge.getBounds(), c.plainLogo) << label;

        // Picture mode: the panel fills the design area and no text is drawn.
        const auto pictureRec = recordPaint (picture);
        ASSERT_EQ (pictureRec.pictures.size(), 1u) << label;
        const auto target = pictureRec.pictures[0].target;
        EXPECT_TRUE (target.toNearestInt() == c.area && std::abs (target.getRight() - (float) c.area.getRight()) < 0.01f
                     && std::abs (target.getBottom() - (float) c.area.getBottom()) < 0.01f)
            << label << ": panel drawn into " << target.toString();
        EXPECT_TRUE (pictureRec.glyphs.empty()) << label << ": picture mode paints no title strip";

        // Plain mode: the name in the bold title font of 16 x scale, left in
        // the title box; the version in the body font of 12 x scale, right.
        const auto rec = recordPaint (plain);
        const auto name = run (rec, 16.0f * scale, true);
        const auto version = run (rec, 12.0f * scale, false);
        EXPECT_EQ (name.size() + version.size(), rec.glyphs.size()) << label << ": only the two fonts are used";
        ASSERT_FALSE (name.empty()) << label << ": the name is drawn at 16 x scale";
        ASSERT_FALSE (version.empty()) << label << ": the version is drawn at 12 x scale";
        EXPECT_NEAR (name.front().position.x, (float) c.plainTitle.getX(), 0.01f) << label << ": name starts at the title box";
        EXPECT_LT (version.back().position.x, (float) c.plainTitle.getRight()) << label;
        EXPECT_GT (version.back().position.x, (float) c.plainTitle.getRight() - 12.0f * scale) << label << ": version ends at the right";

        for (const auto* glyphs : { &name, &version })
            for (const auto& g : *glyphs)
            {
                EXPECT_GT (g.position.y, (float) c.plainTitle.getY()) << label << ": baseline inside the strip";
                EXPECT_LE (g.position.y, (float) c.plainTitle.getBottom()) << label << ": baseline inside the strip";
            }

        // The rule under the strip spans the title box exactly.
        const int ruleY = c.plainTitle.getBottom();
        EXPECT_EQ (pixelAt (plain, c.plainTitle.getX(), ruleY), mirl::colours::outline) << label;
        EXPECT_EQ (pixelAt (plain, c.plainTitle.getRight() - 1, ruleY), mirl::colours::outline) << label;
        EXPECT_EQ (pixelAt (plain, c.plainTitle.getX() - 1, ruleY), mirl::colours::background) << label;
        EXPECT_EQ (pixelAt (plain, c.plainTitle.getRight(), ruleY), mirl::colours::background) << label;
        EXPECT_EQ (pixelAt (plain, c.plainTitle.getX(), ruleY + 1), mirl::colours::background) << label << ": one pixel thick";
    }
}

// The rule under the title strip stops 6 design pixels short of a visible
// badge and runs to the right margin without one.
TEST (EditorBase, RuleEndsBeforeAVisibleBadge)
{
    TestProcessor processor;

    struct Case
    {
        const char* what;
        bool withLogo;
        int lastLitX;
    };

    for (const auto& c : { Case { "badge at x 484", true, 477 }, Case { "no badge", false, 507 } })
    {
        auto editor = c.withLogo ? std::make_unique<TestEditor> (processor, source (Table::logoOnly))
                                 : std::make_unique<TestEditor> (processor);
        ASSERT_EQ (editor->logoBadge.isVisible(), c.withLogo) << c.what;

        const auto image = snapshot (*editor);
        EXPECT_EQ (image.getPixelAt (11, 30), mirl::colours::background) << c.what;
        EXPECT_EQ (image.getPixelAt (12, 30), mirl::colours::outline) << c.what;
        EXPECT_EQ (image.getPixelAt (c.lastLitX, 30), mirl::colours::outline) << c.what;
        EXPECT_EQ (image.getPixelAt (c.lastLitX + 1, 30), mirl::colours::background) << c.what;

        if (c.withLogo)
        {
            EXPECT_EQ (editor->logoBadge.getBounds(), Rect (484, 3, 24, 24));
            EXPECT_LT (colourDistance (image.getPixelAt (496, 15), faceLogoColour), 4) << "the badge shows the logo";
        }
    }
}

// The version text keeps clear of the badge: its run ends left of the badge.
TEST (EditorBase, VersionTextEndsBeforeTheBadge)
{
    TestProcessor processor;
    TestEditor editor (processor, source (Table::logoOnly));
    const auto rec = recordPaint (editor);
    const auto version = run (rec, 12.0f, false);
    ASSERT_FALSE (version.empty());
    EXPECT_LT (version.back().position.x, 478.0f);
    EXPECT_GT (version.back().position.x, 478.0f - 12.0f);
}

//==============================================================================
// The picture density follows the display scale times the UI scale.
TEST (EditorBase, PanelDensityFollowsThePixelScale)
{
    struct Case
    {
        int w, h;
        float displayScale;
        int drawnWidth;
    };

    const Case cases[] = {
        { 520, 416, 1.0f, facePanelWidth[0] },
        { 520, 416, 2.0f, facePanelWidth[1] },
        { 1040, 832, 1.0f, facePanelWidth[1] },
        { 780, 624, 1.0f, facePanelWidth[1] },  // 1.5 rounds up to the 2x density
        { 780, 624, 2.0f, facePanelWidth[2] },  // 3.0
        { 1040, 832, 1.5f, facePanelWidth[2] }, // 3.0
    };

    TestProcessor processor;
    TestEditor editor (processor, source (Table::face));

    for (const auto& c : cases)
    {
        editor.setSize (c.w, c.h);
        const auto rec = recordPaint (editor, c.displayScale);
        ASSERT_EQ (rec.pictures.size(), 1u);
        EXPECT_EQ (rec.pictures[0].width, c.drawnWidth) << c.w << "x" << c.h << " at display scale " << c.displayScale;
    }
}

// Picture mode at several display scales: the panel covers the design area
// exactly and the bands around it keep the background colour.
TEST (EditorBase, PanelCoversTheDesignAreaAtEveryDisplayScale)
{
    TestProcessor processor;
    TestEditor editor (processor, source (Table::face));
    editor.setSize (600, 416); // design area (40, 0, 520, 416)

    for (const float display : { 1.0f, 1.5f, 2.0f, 3.0f })
    {
        const auto image = snapshot (editor, display);
        const auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * display), (int) (y * display)); };
        EXPECT_EQ (at (20.5f, 200.5f), mirl::colours::background) << "left band at " << display;
        EXPECT_EQ (at (580.5f, 200.5f), mirl::colours::background) << "right band at " << display;
        EXPECT_LT (colourDistance (at (41.5f, 200.5f), facePanelColour), 4) << "panel's left edge at " << display;
        EXPECT_LT (colourDistance (at (558.5f, 200.5f), facePanelColour), 4) << "panel's right edge at " << display;
        EXPECT_LT (colourDistance (at (300.5f, 10.5f), facePanelColour), 4) << "panel at " << display;
    }
}

//==============================================================================
// The backdrop tiles the whole window; the edge shade appears only when the
// window's half-diagonal exceeds the design area's by more than 2 %, and
// never without a backdrop picture.
TEST (EditorBase, BackdropShadeOnlyWhenTheWindowStraysFromTheDesignShape)
{
    struct Case
    {
        Table table;
        int w, h;
        bool shaded;
    };

    const Case cases[] = {
        { Table::backdrop, 600, 416, true },
        { Table::backdrop, 1000, 416, true },
        { Table::backdrop, 530, 424, false },
        { Table::backdrop, 520, 416, false },
        { Table::backdrop, 530, 416, false }, // 1.02 x D still reaches E
        { Table::backdrop, 540, 416, true },  // just beyond it
        { Table::face, 600, 416, false },
        { Table::face, 2000, 416, false },
    };

    TestProcessor processor;

    for (const auto& c : cases)
    {
        const auto label = std::to_string (c.w) + "x" + std::to_string (c.h) + (c.table == Table::backdrop ? " backdrop" : " no backdrop");
        TestEditor editor (processor, source (c.table));
        editor.setSize (c.w, c.h);
        const auto image = snapshot (editor);

        const auto corner = image.getPixelAt (0, 0);
        const auto middle = image.getPixelAt (c.w / 2, c.h / 2);

        if (c.table == Table::backdrop)
        {
            EXPECT_LT (colourDistance (middle, backdropColour), 2) << label << ": clear in the middle";

            if (c.shaded)
            {
                // Black at alpha 0x4D over grey 128 at the corner: about 89.
                EXPECT_NEAR (corner.getRed(), 89, 6) << label;
                EXPECT_EQ (corner.getRed(), corner.getBlue()) << label;
                // Within the design area's half-diagonal of the centre the window stays clear.
                const auto area = editor.getDesignArea();
                const float d = std::hypot ((float) area.getWidth(), (float) area.getHeight()) * 0.5f;
                const int x = juce::roundToInt ((float) c.w * 0.5f - d * 0.95f);
                EXPECT_LT (colourDistance (image.getPixelAt (juce::jmax (0, x), c.h / 2), backdropColour), 2) << label;
            }
            else
            {
                EXPECT_LT (colourDistance (corner, backdropColour), 2) << label << ": no shade";
            }
        }
        else
        {
            EXPECT_EQ (corner, mirl::colours::background) << label << ": no backdrop, no shade";
        }
    }
}

//==============================================================================
// The badge: pressed, the picture shrinks by 4 % of the width on every side;
// hovered, a faint white ellipse; pressed and hovered, no ellipse.
TEST (EditorBase, LogoBadgeDrawsPressedAndHoveredStates)
{
    TestProcessor processor;
    TestEditor editor (processor, source (Table::face));
    auto& badge = editor.logoBadge;
    badge.setBounds (0, 0, 100, 100);

    const auto paint = [&badge] (bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (image);
        badge.paintButton (g, highlighted, down);
        return image;
    };

    const auto idle = paint (false, false);
    EXPECT_GT (idle.getPixelAt (0, 50).getAlpha(), 0) << "idle: the logo reaches the edge";
    EXPECT_GT (idle.getPixelAt (99, 50).getAlpha(), 0);
    EXPECT_EQ (idle.getPixelAt (50, 50), faceLogoColour);

    const auto pressed = paint (false, true);
    for (const auto& [x, y] : { std::pair { 3, 50 }, { 50, 3 }, { 96, 50 }, { 50, 96 }, { 3, 3 } })
        EXPECT_EQ (pressed.getPixelAt (x, y).getAlpha(), 0) << "pressed: inset of 4 px at " << x << "," << y;
    for (const auto& [x, y] : { std::pair { 5, 50 }, { 50, 5 }, { 94, 50 }, { 50, 94 } })
        EXPECT_GT (pressed.getPixelAt (x, y).getAlpha(), 0) << "pressed: logo inside the inset at " << x << "," << y;
    EXPECT_EQ (pressed.getPixelAt (50, 50), faceLogoColour);

    const auto hovered = paint (true, false);
    const auto lit = hovered.getPixelAt (50, 50);
    const auto expected = faceLogoColour.overlaidWith (juce::Colours::white.withAlpha (0.08f));
    EXPECT_LT (colourDistance (lit, expected), 3) << "hovered: white at 0.08 over the logo";
    EXPECT_GT (lit.getGreen(), faceLogoColour.getGreen());
    EXPECT_EQ (hovered.getPixelAt (1, 1).getAlpha(), idle.getPixelAt (1, 1).getAlpha()) << "the ellipse leaves the corners";

    EXPECT_EQ (paint (true, true).getPixelAt (50, 50), faceLogoColour) << "pressed wins over hovered";
}

// The badge draws nothing without a skin or without a logo picture, and one
// that does not decode leaves the editor's ground untouched.
TEST (EditorBase, LogoBadgeWithoutPictureDrawsNothing)
{
    const auto isBlank = [] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    };

    const auto paint = [] (mirl::EditorBase::LogoBadge& badge, bool highlighted, bool down)
    {
        badge.setBounds (0, 0, 40, 40);
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        badge.paintButton (g, highlighted, down);
        return image;
    };

    mirl::EditorBase::LogoBadge loose;
    EXPECT_EQ (loose.getName(), "Quillfern Audio");
    EXPECT_TRUE (isBlank (paint (loose, true, false))) << "no skin";

    TestProcessor processor;
    TestEditor noLogo (processor, source (Table::panelOnly));
    EXPECT_TRUE (isBlank (paint (noLogo.logoBadge, true, false))) << "skin without a logo";

    TestEditor broken (processor, source (Table::broken));
    EXPECT_TRUE (broken.logoBadge.isVisible()) << "the logo exists, it just does not decode";
    EXPECT_TRUE (isBlank (paint (broken.logoBadge, false, false))) << "undecodable logo";
}

// The badge is named and titled after the maker and points with a hand.
TEST (EditorBase, LogoBadgeAndLookAndFeelAreWiredToTheSkin)
{
    TestProcessor processor;
    TestEditor editor (processor, source (Table::face));
    EXPECT_EQ (editor.logoBadge.getName(), "Quillfern Audio");
    EXPECT_EQ (editor.logoBadge.getTitle(), "Quillfern Audio");
    EXPECT_EQ (editor.logoBadge.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_TRUE (editor.isOpaque());
    EXPECT_EQ (&editor.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&editor.lookAndFeel)) << "the kit look and feel is installed";
    EXPECT_EQ (&editor.logoBadge.getLookAndFeel(), &editor.getLookAndFeel()) << "and inherited by the children";
    EXPECT_EQ (editor.lookAndFeel.skin, &editor.skin);
    EXPECT_EQ (editor.logoBadge.skin, &editor.skin);
}

//==============================================================================
// Two editors of the bundle share one cache and one store; the second finds
// the store built; closing the first leaves the second's pictures intact;
// closing both frees the cache, so the next editor builds the store again.
TEST (EditorBase, EditorsShareOneArtCacheFreedWithTheLast)
{
    TestProcessor processor;
    resetLookupCount (Table::face);

    auto first = std::make_unique<TestEditor> (processor, source (Table::face));
    const int lookupsToBuild = lookupCount (Table::face);
    EXPECT_GT (lookupsToBuild, 0) << "the first editor builds the store";

    auto second = std::make_unique<TestEditor> (processor, source (Table::face));
    EXPECT_EQ (lookupCount (Table::face), lookupsToBuild) << "the second editor finds it built";
    EXPECT_EQ (&first->artCache.get(), &second->artCache.get());
    EXPECT_EQ (first->artCache.getReferenceCount(), 2);
    EXPECT_EQ (first->skin.images, second->skin.images) << "one store";
    EXPECT_EQ (first->skin.panel, second->skin.panel);

    second->setSize (1040, 832);
    EXPECT_FLOAT_EQ (first->skin.scale, 1.0f) << "each editor keeps its own scale";
    EXPECT_FLOAT_EQ (second->skin.scale, 2.0f);

    (void) snapshot (*first);
    first.reset();
    EXPECT_EQ (second->artCache.getReferenceCount(), 1);

    second->setSize (520, 416);
    const auto image = snapshot (*second);
    EXPECT_LT (colourDistance (image.getPixelAt (260, 200), facePanelColour), 4) << "the second editor still draws its panel";
    EXPECT_LT (colourDistance (image.getPixelAt (28, 388), faceLogoColour), 4) << "and its logo";
    second.reset();

    {
        juce::SharedResourcePointer<mirl::ArtStoreCache> probe;
        EXPECT_EQ (probe.getReferenceCount(), 1) << "no editor holds the cache any more";
    }

    resetLookupCount (Table::face);
    TestEditor third (processor, source (Table::face));
    EXPECT_EQ (lookupCount (Table::face), lookupsToBuild) << "the cache was freed, so the store is built again";
}

//==============================================================================
// The constructor without art: plain mode with name, version and rule, no badge.
TEST (EditorBase, ArtlessEditorDrawsThePlainTitleStrip)
{
    TestProcessor processor;
    TestEditor editor (processor);

    EXPECT_EQ (editor.getWidth(), designW);
    EXPECT_EQ (editor.getHeight(), designH);
    EXPECT_FALSE (editor.isPictureMode());
    EXPECT_EQ (editor.skin.panel, nullptr);
    EXPECT_FALSE (editor.logoBadge.isVisible());
    EXPECT_EQ (editor.lastContent, Rect (12, 42, 496, 362));
    EXPECT_EQ (editor.layoutCount, 1) << "the first layout happens inside setDefaultSize";
    EXPECT_TRUE (editor.isResizable());

    const auto rec = recordPaint (editor);
    EXPECT_EQ (run (rec, 16.0f, true).size(), (size_t) juce::String ("Velmora LQM-350").removeCharacters (" ").length())
        << "every visible character of the name";
    EXPECT_EQ (run (rec, 12.0f, false).size(), (size_t) juce::String ("v0.1.1").length()) << "every character of the version";
    EXPECT_TRUE (rec.pictures.empty());

    const auto image = snapshot (editor);
    EXPECT_EQ (image.getPixelAt (12, 30), mirl::colours::outline);
    EXPECT_EQ (image.getPixelAt (507, 30), mirl::colours::outline);
    EXPECT_EQ (image.getPixelAt (260, 200), mirl::colours::background);

    int textPixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 12; x < 200; ++x)
            textPixels += colourDistance (image.getPixelAt (x, y), mirl::colours::background) > 60 ? 1 : 0;
    EXPECT_GT (textPixels, 100) << "the name is visible at the left of the strip";
}

// The editor's size limits: from the design size to 6000 by 6000, no aspect ratio.
TEST (EditorBase, DefaultSizeAndLimits)
{
    TestProcessor processor;
    TestEditor editor (processor, source (Table::face));

    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), designW);
    EXPECT_EQ (constrainer->getMinimumHeight(), designH);
    EXPECT_EQ (constrainer->getMaximumWidth(), 6000);
    EXPECT_EQ (constrainer->getMaximumHeight(), 6000);
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 0.0);
    EXPECT_TRUE (editor.isResizable());

    editor.setBoundsConstrained ({ 0, 0, 100, 9000 });
    EXPECT_EQ (editor.getBounds(), Rect (0, 0, designW, 6000));
}

//==============================================================================
// Any window size from 0 by 0 to 6000 by 6000, in every mode: the design area
// stays inside the window, the scale is finite, nothing divides by zero and
// nothing crashes, painting included.
TEST (EditorBase, AnyWindowSizeTakesAFallbackAndPaints)
{
    const juce::Point<int> sizes[] = { { 0, 0 }, { 1, 1 }, { 0, 416 }, { 520, 0 }, { 2, 2 }, { 1, 6000 },
                                       { 6000, 1 }, { 519, 415 }, { 521, 417 }, { 6000, 6000 }, { 3000, 17 } };

    TestProcessor processor;
    std::vector<std::unique_ptr<TestEditor>> editors;
    for (auto table : { Table::face, Table::panelOnly, Table::logoOnly, Table::backdrop, Table::shortEntries, Table::broken })
        editors.push_back (std::make_unique<TestEditor> (processor, source (table)));
    editors.push_back (std::make_unique<TestEditor> (processor));

    for (auto& editor : editors)
    {
        editor->logoClicked(); // the About panel follows every size too

        for (const auto size : sizes)
        {
            const auto label = std::to_string (size.x) + "x" + std::to_string (size.y);
            editor->setSize (size.x, size.y);

            const auto area = editor->getDesignArea();
            const float s = editor->getUiScale();
            EXPECT_TRUE (editor->getLocalBounds().contains (area) || area.isEmpty()) << label << " " << str (area);
            EXPECT_TRUE (std::isfinite (s)) << label;
            EXPECT_GE (s, 0.0f) << label;
            EXPECT_GE (editor->getContentArea().getWidth(), 0) << label;
            EXPECT_GE (editor->getContentArea().getHeight(), 0) << label;
            EXPECT_EQ (editor->aboutPanel->getBounds(), editor->getLocalBounds()) << label;

            if (size.x == 0 || size.y == 0)
            {
                EXPECT_TRUE (area.isEmpty()) << label;
                EXPECT_EQ (s, 0.0f) << label;
            }

            const auto rec = recordPaint (*editor);
            EXPECT_TRUE (area.isEmpty() ? rec.pictures.empty() : true) << label << ": no picture into an empty area";

            if ((juce::int64) size.x * size.y <= 4'000'000)
                (void) snapshot (*editor);
        }
    }
}

// A design size that is not positive: the design area is the whole editor,
// the scale 1 when the width is below 1, else the editor's width over it.
TEST (EditorBase, NonPositiveDesignSizeUsesTheWholeEditor)
{
    struct Case
    {
        int designW, designH;
        float expectedScaleAt300;
    };

    const Case cases[] = { { 0, 0, 1.0f }, { 0, 416, 1.0f }, { 520, 0, 300.0f / 520.0f }, { -10, -10, 1.0f }, { -10, 416, 1.0f } };

    TestProcessor processor;

    for (const auto& c : cases)
    {
        const auto label = std::to_string (c.designW) + "x" + std::to_string (c.designH);

        for (const bool withArt : { true, false })
        {
            auto editor = withArt ? std::make_unique<TestEditor> (processor, source (Table::face), c.designW, c.designH)
                                  : std::make_unique<TestEditor> (processor, c.designW, c.designH);

            EXPECT_GE (editor->getWidth(), 0) << label;
            EXPECT_GE (editor->getHeight(), 0) << label;

            editor->setSize (300, 200);
            EXPECT_EQ (editor->getDesignArea(), Rect (0, 0, 300, 200)) << label;
            EXPECT_FLOAT_EQ (editor->getUiScale(), c.expectedScaleAt300) << label;
            EXPECT_GE (editor->getContentArea().getWidth(), 0) << label;

            (void) recordPaint (*editor);
            (void) snapshot (*editor);
            editor->setSize (0, 0);
            (void) recordPaint (*editor);
        }
    }
}

// Layout entries that are missing or have fewer than four elements select the
// built-in rectangles.
TEST (EditorBase, ShortOrMissingLayoutEntriesSelectTheBuiltInRectangles)
{
    struct Case
    {
        const char* what;
        Table table;
        Rect content, logo;
        bool badge;
    };

    const Case cases[] = {
        { "entries with 3 and 2 elements", Table::shortEntries, { 12, 30, 496, 374 }, { 484, 3, 24, 24 }, true },
        { "no layout document, no logo", Table::panelOnly, { 12, 30, 496, 374 }, { 484, 3, 24, 24 }, false },
        { "product-like layout", Table::face, { 0, 0, 520, 416 }, { 6, 366, 44, 44 }, true },
    };

    TestProcessor processor;

    for (const auto& c : cases)
    {
        TestEditor editor (processor, source (c.table));
        ASSERT_TRUE (editor.isPictureMode()) << c.what;
        EXPECT_EQ (editor.getContentArea(), c.content) << c.what;
        EXPECT_EQ (editor.lastContent, c.content) << c.what;
        EXPECT_EQ (editor.logoBounds(), c.logo) << c.what;
        EXPECT_EQ (editor.logoBadge.isVisible(), c.badge) << c.what;
    }
}

// place maps a layout entry, or the fallback, through the design area, each
// value rounded on its own (ties to even).
TEST (EditorBase, PlaceMapsEntriesAndFallbacks)
{
    TestProcessor processor;
    TestEditor editor (processor, source (Table::face));

    struct Case
    {
        int w, h;
        const char* name;
        juce::Rectangle<float> fallback;
        Rect expected;
    };

    const Case cases[] = {
        { 520, 416, "logo", {}, { 6, 366, 44, 44 } },
        { 1000, 416, "nothing", { 10.5f, 11.5f, 2.5f, 3.5f }, { 250, 12, 2, 4 } }, // halves go to even
        { 1040, 832, "nothing", { 10.25f, 0.0f, 100.0f, 50.0f }, { 20, 0, 200, 100 } }, // 20.5 -> 20
        { 700, 600, "content", {}, { 0, 20, 700, 560 } },
    };

    for (const auto& c : cases)
    {
        editor.setSize (c.w, c.h);
        EXPECT_EQ (editor.place (c.name, c.fallback), c.expected) << c.name << " at " << c.w << "x" << c.h;
    }
}

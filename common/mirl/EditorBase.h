#pragma once

// The base of a product's plug-in editor. It ties the editor to the bundle's
// shared art store cache, builds the skin everything draws from, installs the
// kit look and feel, and maps a fixed design size into whatever size the host
// window has: the design area keeps the design aspect ratio, centred, and named
// layout rectangles are placed through it. It paints the editor's ground
// (pictures when the skin has a panel picture, a title strip otherwise), shows
// the maker's logo as a button and opens the About panel from it.

#include "mirl/ArtStore.h"
#include "mirl/LookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace mirl
{
class EditorBase : public juce::AudioProcessorEditor,
                   public juce::Timer
{
public:
    // The product editor passes its art table and design size, builds its own
    // controls and calls setDefaultSize last.
    EditorBase (juce::AudioProcessor& processor, const ArtSource& source, int designWidth, int designHeight);

    // Without art: no pictures, no layout documents, always the plain title strip.
    EditorBase (juce::AudioProcessor& processor, int designWidth, int designHeight);

    ~EditorBase() override;

    // Resizable by host and corner, from the design size up to maxWindowSize
    // square, starting at the design size.
    void setDefaultSize();

    // The largest rectangle of the design aspect ratio that fits the editor, centred.
    juce::Rectangle<int> getDesignArea() const;

    // Window pixels per design pixel.
    float getUiScale() const;

    // The layout entry "layout.<name>" (or the fallback, design pixels) in window pixels.
    juce::Rectangle<int> place (const juce::String& name, juce::Rectangle<float> fallback) const;

    // The area handed to layoutContent.
    juce::Rectangle<int> getContentArea() const;

    // Where the logo badge goes.
    juce::Rectangle<int> logoBounds() const;

    void paint (juce::Graphics&) override;
    void paintBackdrop (juce::Graphics&);
    void resized() override;

    // The product's layout hook, called by every resize with the content area.
    virtual void layoutContent (juce::Rectangle<int> contentArea);

    // Shows the About panel in front (made on the first click, then reused).
    void logoClicked();

    static constexpr int maxWindowSize = 6000;

    // The maker's logo as a clickable badge.
    class LogoBadge : public juce::Button
    {
    public:
        LogoBadge();
        ~LogoBadge() override;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const Skin* skin = nullptr; // not owned; aimed at the editor's skin
    };

    // The About page: an opaque panel over the whole editor with the product's
    // name and version, a line about the maker, the maker's web link and Close.
    class AboutPanel : public juce::Component
    {
    public:
        AboutPanel();
        ~AboutPanel() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        juce::Label titleLabel;
        juce::Label versionLabel;
        juce::Label blurbLabel;
        juce::TextButton linkButton;
        juce::TextButton closeButton;

    private:
        void linkClicked();
        void closeClicked();
    };

protected:
    void timerCallback() override;

    bool isPictureMode() const noexcept { return skin.panel != nullptr; }

    // The order is load-bearing: the skin points into a store the cache owns,
    // and the badge and the look and feel point at the skin.
    std::unique_ptr<AboutPanel> aboutPanel;
    juce::SharedResourcePointer<ArtStoreCache> artCache;
    Skin skin;
    LogoBadge logoBadge;
    LookAndFeel lookAndFeel;
    const int designWidth;
    const int designHeight;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorBase)
};
}

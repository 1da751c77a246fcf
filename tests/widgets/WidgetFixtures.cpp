#include "WidgetFixtures.h"

#include <dlfcn.h>

namespace widgettest
{
juce::Image makeStrip (const std::vector<juce::Colour>& cells, int cellWidth, int height)
{
    juce::Image image (juce::Image::ARGB, cellWidth * (int) cells.size(), height, true);
    juce::Graphics g (image);

    for (size_t i = 0; i < cells.size(); ++i)
    {
        g.setColour (cells[i]);
        g.fillRect ((int) i * cellWidth, 0, cellWidth, height);
    }

    return image;
}

juce::Image makeSolid (juce::Colour colour, int width, int height)
{
    return makeStrip ({ colour }, width, height);
}

//==============================================================================
ArtTable* ArtTable::building = nullptr;

namespace
{
std::string identifier (const juce::String& base, int density, const char* extension)
{
    return (base + (density > 1 ? juce::String (density) + "x" : juce::String()) + "_" + extension).toStdString();
}
}

ArtTable& ArtTable::picture (const juce::String& base, const juce::Image& image, int density)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    resources[identifier (base, density, "png")] = out.getMemoryBlock();
    return *this;
}

ArtTable& ArtTable::rawPicture (const juce::String& base, const juce::String& bytes, int density)
{
    resources[identifier (base, density, "png")] = juce::MemoryBlock (bytes.toRawUTF8(), bytes.getNumBytesAsUTF8());
    return *this;
}

ArtTable& ArtTable::json (const juce::String& base, const juce::String& text)
{
    resources[identifier (base, 1, "json")] = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return *this;
}

const char* ArtTable::lookup (const char* name, int& size)
{
    size = 0;

    if (building == nullptr)
        return nullptr;

    const auto found = building->resources.find (name);

    if (found == building->resources.end())
        return nullptr;

    size = (int) found->second.getSize();
    return static_cast<const char*> (found->second.getData());
}

std::unique_ptr<mirl::ArtStore> ArtTable::makeStore()
{
    names.clear();

    for (const auto& entry : resources)
        names.push_back (entry.first.c_str());

    mirl::ArtSource source;
    source.names = names.data();
    source.count = (int) names.size();
    source.getNamedResource = &ArtTable::lookup;

    building = this;
    auto store = std::make_unique<mirl::ArtStore> (source);
    building = nullptr;
    return store;
}

SkinFixture::SkinFixture (ArtTable tableToUse)
    : table (std::move (tableToUse)),
      store (table.makeStore()),
      skin (store->makeSkin())
{
}

std::unique_ptr<SkinFixture> makeSkin (ArtTable table)
{
    return std::make_unique<SkinFixture> (std::move (table));
}

//==============================================================================
juce::Image render (juce::Component& component, float scale)
{
    juce::Image image (juce::Image::ARGB,
                       juce::jmax (1, juce::roundToInt ((float) component.getWidth() * scale)),
                       juce::jmax (1, juce::roundToInt ((float) component.getHeight() * scale)),
                       true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

juce::Colour pixelAt (const juce::Image& image, float scale, float x, float y)
{
    const auto px = juce::jlimit (0, image.getWidth() - 1, (int) std::floor (x * scale));
    const auto py = juce::jlimit (0, image.getHeight() - 1, (int) std::floor (y * scale));
    return image.getPixelAt (px, py);
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    // Fully transparent pixels carry no colour worth comparing.
    if (a.getAlpha() == 0 && b.getAlpha() == 0)
        return 0;

    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()),
                       std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
}

bool areaContains (const juce::Image& image, float scale, juce::Rectangle<float> area, juce::Colour colour, int tolerance)
{
    const auto pixels = (area * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());

    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
            if (colourDistance (image.getPixelAt (x, y), colour) <= tolerance)
                return true;

    return false;
}

RepaintCounter& RepaintCounter::install (juce::Component& component)
{
    // Visible first: showing the component is a repaint of its own.
    component.setVisible (true);
    auto* counter = new RepaintCounter();
    component.setCachedComponentImage (counter);
    counter->count = 0; // installing it repaints too
    return *counter;
}

//==============================================================================
namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout testParameters()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                              juce::StringArray { "Low", "Mid", "High" }, 2));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "pair", 1 }, "Pair",
                                                              juce::StringArray { "Left", "Right" }, 0));
    const auto oneDecimal = [] (float value, int) { return juce::String (value, 1); };
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain",
                                                             juce::NormalisableRange<float> (-12.0f, 12.0f), 0.0f,
                                                             juce::AudioParameterFloatAttributes()
                                                                 .withLabel ("dB")
                                                                 .withStringFromValueFunction (oneDecimal)));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "drive", 1 }, "Drive",
                                                             juce::NormalisableRange<float> (0.0f, 10.0f), 5.0f,
                                                             juce::AudioParameterFloatAttributes()
                                                                 .withStringFromValueFunction (oneDecimal)));
    return layout;
}
}

ParamProcessor::ParamProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo())),
      state (*this, nullptr, "STATE", testParameters())
{
}

ParameterLog::ParameterLog (juce::RangedAudioParameter& p) : parameter (p)
{
    parameter.addListener (this);
}

ParameterLog::~ParameterLog()
{
    parameter.removeListener (this);
}

//==============================================================================
juce::int64 DesktopWindow::clock = 0;

namespace
{
// The virtual X server runs no window manager, so some atoms the framework's
// window code sets (WM_PROTOCOLS and friends) do not exist; Xlib's default
// error handler would end the process over it. Hosts install a handler that
// lets such errors pass; so do the tests.
void letXErrorsPass()
{
    static const bool installed = []
    {
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);

        if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
            if (auto* setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                setHandler ([] (void*, void*) { return 0; });

        return true;
    }();

    juce::ignoreUnused (installed);
}
}

DesktopWindow::DesktopWindow (juce::Component& content) : component (content)
{
    if (clock == 0)
        clock = juce::Time::currentTimeMillis();

    letXErrorsPass();

    component.setTopLeftPosition (40, 40);
    component.addToDesktop (0);
    component.setVisible (true);
}

DesktopWindow::~DesktopWindow()
{
    // Leave the pointer outside so no component keeps a hover state.
    moveTo ({ -1000.0f, -1000.0f });
    component.removeFromDesktop();
}

bool DesktopWindow::available()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

void DesktopWindow::send (juce::Point<float> position, juce::ModifierKeys mods)
{
    // A second apart, so no two presses count as a double click.
    clock += 1000;

    // Keys reach mouse events through the global modifier state, as the native
    // window code keeps it.
    juce::ModifierKeys::currentModifiers = mods;

    if (auto* peer = component.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                clock);
}

void DesktopWindow::moveTo (juce::Point<float> position)
{
    send (position, {});
}

void DesktopWindow::press (juce::Point<float> position, juce::ModifierKeys buttonsAndKeys)
{
    send (position, buttonsAndKeys);
}

void DesktopWindow::release (juce::Point<float> position, juce::ModifierKeys keys)
{
    send (position, keys.withoutMouseButtons());
}

void DesktopWindow::click (juce::Point<float> position, juce::ModifierKeys keys, bool rightButton)
{
    moveTo (position);
    press (position, keys.withFlags (rightButton ? juce::ModifierKeys::rightButtonModifier
                                                 : juce::ModifierKeys::leftButtonModifier));
    release (position, keys);
}

juce::AccessibilityHandler* accessibilityOf (juce::Component& component)
{
    return component.getAccessibilityHandler();
}
}

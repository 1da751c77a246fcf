/*
 * Implements the skinned choice widgets. Selector paints one frame of its named strip, picked from
 * the selected item and the manifest's frame count, and falls back to the ordinary combo box when
 * there is no picture or the frame is not drawn. ArtButton draws a frame of the "button" strip,
 * then either a frame of the "words" strip or readout text inset in its face. ButtonGroup builds
 * one radio ArtButton per choice of its parameter, and a ParameterAttachment links them to the
 * parameter in both directions: parameter changes arrive in showParameterValue, and clicks leave
 * through choiceClicked. Until a skin is set, each widget paints the way the framework does.
 */
#include "mirl/ArtWidgets.h"

#include "mirl/Palette.h"
#include "mirl/ValueText.h"

#include <atomic>

namespace mirl
{
namespace
{
// Radio groups of every button group in the process get distinct identifiers,
// so groups of different editors and instances never switch each other off.
int nextRadioGroupId()
{
    // fetch_add returns the value before the increment, so each call yields a different identifier
    // even when editors are built on different threads.
    static std::atomic<int> next { 39680 };
    return next.fetch_add (1);
}

// Used when the manifest gives no "frames.button": frame 0 is off and frame 1 is on. A hover frame
// is only used when the strip has a third frame.
constexpr int defaultButtonFrames = 2;
}

//==============================================================================
Selector::Selector (const juce::String& title, Mode modeToUse)
    : mode (modeToUse)
{
    setTitle (title);
    setDescription (title);
}

Selector::~Selector() = default;

void Selector::setSkin (const Skin* newSkin, const juce::String& newArtName)
{
    skin = newSkin;
    artName = newArtName;
    // With a picture, the combo box's own label text is made transparent so it never shows through
    // the art. Without one, it is drawn in the normal text colour.
    setColour (juce::ComboBox::textColourId, hasArt() ? juce::Colours::transparentBlack : colours::text);
    repaint();
}

bool Selector::hasArt() const
{
    return skin != nullptr && skin->art (artName) != nullptr;
}

void Selector::mouseDown (const juce::MouseEvent& e)
{
    const auto opensList = e.mods.isCtrlDown() || e.mods.isRightButtonDown();

    // A plain click in cycle mode steps to the next item and skips the base handler, so no list
    // opens. With 3 items and item 2 selected, (2 + 1) % 3 wraps to item 0. With nothing selected
    // (-1), the click selects item 0.
    if (mode == Mode::cycle && ! opensList && getNumItems() > 0)
    {
        setSelectedItemIndex ((getSelectedItemIndex() + 1) % getNumItems(), juce::sendNotificationSync);
        return;
    }

    juce::ComboBox::mouseDown (e);

    // The framework's combo box ignores popup-menu presses (the right button, and
    // ctrl on macOS); in cycle mode they are the way to reach the list.
    if (mode == Mode::cycle && opensList && isEnabled() && ! isPopupActive())
        showPopup();
}

void Selector::paint (juce::Graphics& g)
{
    if (const auto* picture = skin != nullptr ? skin->art (artName) : nullptr)
    {
        // The manifest's "frames.<artName>" wins. Otherwise the strip is assumed to hold one frame
        // per item, and never fewer than 1.
        const auto count = skin->manifest.frames (artName, getNumItems() < 2 ? 1 : getNumItems());
        // Clamps the selection to a frame that exists. Nothing selected (-1) shows frame 0, and
        // item 4 of a 3-frame strip shows frame 2.
        const auto index = juce::jmin (juce::jmax (getSelectedItemIndex(), 0), count - 1);
        g.setOpacity (1.0f);

        // When drawFrame returns false, painting falls through to the plain combo box.
        if (picture->drawFrame (g, getLocalBounds().toFloat(), skin->pixelScale (g), index, count))
            return;
    }

    juce::ComboBox::paint (g);
}

//==============================================================================
ArtButton::ArtButton (const juce::String& name)
    : juce::TextButton (name)
{
    setTitle (name);
    setDescription (name);
}

ArtButton::~ArtButton() = default;

void ArtButton::setLetteringFrame (int frame, int frames)
{
    letteringFrame = frame;
    letteringFrames = frames;
    repaint();
}

void ArtButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A skin whose button picture has no density counts as no art.
    if (skin == nullptr || skin->button == nullptr || skin->button->best <= 0)
    {
        juce::TextButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    const auto bounds = getLocalBounds().toFloat();
    const auto pixelScale = skin->pixelScale (g);
    const auto frames = skin->manifest.frames ("button", defaultButtonFrames);
    const auto on = shouldDrawButtonAsDown || getToggleState();
    // Frame 1 is shown when the button is pressed or toggled on. Frame 2 is shown on hover, but
    // only if the strip has at least 3 frames; otherwise frame 0 is used. The jmin keeps a
    // single-frame strip on frame 0 even when the button is on.
    const auto wanted = on ? 1 : (shouldDrawButtonAsHighlighted && frames >= 3 ? 2 : 0);

    g.setOpacity (1.0f);
    skin->button->drawFrame (g, bounds, pixelScale, juce::jmin (wanted, frames - 1), frames);

    // Lettering from the "words" strip replaces the text entirely. Without that picture, the
    // readout text below is used.
    if (letteringFrame >= 0 && letteringFrames > 0)
    {
        if (const auto* words = skin->art ("words"))
        {
            g.setOpacity (1.0f);
            words->drawFrame (g, bounds, pixelScale, letteringFrame, letteringFrames);
            return;
        }
    }

    // The text is inset by 10% of the width on each side and 30% of the height. A 100 x 40 button
    // gets the area (10, 12, 80, 16). Text turns the background colour while the button is on.
    const auto marginX = 0.1f * bounds.getWidth();
    const auto marginY = 0.3f * bounds.getHeight();
    const juce::Rectangle<float> area (bounds.getX() + marginX, bounds.getY() + marginY,
                                       juce::jmax (0.0f, bounds.getWidth() - 2.0f * marginX),
                                       juce::jmax (0.0f, bounds.getHeight() - 2.0f * marginY));
    drawValueText (g, *skin, getButtonText(), area, juce::Justification::centred, pixelScale,
                   getToggleState() ? colours::background : colours::text);
}

//==============================================================================
ButtonGroup::ButtonGroup (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                          const juce::String& title)
    : parameter (state.getParameter (parameterID))
{
    setTitle (title);
    setDescription (title);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);

    // With no parameter, the group has no buttons and no attachment. resized and choiceClicked
    // both handle that empty state.
    if (parameter == nullptr)
        return;

    const auto choices = parameter->getAllValueStrings();
    // One identifier is shared by all buttons of this group, so switching one on switches its
    // siblings off.
    const auto radioGroupId = nextRadioGroupId();

    for (int i = 0; i < choices.size(); ++i)
    {
        auto* button = buttons.add (std::make_unique<ArtButton> (choices[i]));
        button->setDescription (title + ": " + choices[i]);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (radioGroupId, juce::dontSendNotification);

        // Inner buttons join on both sides and the end buttons on one side only, so the row draws
        // as one connected strip.
        int edges = 0;
        if (i > 0)
            edges |= juce::Button::ConnectedOnLeft;
        if (i < choices.size() - 1)
            edges |= juce::Button::ConnectedOnRight;
        button->setConnectedEdges (edges);

        button->onClick = [this, i] { choiceClicked (i); };
        addAndMakeVisible (button);
    }

    // The callback receives the parameter's choice index. Passing the undo manager makes each
    // click an undoable gesture. sendInitialUpdate shows the current value straight away rather
    // than waiting for the first change.
    attachment = std::make_unique<juce::ParameterAttachment> (*parameter,
                                                              [this] (float value) { showParameterValue (value); },
                                                              state.undoManager);
    attachment->sendInitialUpdate();
}

ButtonGroup::~ButtonGroup()
{
    // No parameter callback may reach a button that is gone.
    attachment.reset();
    // clear (true) deletes the buttons. This only happens after the attachment is gone, because
    // the comment above requires that order.
    buttons.clear (true);
}

void ButtonGroup::setVertical (bool shouldBeVertical)
{
    vertical = shouldBeVertical;
    resized();
}

void ButtonGroup::setSkin (const Skin* newSkin)
{
    for (auto* button : buttons)
    {
        button->skin = newSkin;
        button->repaint();
    }
}

void ButtonGroup::setHelpText (const juce::String& text)
{
    juce::Component::setHelpText (text);

    for (auto* button : buttons)
        button->setHelpText (text);
}

void ButtonGroup::showParameterValue (float value)
{
    // A negative (or NaN) value names no choice: every button goes off.
    const auto chosen = value >= 0.0f ? juce::roundToInt (value) : -1;

    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState (i == chosen, juce::dontSendNotification);
}

void ButtonGroup::choiceClicked (int index)
{
    // Switching a radio button on also "clicks" the one it switches off; only
    // the button that is now on speaks for the parameter.
    if (attachment != nullptr && juce::isPositiveAndBelow (index, buttons.size()) && buttons[index]->getToggleState())
        attachment->setValueAsCompleteGesture ((float) index);
}

void ButtonGroup::resized()
{
    if (buttons.isEmpty())
        return;

    // The group becomes a column when asked to or whenever it is taller than wide.
    const auto column = vertical || getHeight() > getWidth();
    auto area = getLocalBounds();

    for (int i = 0; i < buttons.size(); ++i)
    {
        // Each step divides only what is left, so rounding leftovers go to the last button. For a
        // width of 100 split three ways: 100 / 3 gives 33, then 67 / 2 gives 33, then 34 remains.
        const auto remaining = buttons.size() - i;

        if (column)
            buttons[i]->setBounds (area.removeFromTop (area.getHeight() / remaining));
        else
            buttons[i]->setBounds (area.removeFromLeft (area.getWidth() / remaining));
    }
}
}

// JUCE's own X display, reached through the X headers that JUCE includes
// only on request; on its own because Xlib's macros clash with the rest of
// the host kit.

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "HostKit.h"

namespace hostkit
{
const void* juceDisplay()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}
}

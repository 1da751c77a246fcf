/*
 * Turns the four build-time product and maker settings into strings. A build that leaves any of
 * them undefined stops at the #error below.
 */
#include "mirl/Identity.h"

#if ! defined (MIRL_PRODUCT_NAME) || ! defined (MIRL_PRODUCT_VERSION) || ! defined (MIRL_MAKER_NAME) || ! defined (MIRL_MAKER_HOST)
 #error "The build must define MIRL_PRODUCT_NAME, MIRL_PRODUCT_VERSION, MIRL_MAKER_NAME and MIRL_MAKER_HOST"
#endif

namespace mirl::identity
{
juce::String productName()    { return juce::String::fromUTF8 (MIRL_PRODUCT_NAME); }
juce::String productVersion() { return MIRL_PRODUCT_VERSION; }
juce::String makerName()      { return juce::String::fromUTF8 (MIRL_MAKER_NAME); }
juce::String makerHost()      { return MIRL_MAKER_HOST; }
// The result is the maker host behind the secure scheme, with nothing after it.
juce::URL makerAddress()      { return juce::URL ("https://" + makerHost()); }
}

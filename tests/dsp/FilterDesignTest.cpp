#include <gtest/gtest.h>

#include "FilterDesign.h"

TEST (FilterDesign, zeroGainIsTheIdentityForEveryKind)
{
    for (auto kind : { velmora::Kind::lowShelf, velmora::Kind::peak, velmora::Kind::highShelf })
    {
        const auto c = velmora::design (kind, 1000.0, 0.5, 0.0, 48000.0);
        EXPECT_EQ (c.b0, 1.0);
        EXPECT_EQ (c.b1, 0.0);
        EXPECT_EQ (c.b2, 0.0);
        EXPECT_EQ (c.a1, 0.0);
        EXPECT_EQ (c.a2, 0.0);
    }
}

#pragma once

// Fails a test on each X error that came while it ran. An X error that a host
// lets pass here would end a host whose toolkit aborts on one, so none goes
// by unseen: `unexpected` syncs what it can and describes the errors
// recorded since it was last asked (see XErrors.h).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport
{
using XErrorSource = std::function<std::vector<std::string>()>;

// Adds one failure per error to the test that just ended (or, outside any
// test, to the whole run).
inline void failOnXErrors (const XErrorSource& unexpected, const char* when)
{
    for (const auto& error : unexpected())
        ADD_FAILURE() << "X error " << when << ": " << error;
}

// Checks after every test, once its fixture is gone, so that the failure
// names the test that made the error.
class XErrorListener final : public ::testing::EmptyTestEventListener
{
public:
    explicit XErrorListener (XErrorSource source) : unexpected (std::move (source)) {}

    void OnTestEnd (const ::testing::TestInfo&) override { failOnXErrors (unexpected, "during the test"); }

private:
    XErrorSource unexpected;
};
}

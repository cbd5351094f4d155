// The window loop's wait in SDL's whole milliseconds: it must not end before the moment waited
// for (a frame paced to just past an ambient step would otherwise run just before the step, find
// nothing new, and run again after it).
#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/Application.h"

namespace qv {
namespace {

TEST(WindowWaitTest, WaitsWholeMillisecondsRoundedUpAndNothingOnceDue) {
    using std::chrono::microseconds;
    struct Case {
        microseconds left;
        int milliseconds;
    };
    for (const Case c : {Case{microseconds(-3000), 0}, Case{microseconds(0), 0}, Case{microseconds(1), 1},
                         Case{microseconds(200), 1}, Case{microseconds(1000), 1}, Case{microseconds(1001), 2},
                         Case{microseconds(33334), 34}}) {
        EXPECT_EQ(Application::MillisecondsToWait(c.left), c.milliseconds) << c.left.count() << " us left";
    }
}

}  // namespace
}  // namespace qv

// The close-request watch: its probe is asked at the paced rate only, and a yes is kept.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/CloseRequest.h"

namespace qv {
namespace {

using std::chrono::hours;

class CloseRequestTest : public ::testing::Test {
protected:
    void TearDown() override { CloseRequest::StopWatching(); }
    int asked_ = 0;
    bool answer_ = false;
    CloseRequest::Probe Probe() {
        return [this] {
            ++asked_;
            return answer_;
        };
    }
};

TEST_F(CloseRequestTest, AYesIsKeptWithoutAskingAgainUntilTheWatchStartsOver) {
    CloseRequest::Watch(Probe(), {});
    EXPECT_FALSE(CloseRequest::Seen());
    EXPECT_FALSE(CloseRequest::Seen());
    EXPECT_EQ(asked_, 2);
    answer_ = true;
    EXPECT_TRUE(CloseRequest::Seen());
    answer_ = false;
    EXPECT_TRUE(CloseRequest::Seen());
    CloseRequest::BeginFrame();  // a new frame does not forget it
    EXPECT_TRUE(CloseRequest::Seen());
    EXPECT_EQ(asked_, 3);

    CloseRequest::Watch(Probe(), {});
    EXPECT_FALSE(CloseRequest::Seen());
    CloseRequest::StopWatching();
    answer_ = true;
    EXPECT_FALSE(CloseRequest::Seen());
    EXPECT_EQ(asked_, 4);
}

TEST_F(CloseRequestTest, ThePacingKeepsShortFramesAndRepeatedQuestionsFromTheProbe) {
    answer_ = true;
    // Not before the frame has run its first stretch.
    CloseRequest::Watch(Probe(), {hours(1), {}});
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(CloseRequest::Seen());
    EXPECT_EQ(asked_, 0);

    // Then once per interval: a no stands until the interval has passed.
    answer_ = false;
    CloseRequest::Watch(Probe(), {{}, hours(1)});
    EXPECT_FALSE(CloseRequest::Seen());
    answer_ = true;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(CloseRequest::Seen());
    EXPECT_EQ(asked_, 1);
}

}  // namespace
}  // namespace qv

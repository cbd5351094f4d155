// Events: connections added and removed while raising, scoped connections, dead events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace qv {
namespace {

TEST(EventTest, RemovingAndAddingDuringRaise) {
    Event<int> event;
    std::vector<int> calls;
    Connection second;
    Connection added;
    Connection first = event.Connect([&](int v) {
        calls.push_back(1);
        second.Disconnect();  // removed before its turn: not called
        added = event.Connect([&](int) { calls.push_back(3); });  // added during raise: next raise
        (void)v;
    });
    second = event.Connect([&](int) { calls.push_back(2); });
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    first.Disconnect();
    event.Raise(8);
    EXPECT_EQ(calls, (std::vector<int>{3}));
    EXPECT_EQ(event.ConnectionCount(), 1u);
}

TEST(EventTest, ScopedConnectionDisconnectsAndSurvivesTheEvent) {
    auto event = std::make_unique<Event<>>();
    int calls = 0;
    {
        ScopedConnection scoped = event->Connect([&] { ++calls; });
        event->Raise();
    }
    event->Raise();
    EXPECT_EQ(calls, 1);
    ScopedConnection outlives = event->Connect([&] { ++calls; });
    event.reset();
    EXPECT_FALSE(outlives.IsConnected());
    outlives.Disconnect();  // must not touch the dead event
}

TEST(EventTest, CallbackMayDestroyTheEvent) {
    auto event = std::make_unique<Event<>>();
    int after = 0;
    Connection a = event->Connect([&] { event.reset(); });
    Connection b = event->Connect([&] { ++after; });
    event->Raise();
    EXPECT_EQ(after, 1) << "callbacks connected when the raise began still run";
}

}  // namespace
}  // namespace qv

#include <gtest/gtest.h>

#include <vector>

#include "engine/Event.h"

namespace {

TEST(EventTest, RaisesInSubscriptionOrder) {
    engine::Event<int> e;
    std::vector<int> calls;
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    e.Raise(3);
    EXPECT_EQ(calls, (std::vector<int>{31, 32}));
}

TEST(EventTest, UnsubscribingDuringARaiseIsSafe) {
    engine::Event<> e;
    std::vector<int> calls;
    engine::EventHandle second = 0;
    e.Subscribe([&] {
        calls.push_back(1);
        e.Unsubscribe(second);  // a later handler, skipped from now on
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    engine::EventHandle self = 0;
    self = e.Subscribe([&] {
        calls.push_back(3);
        e.Unsubscribe(self);
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, HandlersAddedDuringARaiseRunFromTheNextRaise) {
    engine::Event<> e;
    int added = 0;
    e.Subscribe([&] {
        // Many subscriptions force the storage to grow while the raise holds a reference.
        for (int i = 0; i < 100; ++i) e.Subscribe([&] { ++added; });
    });
    e.Raise();
    EXPECT_EQ(added, 0);
    e.Raise();
    EXPECT_EQ(added, 100);
}

// A muted handler is skipped, and unmuted it is called again in its own place.
TEST(EventTest, AMutedHandlerIsSkippedAndKeepsItsPlace) {
    engine::Event<> e;
    std::vector<int> calls;
    e.Subscribe([&] { calls.push_back(1); });
    engine::EventHandle second = 0;
    second = e.Subscribe([&] {
        calls.push_back(2);
        e.Mute(second, true);  // muted from inside its own call
    });
    e.Subscribe([&] { calls.push_back(3); });
    e.Raise();
    e.Raise();
    e.Mute(second, false);
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3, 1, 2, 3}));
}

// Numbers holding events are copied by value (a card's bonuses): the copy calls the same handlers, and each
// event keeps its own list from then on.
TEST(EventTest, ACopyHoldsTheHandlersOnItsOwn) {
    engine::Event<int> e;
    std::vector<int> calls;
    const engine::EventHandle first = e.Subscribe([&](int v) { calls.push_back(v); });
    engine::Event<int> copy = e;
    copy.Subscribe([&](int v) { calls.push_back(v * 10); });
    e.Unsubscribe(first);
    e.Raise(1);
    copy.Raise(2);
    engine::Event<int> assigned;
    assigned = copy;
    assigned.Raise(3);
    EXPECT_EQ(calls, (std::vector<int>{2, 20, 3, 30}));
    EXPECT_EQ(e.SubscriberCount(), 0u);
}

}  // namespace

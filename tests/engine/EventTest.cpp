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

// A handler unmuted during a raise is called later in that raise as in its place, by a nested raise too.
TEST(EventTest, AHandlerUnmutedDuringARaiseIsCalledInItsPlace) {
    engine::Event<int> e;
    std::vector<int> calls;
    engine::EventHandle third = 0;
    e.Subscribe([&](int v) {
        calls.push_back(v * 10 + 1);
        if (v == 1) {
            e.Mute(third, false);
            e.Raise(2);  // nested: the unmuted handler is called here too
        }
    });
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    third = e.Subscribe([&](int v) { calls.push_back(v * 10 + 3); });
    e.Mute(third, true);
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{11, 21, 22, 23, 12, 13}));
}

// A raise on a topic reaches the handlers that follow it (and every plain subscription); a topic past the
// bits reaches them all, and a plain raise every handler.
TEST(EventTest, ARaiseOnATopicReachesItsFollowersAlone) {
    using Ev = engine::Event<int>;
    Ev e;
    std::vector<int> calls;
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); }, Ev::TopicBit(3) | Ev::TopicBit(63));
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 3); }, Ev::TopicBit(5));
    struct Case {
        unsigned topic;
        std::vector<int> expected;
    };
    const Case cases[] = {{3, {31, 32}}, {5, {52, 53}}, {63, {631, 632}}, {64, {641, 642, 643}}, {7, {72}}};
    for (const Case& c : cases) {
        calls.clear();
        e.RaiseTopic(c.topic, static_cast<int>(c.topic));
        EXPECT_EQ(calls, c.expected) << c.topic;
    }
    calls.clear();
    e.Raise(9);
    EXPECT_EQ(calls, (std::vector<int>{91, 92, 93}));
    Ev none;
    none.Subscribe([&](int v) { calls.push_back(v); }, Ev::TopicBit(1));
    none.RaiseTopic(2, 2);
    EXPECT_EQ(calls.size(), 3u) << "no follower: nothing called";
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

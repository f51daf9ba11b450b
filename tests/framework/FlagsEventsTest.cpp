/*
 * Checks a flag container that reports its changes and an event channel that must stay correct
 * when handlers raise further events. In the flag tests a Recorder subscribes to the container and
 * keeps the reported changes in order for comparison. The event tests subscribe handlers, trigger
 * events by enum, by number or with separate arguments, and compare the delivery order and the
 * LastEvent that remains.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/tools/AppEventsProvider.h"
#include "framework/tools/FlagsContainer.h"
#include "support/TestSupport.h"

enum class TestFlag { None = 0, A = 1, B = 2, C = 4, AB = 3 };
// Has to stand before the first use of the framework's templates with TestFlag, since a
// specialization declared after that use is an error.
template <>
struct framework::EnumMembers<TestFlag> {
    static constexpr std::array<EnumMember<TestFlag>, 5> list{
        {{TestFlag::None, "None"}, {TestFlag::A, "A"}, {TestFlag::B, "B"}, {TestFlag::C, "C"}, {TestFlag::AB, "AB"}}};
};

namespace {

using framework::AppEventsProvider;
using framework::EventArgs;
using framework::FlagsContainer;
using Change = std::pair<TestFlag, bool>;

// The handler keeps a pointer to this object, so it must not be copied or moved, and must live as
// long as the flags change. Tests create it after their set-up calls, which are then not recorded.
struct Recorder {
    explicit Recorder(FlagsContainer<TestFlag>& f) {
        f.ChangedEvent.Subscribe([this](TestFlag flag, bool active) { changes.emplace_back(flag, active); });
    }
    std::vector<Change> changes;
};

TEST(FlagsContainerTest, SetAndClearRaiseOnlyRealChanges) {
    FlagsContainer<TestFlag> flags;
    Recorder r(flags);
    flags.Set(TestFlag::A);
    flags.Set(TestFlag::A);
    flags.Clear(TestFlag::B);
    flags.Clear(TestFlag::A);
    EXPECT_EQ(r.changes, (std::vector<Change>{{TestFlag::A, true}, {TestFlag::A, false}}));
    // None has no bits, so it counts as set even in an empty container.
    EXPECT_TRUE(flags.Has(TestFlag::None));
}

TEST(FlagsContainerTest, CopyFromRaisesPerMemberInValueOrder) {
    FlagsContainer<TestFlag> flags;
    flags.Set(TestFlag::B);
    flags.Set(TestFlag::C);
    Recorder r(flags);
    // Goes from 6 to 5: A appears, B goes and C stays, so C raises nothing.
    flags.CopyFrom(static_cast<TestFlag>(1 | 4));
    // AB (3) is a member too: it was not fully set before and is not after, so it raises nothing.
    EXPECT_EQ(r.changes, (std::vector<Change>{{TestFlag::A, true}, {TestFlag::B, false}}));
    EXPECT_EQ(flags.IntValue(), 5);
}

TEST(FlagsContainerTest, CombinedMembersCountOnlyWhenAllBitsAreSet) {
    FlagsContainer<TestFlag> flags;
    flags.Set(TestFlag::A);
    EXPECT_FALSE(flags.Has(TestFlag::AB));
    EXPECT_TRUE(flags.HasAny(TestFlag::AB));
    flags.Set(TestFlag::B);
    EXPECT_TRUE(flags.Has(TestFlag::AB));
    Recorder r(flags);
    // From 3 to 0, reported bit by bit, with no third entry for AB.
    flags.Clear();
    EXPECT_EQ(r.changes, (std::vector<Change>{{TestFlag::A, false}, {TestFlag::B, false}}));
}

class AppEventsTest : public testing_support::FreshState {};

TEST_F(AppEventsTest, WithoutSubscribersOnlyLastEventChanges) {
    AppEventsProvider::TriggerEvent(TestFlag::C, {std::any(5)});
    EXPECT_EQ(AppEventsProvider::LastEvent().type, 4);
    EXPECT_EQ(framework::EventArg<int>(AppEventsProvider::LastEvent().parameters, 0), 5);
}

TEST_F(AppEventsTest, NestedEventsAreDeliveredWholeBeforeTheOuterGoesOn) {
    std::vector<int> seen;
    // Event 1 triggers event 2 inside the first handler, so both handlers see 2 before the second
    // one gets 1. Event 2 has no arguments, and reading one gives the fallback of -1.0.
    AppEventsProvider::Action().Subscribe([&](int type, const EventArgs& args) {
        seen.push_back(type);
        if (type == 1) AppEventsProvider::TriggerRaw(2, {});
        EXPECT_EQ(framework::EventArg<double>(args, 0, -1.0), type == 1 ? 1.5 : -1.0);
    });
    AppEventsProvider::Action().Subscribe([&](int type, const EventArgs&) { seen.push_back(type * 10); });
    AppEventsProvider::TriggerRaw(1, {std::any(1.5)});
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 20, 10}));
    EXPECT_EQ(AppEventsProvider::LastEvent().type, 2);
}

// Arguments given one by one travel in kept lists, one per depth: a nested event must leave the outer one's
// arguments whole for the handlers after it, and the last event is the innermost.
TEST_F(AppEventsTest, ArgumentsGivenOneByOneSurviveNestedEvents) {
    std::vector<std::pair<int, double>> seen;
    AppEventsProvider::Action().Subscribe([&](int type, const EventArgs& args) {
        // Each event carries its number less 0.5, then its number less 1: event 2 gets 2.5 and 1.
        // The arguments are read after the nested call, so a list overwritten by it would show.
        if (type < 3) AppEventsProvider::TriggerWith(type + 1, type + 1.5, type);
        seen.emplace_back(type, framework::EventArg<double>(args, 0, -1.0));
        EXPECT_EQ(args.size(), 2u);
        EXPECT_EQ(framework::EventArg<int>(args, 1, -1), type - 1);
    });
    AppEventsProvider::Action().Subscribe(
        [&](int type, const EventArgs& args) { seen.emplace_back(type * 10, framework::EventArg<double>(args, 0, -1.0)); });
    AppEventsProvider::TriggerWith(1, 0.5, 0);
    EXPECT_EQ(seen, (std::vector<std::pair<int, double>>{{3, 3.5}, {30, 3.5}, {2, 2.5}, {20, 2.5}, {1, 0.5}, {10, 0.5}}));
    EXPECT_EQ(AppEventsProvider::LastEvent().type, 3);
    EXPECT_EQ(framework::EventArg<double>(AppEventsProvider::LastEvent().parameters, 0), 3.5);
    // Reuses the outermost level after the nesting has ended; 4 triggers nothing further.
    AppEventsProvider::TriggerWith(4, 9.0, 3);
    EXPECT_EQ(framework::EventArg<double>(AppEventsProvider::LastEvent().parameters, 0), 9.0);
}

}  // namespace

// The bus's one raise hook: it brackets every raise (begin before the subscribers, end after them,
// inner raises nested inside), also when a subscriber throws or removes the hook meanwhile.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/events/EventManager.h"

namespace {

// Global because the hook consists of plain function pointers, which cannot carry a log of their
// own.
std::vector<std::string> seen;  // what the hook and the subscribers saw, in order

void begins(const EventBase& event, const void*, const RecordReader&) {
    seen.push_back("begin " + std::string(event.name()));
}
void ends(const EventBase& event, const void*, const RecordReader&) {
    seen.push_back("end " + std::string(event.name()));
}
// The hook is installed by address, so it must exist for as long as it may be in use. A
// namespace-scope constant does.
constexpr RaiseHook watcher{.begin = &begins, .end = &ends};

class Subscriber {
public:
    Event<AddComboEventArgs>* inner = nullptr;  // raised from inside when set
    bool throws = false;
    bool removesTheHook = false;

    // The order of the steps matters: the run is logged first, the hook is removed before the
    // inner raise so that this raise starts without one, and the throw comes last.
    void handle(void*, AddComboEventArgs& args) {
        seen.push_back("run " + std::to_string(args.Amount()));
        if (removesTheHook) EventBase::setRaiseHook(nullptr);
        if (inner != nullptr) {
            // One more than the received amount, so the inner run reads "run 2" when the outer one
            // reads "run 1".
            AddComboEventArgs nested(args.Amount() + 1);
            inner->raise(nullptr, nested);
        }
        if (throws) throw std::runtime_error("subscriber failed");
    }
};

class RaiseHookTest : public ::testing::Test {
protected:
    void SetUp() override { seen.clear(); }
    // The hook is shared by all events and would otherwise stay installed for the next test.
    // Unsubscribing is harmless in tests that never subscribed, since an absent handler changes
    // nothing.
    void TearDown() override {
        EventBase::setRaiseHook(nullptr);
        outer.unsubscribe(&subscriber, &Subscriber::handle);
        nested.unsubscribe(&nestedSubscriber, &Subscriber::handle);
    }

    Event<AddComboEventArgs> outer{"Outer"};
    Event<AddComboEventArgs> nested{"Nested"};
    Subscriber subscriber;
    Subscriber nestedSubscriber;
};

TEST_F(RaiseHookTest, BracketsEveryRaiseWithInnerRaisesNestedInside) {
    outer.subscribe(&subscriber, &Subscriber::handle);
    nested.subscribe(&nestedSubscriber, &Subscriber::handle);
    subscriber.inner = &nested;
    EventBase::setRaiseHook(&watcher);
    // Without an installed hook the comparison below would say nothing about nesting.
    ASSERT_TRUE(EventBase::traced());

    AddComboEventArgs args(1);
    outer.raise(nullptr, args);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin Outer", "run 1", "begin Nested", "run 2", "end Nested",
                                              "end Outer"}));
}

TEST_F(RaiseHookTest, ARaiseWithoutSubscribersIsStillBracketed) {
    EventBase::setRaiseHook(&watcher);
    AddComboEventArgs args(1);
    // Nobody is subscribed, so the two hook lines must stand alone.
    outer.raise(nullptr, args);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin Outer", "end Outer"}));
}

TEST_F(RaiseHookTest, TheEndComesAlsoWhenASubscriberThrows) {
    outer.subscribe(&subscriber, &Subscriber::handle);
    subscriber.throws = true;
    EventBase::setRaiseHook(&watcher);
    AddComboEventArgs args(1);
    // The exception has to reach the caller of raise. Swallowing it to log the end would fail
    // here.
    EXPECT_THROW(outer.raise(nullptr, args), std::runtime_error);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin Outer", "run 1", "end Outer"}));
}

TEST_F(RaiseHookTest, AHookRemovedDuringARaiseStillSeesThatRaiseEndAndNothingAfter) {
    outer.subscribe(&subscriber, &Subscriber::handle);
    nested.subscribe(&nestedSubscriber, &Subscriber::handle);
    subscriber.removesTheHook = true;
    subscriber.inner = &nested;
    EventBase::setRaiseHook(&watcher);
    AddComboEventArgs args(1);
    // The outer raise begins with the hook, and its subscriber then removes it. The nested raise
    // starts afterwards and leaves just "run 2", while the outer one still reports its end through
    // the hook it began with.
    outer.raise(nullptr, args);
    EXPECT_FALSE(EventBase::traced());
    EXPECT_EQ(seen, (std::vector<std::string>{"begin Outer", "run 1", "run 2", "end Outer"}));
}

TEST_F(RaiseHookTest, WithoutAHookRaisesRunUnwatched) {
    outer.subscribe(&subscriber, &Subscriber::handle);
    // Checks the starting state, as a hook left by another test would add lines to the log.
    EXPECT_FALSE(EventBase::traced());
    AddComboEventArgs args(4);
    outer.raise(nullptr, args);
    EXPECT_EQ(seen, (std::vector<std::string>{"run 4"}));
}

}  // namespace

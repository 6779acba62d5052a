// The subscription rules of the event bus: order, duplicates, which handler an unsubscribe
// removes, re-entrant raises and changes made while a raise is running.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/events/EventManager.h"

namespace {

// Writes "<name>.h:<amount>" or "<name>.g:<amount>" to a shared log, so a raise reads as a line.
class Listener {
public:
    // The log is kept as a pointer, so several listeners write into one sequence and their
    // relative order can be compared. It must outlive them.
    Listener(std::string listenerName, std::vector<std::string>& sharedLog)
        : name(std::move(listenerName)), log(&sharedLog) {}

    // Two methods with the same signature, so that handlers can differ by method alone as well as
    // by object.
    void h(void*, AddComboEventArgs& args) { log->push_back(name + ".h:" + std::to_string(args.Amount())); }
    void g(void*, AddComboEventArgs& args) { log->push_back(name + ".g:" + std::to_string(args.Amount())); }

    std::string name;
    std::vector<std::string>* log;
};

// The separator stays empty while the text is empty, so "A.h:1" and "B.h:1" become "A.h:1 B.h:1"
// without a leading space. An empty list gives an empty text, which is how the tables express that
// nobody ran.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " ") + line;
    return text;
}

// Every test leaves the bus as it found it: nothing subscribed anywhere.
class EventTest : public ::testing::Test {
protected:
    // The bus is static and outlives each test. A subscription left behind would point at a
    // destroyed local and would also run in later tests, so each test has to unsubscribe before
    // its listeners go out of scope.
    void TearDown() override { EXPECT_EQ(EventManager::totalSubscriberCount(), 0u); }

    std::vector<std::string> log;
};

// Removes whatever the listeners still hold on AddCombo.
void unsubscribeAll(std::vector<Listener>& listeners) {
    for (Listener& listener : listeners) {
        // One unsubscribe removes one entry, so a handler subscribed twice needs two passes. Four
        // passes cover the tables here, and the surplus ones find no equal handler and change
        // nothing.
        for (int i = 0; i < 4; ++i) {
            EventManager::AddCombo.unsubscribe(&listener, &Listener::h);
            EventManager::AddCombo.unsubscribe(&listener, &Listener::g);
        }
    }
}

// One operation on the AddCombo list. The steps of a case are applied in order, before anything is
// raised.
struct Step {
    bool subscribe;
    int listener;  // index into A, B, C
    bool methodG;  // g instead of h
};

// The expected text is the joined log of a single OnAddCombo(1) made after the last step.
struct SubscriptionCase {
    const char* name;
    std::vector<Step> steps;
    const char* expectedRaise;
};

// Names for the first field of a Step, so that {unsub, 0, true} reads as removing A.g.
constexpr bool sub = true;
constexpr bool unsub = false;

TEST_F(EventTest, SubscribeAndUnsubscribeFollowTheListRules) {
    // The order of the survivors shows which duplicate was removed. Subscribing A, B, A and then
    // unsubscribing A leaves "A.h:1 B.h:1"; removing the oldest A instead would leave "B.h:1
    // A.h:1". Likewise A.g, A.h, A.g minus one A.g has to end as "A.g:1 A.h:1".
    const std::vector<SubscriptionCase> cases = {
        {"runs in subscription order",
         {{sub, 0, false}, {sub, 1, false}, {sub, 2, false}},
         "A.h:1 B.h:1 C.h:1"},
        {"subscribed twice runs twice", {{sub, 0, false}, {sub, 0, false}}, "A.h:1 A.h:1"},
        {"unsubscribe removes the most recent equal handler",
         {{sub, 0, false}, {sub, 1, false}, {sub, 0, false}, {unsub, 0, false}},
         "A.h:1 B.h:1"},
        {"same method on another object is not equal", {{sub, 0, false}, {unsub, 1, false}}, "A.h:1"},
        {"another method on the same object is not equal", {{sub, 0, false}, {unsub, 0, true}}, "A.h:1"},
        {"absent handler changes nothing",
         {{unsub, 0, false}, {sub, 0, false}, {sub, 1, true}, {unsub, 2, false}},
         "A.h:1 B.g:1"},
        {"unsubscribing the only handler empties the list", {{sub, 0, false}, {unsub, 0, false}}, ""},
        {"two methods of one object are two handlers",
         {{sub, 0, true}, {sub, 0, false}, {sub, 0, true}, {unsub, 0, true}},
         "A.g:1 A.h:1"},
    };
    for (const SubscriptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Handlers are told apart by the object's address, so the vector must not grow or be
        // reassigned while its elements are subscribed.
        std::vector<Listener> listeners = {{"A", log}, {"B", log}, {"C", log}};
        for (const Step& step : c.steps) {
            Listener* target = &listeners[static_cast<std::size_t>(step.listener)];
            // Both methods have the same member pointer type, which lets one variable hold either
            // of them for the calls below.
            auto method = step.methodG ? &Listener::g : &Listener::h;
            if (step.subscribe) {
                EventManager::AddCombo.subscribe(target, method);
            } else {
                EventManager::AddCombo.unsubscribe(target, method);
            }
        }
        // The log belongs to the fixture and still holds the lines of the previous case.
        log.clear();
        EventManager::OnAddCombo(1);
        EXPECT_EQ(joined(log), c.expectedRaise);
        // A handler writes one line per call, so the number of lines must equal the number of
        // entries in the list, including zero when the list was emptied.
        EXPECT_EQ(EventManager::AddCombo.subscriberCount(), log.size());
        // This has to come before the listeners are destroyed at the end of the iteration, or the
        // next case would raise into dead objects.
        unsubscribeAll(listeners);
    }
}

TEST_F(EventTest, SenderIsNullAndParameterlessEventsShareTheEmptyRecord) {
    // Stores the address of the record it is given, since the test is about which object arrives
    // and not about its content.
    struct Probe {
        void handler(void* sender, EventArgs& args) {
            senders.push_back(sender);
            records.push_back(&args);
        }
        std::vector<void*> senders;
        std::vector<EventArgs*> records;
    } probe;
    EventManager::SaveCoins.subscribe(&probe, &Probe::handler);
    EventManager::EndRace.subscribe(&probe, &Probe::handler);
    EventManager::OnSaveCoins();
    EventManager::OnEndRace();
    EventManager::SaveCoins.unsubscribe(&probe, &Probe::handler);
    EventManager::EndRace.unsubscribe(&probe, &Probe::handler);

    // Stops here when a raise was missed, because the checks below index both elements.
    ASSERT_EQ(probe.records.size(), 2u);
    EXPECT_EQ(probe.senders, (std::vector<void*>{nullptr, nullptr}));
    // Comparing addresses proves that both events hand out the one shared object rather than an
    // equal copy.
    EXPECT_EQ(probe.records[0], &EventArgs::Empty);
    EXPECT_EQ(probe.records[1], &EventArgs::Empty);
}

// The racer base class declares the overridable handler; the registry subscribes it on a racer.
class Racer {
public:
    virtual ~Racer() = default;
    // Writes a different word from the override, so a call that bypassed virtual dispatch would
    // show up in the list.
    virtual void StartRunningHandler(void*, EventArgs&) { calls.push_back("Racer"); }
    std::vector<std::string> calls;
};

class RacingCar : public Racer {
public:
    void StartRunningHandler(void*, EventArgs&) override { calls.push_back("RacingCar"); }
};

TEST_F(EventTest, BaseClassHandlerOnADerivedObjectDispatchesVirtually) {
    RacingCar car;
    // The member pointer names the base method, but calling a virtual function through a member
    // pointer picks the override of the actual object. The expected entry is therefore
    // "RacingCar".
    EventManager::EndRace.subscribe(&car, &Racer::StartRunningHandler);
    EventManager::OnEndRace();
    EventManager::EndRace.unsubscribe(&car, &Racer::StartRunningHandler);
    // Raised again after the unsubscribe: the single expected entry also proves that the handler
    // was removed by the same base class pointer.
    EventManager::OnEndRace();
    EXPECT_EQ(car.calls, (std::vector<std::string>{"RacingCar"}));
}

TEST_F(EventTest, NullSubscriptionIsIgnored) {
    // A typed null pointer, so that the call still names a listener class that matches the method.
    Listener* nobody = nullptr;
    EventManager::AddCombo.subscribe(nobody, &Listener::h);
    Listener listener("A", log);
    // The other half of the rule: a real object with a null method. The cast gives the null the
    // member pointer type of Listener.
    EventManager::AddCombo.subscribe(&listener,
                                     static_cast<Event<AddComboEventArgs>::Method<Listener>>(nullptr));
    EXPECT_EQ(EventManager::AddCombo.subscriberCount(), 0u);
    // Had a null entry been stored, this raise would try to call through it.
    EventManager::OnAddCombo(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, InnerRaiseCompletesBeforeTheNextOuterSubscriber) {
    struct Chain {
        // Raises two events from inside a handler: a different one first, then its own with a
        // smaller amount. The amount reaching 0 is what ends the recursion.
        void outer(void*, AddComboEventArgs& args) {
            log->push_back("outer" + std::to_string(args.Amount()));
            EventManager::OnAddTime(0.5f);
            // The same event, one level deeper.
            if (args.Amount() > 0) EventManager::OnAddCombo(args.Amount() - 1);
        }
        void second(void*, AddComboEventArgs& args) {
            log->push_back("second" + std::to_string(args.Amount()));
        }
        void time(void*, AddTimeEventArgs& args) {
            // std::to_string prints a float with six decimals, so 0.5 appears as "time0.500000".
            log->push_back("time" + std::to_string(args.ExtraTime()));
        }
        std::vector<std::string>* log;
    } chain{&log};
    EventManager::AddCombo.subscribe(&chain, &Chain::outer);
    EventManager::AddCombo.subscribe(&chain, &Chain::second);
    EventManager::AddTime.subscribe(&chain, &Chain::time);

    // Amount 1 logs outer1 and its time line, then raises amount 0. That inner raise logs outer0,
    // a time line and second0, and returns before the first raise moves on to second1.
    EventManager::OnAddCombo(1);

    EventManager::AddCombo.unsubscribe(&chain, &Chain::outer);
    EventManager::AddCombo.unsubscribe(&chain, &Chain::second);
    EventManager::AddTime.unsubscribe(&chain, &Chain::time);
    EXPECT_EQ(joined(log), "outer1 time0.500000 outer0 time0.500000 second0 second1");
}

// A listener that, the first time it is called, applies one change to the AddCombo list and
// then optionally raises AddCombo again from inside.
class Changer {
public:
    enum class Change { UnsubscribeSelf, UnsubscribeOther, SubscribeOther, SubscribeSelfAgain };

    Changer(Change changeToMake, bool raiseInside, Listener& otherListener,
            std::vector<std::string>& sharedLog)
        : change(changeToMake), nested(raiseInside), other(&otherListener), log(&sharedLog) {}

    void h(void*, AddComboEventArgs& args) {
        log->push_back("X:" + std::to_string(args.Amount()));
        // Limits the change to the first call. Without it a nested raise that reaches X again
        // would recurse without end, and later raises would keep altering the list.
        if (done) return;
        // Set before the change and the nested raise, because that raise can call this same method
        // again while the first call is still running.
        done = true;
        switch (change) {
            case Change::UnsubscribeSelf:
                EventManager::AddCombo.unsubscribe(this, &Changer::h);
                break;
            case Change::UnsubscribeOther:
                EventManager::AddCombo.unsubscribe(other, &Listener::h);
                break;
            case Change::SubscribeOther:
                EventManager::AddCombo.subscribe(other, &Listener::h);
                break;
            case Change::SubscribeSelfAgain:
                EventManager::AddCombo.subscribe(this, &Changer::h);
                break;
        }
        // Raises with amount 0, which separates the inner lines from those of the outer raise with
        // amount 1.
        if (nested) EventManager::OnAddCombo(0);
    }

private:
    Change change;
    bool nested;
    bool done = false;
    Listener* other;
    std::vector<std::string>* log;
};

// Two raises per case: the change happens inside the first, with amount 1, and the second, with
// amount 2, shows the list that results.
struct DuringRaiseCase {
    const char* name;
    Changer::Change change;  // X's change; "other" is always B
    bool raiseInside;
    const char* order;  // subscription order before the first raise; X is the changer
    const char* firstRaise;
    const char* secondRaise;
};

TEST_F(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    using C = Changer::Change;
    // Take X then B, with X unsubscribing itself and raising again. The first raise logs X:1, the
    // nested one finds B alone and logs B.h:0, and the outer raise goes on with the list it
    // started with and logs B.h:1. In the BXCD case, removing B moves the later entries forward,
    // and C must still not be skipped.
    const std::vector<DuringRaiseCase> cases = {
        {"self-unsubscribe is still called this time", C::UnsubscribeSelf, false, "XB", "X:1 B.h:1", "B.h:2"},
        {"unsubscribed later subscriber still runs this time", C::UnsubscribeOther, false, "XB", "X:1 B.h:1",
         "X:2"},
        {"unsubscribing an earlier one skips nobody this time", C::UnsubscribeOther, false, "BXCD",
         "B.h:1 X:1 C.h:1 D.h:1", "X:2 C.h:2 D.h:2"},
        {"new subscriber waits for the next raise", C::SubscribeOther, false, "X", "X:1", "X:2 B.h:2"},
        {"subscribing itself again runs twice next time", C::SubscribeSelfAgain, false, "XCD",
         "X:1 C.h:1 D.h:1", "X:2 C.h:2 D.h:2 X:2"},
        // A raise begun after the change sees the changed list, even inside the first raise.
        {"nested raise sees the list without the unsubscribed one", C::UnsubscribeOther, true, "XB",
         "X:1 X:0 B.h:1", "X:2"},
        {"nested raise sees the new subscriber", C::SubscribeOther, true, "X", "X:1 X:0 B.h:0", "X:2 B.h:2"},
        {"nested raise after self-unsubscribe skips it", C::UnsubscribeSelf, true, "XB", "X:1 B.h:0 B.h:1",
         "B.h:2"},
    };
    for (const DuringRaiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Listener> others = {{"B", log}, {"C", log}, {"D", log}};
        // The first of the others is B, the listener that the change adds or removes.
        Changer changer(c.change, c.raiseInside, others[0], log);
        for (const char* letter = c.order; *letter != '\0'; ++letter) {
            if (*letter == 'X') {
                EventManager::AddCombo.subscribe(&changer, &Changer::h);
            } else {
                // The letter minus 'B' is the index: B gives 0, C gives 1 and D gives 2. Apart
                // from X, an order string may hold just these letters.
                EventManager::AddCombo.subscribe(&others[static_cast<std::size_t>(*letter - 'B')],
                                                 &Listener::h);
            }
        }

        log.clear();
        EventManager::OnAddCombo(1);
        EXPECT_EQ(joined(log), c.firstRaise);
        log.clear();
        EventManager::OnAddCombo(2);
        EXPECT_EQ(joined(log), c.secondRaise);

        // X can be on the list twice after subscribing itself again, and one call removes one
        // entry.
        for (int i = 0; i < 3; ++i)
            EventManager::AddCombo.unsubscribe(&changer, &Changer::h);
        // B may have been added by the change even when the order string does not name it, so all
        // the others are cleared.
        unsubscribeAll(others);
    }
}

TEST_F(EventTest, EventsOutsideTheBusAreIndependentLists) {
    // Both events carry the same record type, so a list shared per type instead of kept per object
    // would make the first check fail.
    Event<AddComboEventArgs> first{"First"};
    Event<AddComboEventArgs> second{"Second"};
    Listener listener("A", log);
    first.subscribe(&listener, &Listener::h);
    // The record is a named variable because raise takes it by reference, and both raises can use
    // the same one.
    AddComboEventArgs args(3);
    second.raise(nullptr, args);
    EXPECT_TRUE(log.empty());
    first.raise(nullptr, args);
    EXPECT_EQ(joined(log), "A.h:3");
    EXPECT_EQ(first.name(), "First");
    // Destroying an event with subscribers left frees its list (checked under the sanitizers).
}

}  // namespace

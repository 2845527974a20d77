/*
 * Checks how the event bus holds back, validates and dispatches events. Events sent before the
 * scene's first step are queued and delivered during it; later ones reach their handlers inside
 * SendEvent. Handlers made by Recorder append to one shared list of calls, which shows both who
 * was called and in what order. Tests of plain dispatch therefore step the scene once before
 * sending anything.
 */
#include "common/Log.h"
#include "engine/Scene.h"
#include "game/GameEventManager.h"
#include "levels/LevelData.h"

#include <gtest/gtest.h>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

namespace {

struct EventBusTest : ::testing::Test {
    LogCapture log;
    Engine::Scene scene;
    Engine::FixedClock clock;
    // Members are initialised in declaration order, so scene has to stand above bus, which is
    // created inside it.
    GameEventManager& bus = scene.CreateObject("events").AddComponent<GameEventManager>();
    LevelData level{"levels/none"};
    std::vector<std::string> calls;

    // Makes a handler that logs its name and the event id, plus the value of a single bool, as in
    // "h:LevelLoadFinished:true". The type is compared before the cast, since any_cast throws on a
    // mismatch.
    EventHandler Recorder(std::string name) {
        return [this, name](const std::string& eventId, const EventData& data) {
            std::string entry = name + ":" + eventId;
            if (data.size() == 1 && data[0].type() == typeid(bool))
                entry += std::any_cast<bool>(data[0]) ? ":true" : ":false";
            calls.push_back(entry);
        };
    }
};

} // namespace

TEST_F(EventBusTest, EventsHeldBeforeTheFirstFrameArriveInItInSendingOrder) {
    bus.SendEvent(GameEventManager::LevelPlayedEvent, {&level}); // no handler yet: lost
    bus.RegisterEventHandler(GameEventManager::LevelPlayedEvent, Recorder("h"));
    bus.RegisterEventHandler(GameEventManager::LevelLoadFinishedEvent, Recorder("h"));
    bus.SendEvent(GameEventManager::LevelLoadFinishedEvent, {true});
    bus.SendEvent(GameEventManager::LevelPlayedEvent, {&level});
    bus.SendEvent(GameEventManager::LevelLoadFinishedEvent, {false});
    EXPECT_TRUE(calls.empty());
    // Four events were sent but three are held: the first had no handler at the time, and
    // registering one later does not bring it back.
    EXPECT_EQ(bus.HeldBackEventCount(), 3u);

    scene.Step(clock);
    EXPECT_EQ(calls, (std::vector<std::string>{"h:LevelLoadFinished:true", "h:LevelPlayed",
                                               "h:LevelLoadFinished:false"}));
    scene.Step(clock);
    EXPECT_EQ(calls.size(), 3u); // delivered once
    bus.SendEvent(GameEventManager::LevelPlayedEvent, {&level});
    EXPECT_EQ(calls.back(), "h:LevelPlayed"); // at once after the first frame
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(EventBusTest, EventWithoutAnyHandlerIsDroppedSilentlyEvenWhenInvalid) {
    scene.Step(clock);
    // The payload is an int where a bool is expected. With no handler registered the event is
    // dropped before that matters, so nothing is logged.
    bus.SendEvent(GameEventManager::LevelLoadFinishedEvent, {1});
    bus.SendEvent("NoSuchEvent", {});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(EventBusTest, WrongPayloadsLogTheirErrorAndReachNoHandler) {
    const std::string dictionary =
        "[EventManager] Event Id does not exists in the data types dictionary, eventId: ";
    const std::string count = "[EventManager] Number of data items does not match number of types the event "
                              "is expecting, eventId: ";
    const std::string mismatch = "[EventManager] Mismatched data type for event, eventId: ";
    const LevelData* constLevel = &level;
    struct Case {
        std::string eventId;
        EventData data;
        std::string error;
    };
    // Types must match exactly: the int 1 is not taken as a bool, nor a pointer to const LevelData
    // as a plain one. A null level pointer and an empty any count as mismatches too. An undeclared
    // id can be registered; the error comes only when it is sent.
    const Case cases[] = {
        {"LevelLoadFinished", {1}, mismatch + "LevelLoadFinished"},
        {"LevelLoadFinished", {}, count + "LevelLoadFinished"},
        {"LevelLoading", {true}, count + "LevelLoading"},
        {"LevelPlayed", {static_cast<LevelData*>(nullptr)}, mismatch + "LevelPlayed"},
        {"LevelPlayed", {constLevel}, mismatch + "LevelPlayed"},
        {"LevelPlayed", {std::any()}, mismatch + "LevelPlayed"},
        {"LevelUnlocked", {&level, &level}, count + "LevelUnlocked"},
        {"Undeclared", {}, dictionary + "Undeclared"},
    };
    for (const Case& c : cases)
        bus.RegisterEventHandler(c.eventId, Recorder("h"));
    for (const Case& c : cases) {
        log.Clear();
        bus.SendEvent(c.eventId, c.data); // checked before it is held back
        // LevelPlayed has three handlers by now, yet one send logs one error, so the check runs
        // per event and not per handler.
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error}) << c.eventId;
    }
    scene.Step(clock);
    // Sent again after the first frame, so that the direct path is shown to refuse the same
    // payloads as the queued one.
    for (const Case& c : cases)
        bus.SendEvent(c.eventId, c.data);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bus.HeldBackEventCount(), 0u);
}

TEST_F(EventBusTest, HandlersRunInRegistrationOrderAndTwiceWhenRegisteredTwice) {
    scene.Step(clock);
    EventHandler a = Recorder("a");
    EventHandlerId first = bus.RegisterEventHandler("LevelLoading", a);
    bus.RegisterEventHandler("LevelLoading", Recorder("b"));
    bus.RegisterEventHandler("LevelLoading", a);
    bus.SendEvent("LevelLoading", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:LevelLoading", "b:LevelLoading", "a:LevelLoading"}));
    calls.clear();
    // An id stands for one registration, not for the function: removing the first "a" leaves the
    // second in place after "b".
    bus.UnRegisterEventHandler("LevelLoading", first);
    bus.UnRegisterEventHandler("LevelLoading", first); // no second effect
    bus.UnRegisterEventHandler("LevelPlayed", 999);    // nothing registered: nothing happens
    bus.SendEvent("LevelLoading", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"b:LevelLoading", "a:LevelLoading"}));
}

TEST_F(EventBusTest, UnregisteringDuringADispatchSkipsOnlyTheRemovedHandler) {
    scene.Step(clock);
    // The ids are captured by reference because they are known only once registration returns,
    // which is before any handler runs.
    EventHandlerId self = 0, third = 0;
    self = bus.RegisterEventHandler("LevelLoading", [&](const std::string&, const EventData&) {
        calls.push_back("self");
        bus.UnRegisterEventHandler("LevelLoading", self);
    });
    bus.RegisterEventHandler("LevelLoading", [&](const std::string&, const EventData&) {
        calls.push_back("second");
        bus.UnRegisterEventHandler("LevelLoading", third);
    });
    third = bus.RegisterEventHandler("LevelLoading", Recorder("third"));
    bus.RegisterEventHandler("LevelLoading", Recorder("fourth"));
    bus.SendEvent("LevelLoading", {});
    // "third" is removed before its turn and is skipped in this same dispatch, while "self"
    // removing itself does not make the bus miss "second".
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "second", "fourth:LevelLoading"}));
    calls.clear();
    bus.SendEvent("LevelLoading", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "fourth:LevelLoading"}));
}

TEST_F(EventBusTest, HandlerAddedDuringADispatchRunsInItAndNestedEventsArriveFirst) {
    scene.Step(clock);
    bool added = false;
    bus.RegisterEventHandler("LevelLoading", [&](const std::string&, const EventData&) {
        calls.push_back("outer");
        // Without the flag every further LevelLoading would register one more "late" handler.
        if (!added) {
            added = true;
            bus.RegisterEventHandler("LevelLoading", Recorder("late"));
        }
        bus.SendEvent("LevelLoadFinished", {true});
    });
    bus.RegisterEventHandler("LevelLoadFinished", Recorder("inner"));
    bus.SendEvent("LevelLoading", {});
    // The nested event is delivered completely before the outer dispatch goes on, so "inner" comes
    // ahead of "late", which was registered earlier in the same handler call.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"outer", "inner:LevelLoadFinished:true", "late:LevelLoading"}));
}

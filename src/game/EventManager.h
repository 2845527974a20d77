#pragma once
// Generic event bus: string event ids with payload arrays checked against the types each concrete
// bus declares (GetEventDataTypes) before delivery. One single instance per concrete bus T.
//
// Delivery: an event for an id that never had a handler is dropped unexamined. Otherwise the
// payload is checked (an undeclared id, a wrong count or a wrong type logs one of three errors and
// drops it). Before the bus's first frame an accepted event is held back; in that frame the held
// events are sent again in order (and checked again). After it, handlers run at once, in
// registration order, synchronously inside SendEvent.
//
// During a dispatch: a handler registered for the same id is called in that dispatch; a handler
// unregistered is not called any more, and every other handler still is (removal is deferred until
// the outermost dispatch of that id ends, so no handler moves under the running loop). A handler may
// send further events; they are delivered before the outer dispatch continues.
//
// Handlers are named by the id their registration returned: registering the same function twice
// gives two registrations, each removed on its own. Main thread only.
#include "common/Log.h"
#include "common/components/SingletonComponent.h"
#include "game/EarlyEvent.h"
#include "game/EventValueType.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Cobaltine {

using EventData = std::vector<std::any>;
using EventHandler = std::function<void(const std::string& eventId, const EventData& data)>;
using EventHandlerId = uint64_t;
using EventDataTypes = std::map<std::string, std::vector<EventValueType>>;

template <class T> class EventManager : public SingletonComponent<T> {
public:
    // Appends the handler to the id's list (the id need not be declared); returns its registration.
    EventHandlerId RegisterEventHandler(const std::string& eventId, EventHandler handler) {
        const EventHandlerId id = ++lastHandlerId;
        eventHandlers[eventId].entries.push_back(
            std::make_shared<Entry>(Entry{id, std::move(handler), false}));
        return id;
    }

    // Removes that registration; nothing happens if there is none.
    void UnRegisterEventHandler(const std::string& eventId, EventHandlerId handler) {
        auto it = eventHandlers.find(eventId);
        if (it == eventHandlers.end())
            return;
        HandlerList& list = it->second;
        for (size_t i = 0; i < list.entries.size(); ++i) {
            if (list.entries[i]->id == handler && !list.entries[i]->removed) {
                list.entries[i]->removed = true;
                if (list.dispatching == 0)
                    list.entries.erase(list.entries.begin() + std::ptrdiff_t(i));
                return;
            }
        }
    }

    // data is never none: an event without payload is sent with an empty array.
    void SendEvent(const std::string& eventId, EventData data) {
        auto it = eventHandlers.find(eventId);
        if (it == eventHandlers.end())
            return;
        if (!Check(eventId, data))
            return;
        if (!updateLoopStarted) {
            earlyEvents.push_back(EarlyEvent{eventId, std::move(data)});
            return;
        }
        HandlerList& list = it->second; // std::map nodes stay put while other ids are added
        DispatchScope scope(list);
        for (size_t i = 0; i < list.entries.size(); ++i) {
            std::shared_ptr<Entry> entry = list.entries[i];
            if (!entry->removed && entry->handler)
                entry->handler(eventId, data);
        }
    }

    bool UpdateLoopStarted() const { return updateLoopStarted; }
    size_t HeldBackEventCount() const { return earlyEvents.size(); }

protected:
    // For every accepted event id, the exact types of its payload values, in order.
    virtual EventDataTypes GetEventDataTypes() const = 0;

    void OnCreate() override {
        SingletonComponent<T>::OnCreate();
        eventDataTypes = GetEventDataTypes();
    }

    void OnUpdate() override {
        if (updateLoopStarted)
            return;
        updateLoopStarted = true;
        std::vector<EarlyEvent> held = std::move(earlyEvents);
        earlyEvents.clear();
        for (EarlyEvent& e : held)
            SendEvent(e.eventId, std::move(e.data));
    }

private:
    struct Entry {
        EventHandlerId id;
        EventHandler handler;
        bool removed;
    };
    struct HandlerList {
        std::vector<std::shared_ptr<Entry>> entries;
        int dispatching = 0; // nesting depth of dispatches of this id
    };
    // Counts a dispatch; the outermost one drops the registrations removed meanwhile.
    struct DispatchScope {
        explicit DispatchScope(HandlerList& l) : list(l) { ++list.dispatching; }
        ~DispatchScope() {
            if (--list.dispatching == 0)
                std::erase_if(list.entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
        }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
        HandlerList& list;
    };

    bool Check(const std::string& eventId, const EventData& data) const {
        auto it = eventDataTypes.find(eventId);
        if (it == eventDataTypes.end()) {
            LogError("[EventManager] Event Id does not exists in the data types dictionary, eventId: " +
                     eventId);
            return false;
        }
        const std::vector<EventValueType>& types = it->second;
        if (types.size() != data.size()) {
            LogError("[EventManager] Number of data items does not match number of types the event is "
                     "expecting, eventId: " +
                     eventId);
            return false;
        }
        for (size_t i = 0; i < types.size(); ++i) {
            if (!types[i].Matches(data[i])) {
                LogError("[EventManager] Mismatched data type for event, eventId: " + eventId);
                return false;
            }
        }
        return true;
    }

    EventDataTypes eventDataTypes;
    std::map<std::string, HandlerList> eventHandlers;
    std::vector<EarlyEvent> earlyEvents;
    bool updateLoopStarted = false;
    EventHandlerId lastHandlerId = 0;
};

} // namespace Cobaltine

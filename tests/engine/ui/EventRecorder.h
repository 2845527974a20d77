/*
 * Turns delivered pointer events into short text entries that a test can compare as one list.
 * Components given the same log show the order of delivery across objects, which separate logs
 * could not. The log is held by reference, so it has to exist for as long as events can still
 * arrive.
 */
#pragma once
// A component that implements every pointer interface and writes what it receives into a shared log
// as "<tag>:<event>", for tests of event delivery.
#include "engine/Component.h"
#include "engine/ui/EventHandlers.h"

#include <string>
#include <vector>

namespace UITest {

struct EventRecorder : Engine::Component,
                       Engine::IPointerDownHandler,
                       Engine::IPointerUpHandler,
                       Engine::IPointerClickHandler,
                       Engine::IBeginDragHandler,
                       Engine::IDragHandler,
                       Engine::IEndDragHandler,
                       Engine::IScrollHandler,
                       Engine::IPinchHandler {
    EventRecorder(std::vector<std::string>& log, std::string tag) : log(log), tag(std::move(tag)) {}
    std::vector<std::string>& log;
    std::string tag;
    // Copies of the events, in step with this recorder's own entries in the log. When several
    // recorders share a log, an index into one is not an index into the other.
    std::vector<Engine::PointerEventData> received;

    void Note(const char* what, const Engine::PointerEventData& e) {
        log.push_back(tag + ":" + what);
        received.push_back(e);
    }
    void OnPointerDown(const Engine::PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const Engine::PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const Engine::PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(const Engine::PointerEventData& e) override { Note("begindrag", e); }
    void OnDrag(const Engine::PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(const Engine::PointerEventData& e) override { Note("enddrag", e); }
    void OnScroll(const Engine::PointerEventData& e) override { Note("scroll", e); }
    void OnPinch(const Engine::PointerEventData& e) override { Note("pinch", e); }
};

// Only a click handler.
struct ClickOnly : Engine::Component, Engine::IPointerClickHandler {
    ClickOnly(std::vector<std::string>& log, std::string tag) : log(log), tag(std::move(tag)) {}
    std::vector<std::string>& log;
    std::string tag;
    // With no down or up handler, the log stays empty until a full click is delivered.
    void OnPointerClick(const Engine::PointerEventData&) override { log.push_back(tag + ":click"); }
};

} // namespace UITest

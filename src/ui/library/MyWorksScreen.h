#pragma once
// The My Works sub-screen (id "my_works"): a grid of the pictures the player has finished (first)
// and started, built from the game manager's progress at start and afterwards changed by the level
// events, also while hidden: "LevelPlayed" appends the level, "LevelCompleted" moves it to the
// front, "LevelProgressDeleted" removes it; each shows the list from the top. An empty list shows a
// line saying where pictures come from.
//
// The list of the start is made when it is first needed (the screen shows, Levels() is read, or a
// level event changes it), from the progress as it was at start: making it reads every level's
// descriptor file, and its grid parses the levels of its tiles, which the home screen's first
// frame does not show.
#include "game/EventManager.h"
#include "ui/screens/Screen.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Cobaltine::Tintwork {

class LevelData;
class LevelGrid;

class MyWorksScreen : public Screen {
public:
    static constexpr const char* ScreenId = "my_works";
    static constexpr const char* EmptyText = "Pictures you start appear here";

    static MyWorksScreen& Build(Engine::GameObject& parent);

    void Initialize() override;
    void OnShowing() override;

    const std::vector<LevelData*>& Levels() const;
    LevelGrid& Grid() const { return *grid; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // The list of the start, made once (const: reading Levels() makes it).
    void EnsureListed() const;
    void OnLevelPlayedEvent(const EventData& data);
    void OnLevelCompletedEvent(const EventData& data);
    void OnLevelDeletedEvent(const EventData& data);
    void Show();

    mutable std::vector<LevelData*> myWorksLevelDatas;
    mutable bool listed = false;
    // The played levels at start (id -> completed), until the list is made from them.
    mutable std::unordered_map<std::string, bool> startProgress;
    bool gridFilled = false; // the grid shows the list (Show ran)
    std::unique_ptr<LevelGrid> grid;
    Engine::GameObject* emptyText = nullptr;
    EventHandlerId played = 0, completed = 0, deleted = 0;
};

} // namespace Cobaltine::Tintwork

#pragma once
// The My Works sub-screen (id "my_works"): a grid of the pictures the player has finished (first)
// and started, built from the game manager's progress at start and afterwards changed by the level
// events, also while hidden: "LevelPlayed" appends the level, "LevelCompleted" moves it to the
// front, "LevelProgressDeleted" removes it; each shows the list from the top. An empty list shows a
// line saying where pictures come from.
#include "game/EventManager.h"
#include "ui/screens/Screen.h"

#include <memory>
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

    const std::vector<LevelData*>& Levels() const { return myWorksLevelDatas; }
    LevelGrid& Grid() const { return *grid; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetupLibraryList();
    void OnLevelPlayedEvent(const EventData& data);
    void OnLevelCompletedEvent(const EventData& data);
    void OnLevelDeletedEvent(const EventData& data);
    void Show();

    std::vector<LevelData*> myWorksLevelDatas;
    std::unique_ptr<LevelGrid> grid;
    Engine::GameObject* emptyText = nullptr;
    EventHandlerId played = 0, completed = 0, deleted = 0;
};

} // namespace Cobaltine::Tintwork

#pragma once
// The player's own pictures in the game: the "My Pictures" category of the library, fed from the
// levels imported into the data folder (ImportedLevels), and the way new ones come in and old
// ones go.
//
//   in   a file dropped on the window (Engine::FileDrop; a phone's share intent feeds the same
//        event) opens the import popup and prepares the picture on a worker (ImportWorker) while
//        the window keeps drawing. Art is kept at once; a photo is previewed first, in 12, 24 or
//        36 colours (24 first), and kept on "Use this picture". The kept level joins My Pictures
//        at once (GameManager::AddLevel) and can be opened from the popup. Cancel, the back key or
//        a refusal leave nothing behind: nothing is written before the player accepts.
//   out  "Delete picture" in the select-level popup asks first (ConfirmPopup); then the level's
//        files, its entry and its progress go (ImportedLevels::Remove, GameManager::RemoveLevel).
//
// The category is shown only while it holds a level: a library tab cannot take a file from the
// desktop (SDL has no file chooser), so the drop is the way in and the tab appears with the first
// picture. Imported levels give no coins on completion (a picture of a few squares would make
// coins for nothing); a hint when the catalogue awards hints, like every level.
//
// Threads: the worker touches only its own path, settings and outcome; this component polls it in
// OnUpdate on the main thread and reads the outcome once it has stopped. A worker still running
// when the scene ends is asked to stop and left to finish on its own (it holds itself alive).
#include "engine/Component.h"
#include "import/ImportWorker.h"
#include "import/ImportedLevels.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
}

namespace Cobaltine {
class ConfirmPopup;
class PopupManager;
} // namespace Cobaltine

namespace Cobaltine::Tintwork {

struct GameCatalogue;
class GameManager;
class ImportPopup;
class LevelData;

class MyPictures : public Engine::Component {
public:
    static constexpr const char* CategoryName = "My Pictures";
    static constexpr const char* ConfirmPopupId = "delete_picture";
    static constexpr int FirstPhotoColors = 24;

    // The category of the levels imported into dataDir, at the end of the catalogue (nothing when
    // there are none; a damaged list is logged and left as it is).
    static void AddToCatalogue(GameCatalogue& catalogue, const std::string& dataDir);
    // The library's object for an imported level: read from the store's folder, no coins, its
    // detail from its region count.
    static std::unique_ptr<LevelData> MakeLevel(const ImportedLevel& entry, const ImportedLevels& store);

    // The component on parent, and its two popups on the popup canvas, registered with popups.
    static MyPictures& Build(Engine::GameObject& parent, Engine::GameObject& popupCanvas,
                             PopupManager& popups, GameManager& game, const std::string& dataDir);

    // What a dropped file does: the import popup, and the work on a worker. A new file while one
    // is on its way replaces it (the first is cancelled).
    void Import(const std::string& path);
    // "Delete picture": the confirmation, then Delete.
    void AskToDelete(LevelData& level);
    // Removes the level's files, entry and progress; false (logged) when the files cannot go.
    bool Delete(LevelData& level);

    ImportedLevels& Store() { return *store; }
    ImportPopup& Dialog() const { return *popup; }
    // The work under way, or none.
    const std::shared_ptr<ImportWorker>& Work() const { return worker; }
    // The level the last import added, until the next import starts.
    LevelData* LastAdded() const { return lastAdded; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Start(const ImportSettings& settings);
    void Finished();
    void Keep();
    void Cancel();
    void OnPopupClosed(bool cancelled, const std::string& action);

    std::string dataDir;
    std::unique_ptr<ImportedLevels> store;
    ImportPopup* popup = nullptr;
    ConfirmPopup* confirm = nullptr;
    PopupManager* popups = nullptr;
    GameManager* game = nullptr;
    uint64_t dropToken = 0;
    std::string path;        // the file being imported
    std::string pictureName; // shown in the popup
    std::shared_ptr<ImportWorker> worker;
    std::optional<PreparedPicture> prepared; // a photo waiting for "Use this picture"
    LevelData* lastAdded = nullptr;
};

} // namespace Cobaltine::Tintwork

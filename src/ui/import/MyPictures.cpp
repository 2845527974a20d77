/*
 * Takes a picture file from drop to playable level, and removes such levels again. Import starts a
 * worker, OnUpdate polls it, and Finished sends the result to a refusal, to the preview or
 * straight to Keep, which stores the level and adds it to the running game. At any time the import
 * is held either in worker (being prepared) or in prepared (waiting for the player), and Cancel
 * empties both. AddToCatalogue stands apart: it works on a catalogue with a store of its own and
 * needs no component.
 */
#include "ui/import/MyPictures.h"

#include "common/Log.h"
#include "engine/FileDrop.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/GameCatalogue.h"
#include "game/GameManager.h"
#include "levels/LevelData.h"
#include "ui/import/ImportPopup.h"
#include "ui/library/LibraryScreen.h"
#include "ui/popups/ConfirmPopup.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/ScreenManager.h"

#include <filesystem>

namespace Cobaltine::Tintwork {

namespace {
// The library's detail bands (region counts), as for the catalogue's pictures.
std::string DetailOf(int regions) {
    // Both limits belong to the lower band: 80 regions are easy, 81 to 250 medium, 251 detailed.
    if (regions <= 80)
        return "easy";
    if (regions <= 250)
        return "medium";
    return "detailed";
}

// Drops the folder and the last extension only, so "photos/cat.v2.png" gives "cat.v2". A path
// without a file name, such as one ending in a slash, gets the general name.
std::string NameOf(const std::string& path) {
    const std::string stem = std::filesystem::path(path).stem().string();
    return stem.empty() ? std::string("Your picture") : stem;
}
} // namespace

// The level's file path is built from the entry's id and is relative, so the folder has to be set
// to the store's root for it to be found there.
std::unique_ptr<LevelData> MyPictures::MakeLevel(const ImportedLevel& entry, const ImportedLevels& store) {
    auto level = std::make_unique<LevelData>("levels/" + entry.id + ".txt", 0, false, 0);
    level->SetFolder(store.Root());
    level->SetDetail(DetailOf(entry.regions));
    return level;
}

void MyPictures::AddToCatalogue(GameCatalogue& catalogue, const std::string& dataDir) {
    ImportedLevels store(dataDir);
    std::string error;
    // On a failed load the catalogue is left without this category and the rest of it is
    // unaffected.
    if (!store.Load(error)) {
        LogError("[MyPictures] " + error);
        return;
    }
    if (store.Levels().empty())
        return;
    CategoryData category;
    category.displayName = CategoryName;
    for (const ImportedLevel& entry : store.Levels())
        category.levels.push_back(MakeLevel(entry, store));
    catalogue.categories.push_back(std::move(category));
}

MyPictures& MyPictures::Build(Engine::GameObject& parent, Engine::GameObject& popupCanvas,
                              PopupManager& popups, GameManager& game, const std::string& dataDir) {
    ImportPopup& importPopup = ImportPopup::Build(popupCanvas);
    popups.AddPopup(ImportPopup::PopupId, importPopup);
    ConfirmPopup& confirmPopup = ConfirmPopup::Build(popupCanvas, "delete_picture_popup");
    popups.AddPopup(ConfirmPopupId, confirmPopup);
    // OnCreate already uses dataDir and popup, so they are handed over in the configuring callback
    // and not after the component is added.
    return parent.AddConfigured<MyPictures>([&](MyPictures& p) {
        p.dataDir = dataDir;
        p.popup = &importPopup;
        p.confirm = &confirmPopup;
        p.popups = &popups;
        p.game = &game;
    });
}

void MyPictures::OnCreate() {
    store = std::make_unique<ImportedLevels>(dataDir);
    std::string error;
    // A failed load is only logged; the component goes on with the store as it is.
    if (!store->Load(error))
        LogError("[MyPictures] " + error);
    popup->onAccept = [this] { Keep(); };
    // Another colour count means preparing the same file again. The old result is dropped first,
    // so it cannot be kept while the new one is made, and the mode is fixed to Photo where the
    // first run leaves it at its default.
    popup->onColors = [this](int colors) {
        prepared.reset();
        popup->ShowWorking(pictureName);
        ImportSettings settings;
        settings.mode = ImportMode::Photo;
        settings.photoColors = colors;
        Start(settings);
    };
    dropToken =
        Engine::FileDrop::OnFileDropped().Add([this](const std::string& dropped) { Import(dropped); });
    // A file given before the game was ready (a drop during the boot scene, a share that started
    // the app): the last one is imported.
    const std::vector<std::string> waiting = Engine::FileDrop::TakePending();
    if (!waiting.empty())
        Import(waiting.back());
}

void MyPictures::OnDestroy() {
    // The subscription and both hooks capture this, so they must be gone before the component is.
    Engine::FileDrop::OnFileDropped().Remove(dropToken);
    if (worker)
        worker->Stop(); // it finishes on its own thread, touching only itself
    worker.reset();
    if (popup) {
        popup->onAccept = nullptr;
        popup->onColors = nullptr;
    }
}

void MyPictures::Import(const std::string& file) {
    // Comes before path changes, because Cancel logs the path of the import it stops.
    Cancel();
    lastAdded = nullptr;
    path = file;
    pictureName = NameOf(file);
    LogInfo("[MyPictures] Importing " + file);
    // An open popup already has its closed handler, so a second file only sets it back to the
    // working stage.
    if (!popup->IsOpen())
        popups->Show(ImportPopup::PopupId, {}, [this](bool cancelled, const PopupData& out) {
            OnPopupClosed(cancelled, PopupAction(out));
        });
    popup->ShowWorking(pictureName);
    ImportSettings settings;
    settings.photoColors = FirstPhotoColors;
    Start(settings);
}

// Expects no worker under way, since replacing one here would not stop it. Import cancels first,
// and a colour pick comes from the preview stage, which is reached after Finished has taken the
// worker away.
void MyPictures::Start(const ImportSettings& settings) {
    worker = Worker::Create<ImportWorker>(path, settings);
    worker->StartWorker();
}

// With nothing under way this changes nothing, so it can be called before each import and after
// each close.
void MyPictures::Cancel() {
    if (worker) {
        worker->Stop();
        LogInfo("[MyPictures] Import of " + path + " cancelled");
    }
    worker.reset();
    prepared.reset();
}

void MyPictures::OnUpdate() {
    if (!worker)
        return;
    // Progress goes first, as Finished may move the popup on to another stage.
    popup->SetProgress(worker->Progress());
    if (worker->Stopped())
        Finished();
}

void MyPictures::Finished() {
    // Moving the worker out leaves the member null, so OnUpdate cannot finish the same work twice.
    // The local pointer keeps the worker alive while its outcome is read by reference below.
    std::shared_ptr<ImportWorker> done = std::move(worker);
    if (done->Error()) {
        // A failure inside the compiler: refused like a broken file, the reason logged in full.
        LogError("[MyPictures] Import of " + path + " failed: " + *done->Error());
        popup->ShowRefused(pictureName, "something went wrong while making the level");
        return;
    }
    if (done->Cancelled())
        return;
    PrepareOutcome& outcome = done->Outcome();
    if (!outcome.picture) {
        LogWarning("[MyPictures] Cannot import " + path + ": " + outcome.error);
        popup->ShowRefused(pictureName, outcome.error);
        return;
    }
    prepared = std::move(outcome.picture);
    // A photo without a preview image has nothing to show and is kept at once, as art is.
    if (prepared->entry.mode == "photo" && !prepared->preview.Empty()) {
        popup->ShowPreview(prepared->preview, prepared->entry.photoColors);
        return;
    }
    Keep();
}

// Runs from Finished or from the accept button. Without a prepared picture it does nothing, so a
// repeated press cannot add the level twice.
void MyPictures::Keep() {
    if (!prepared)
        return;
    ImportOutcome kept = PictureImporter::Keep(std::move(*prepared), *store);
    // Moving the content out leaves the optional still holding a value, so it has to be emptied
    // explicitly.
    prepared.reset();
    if (!kept.level) {
        LogError("[MyPictures] Cannot keep " + path + ": " + kept.error);
        popup->ShowRefused(pictureName, kept.error);
        return;
    }
    LogInfo("[MyPictures] Imported " + path + " as " + kept.level->id);
    lastAdded = &game->AddLevel(CategoryName, MakeLevel(*kept.level, *store));
    // The library shows where the picture went, so it is there when the popup closes.
    if (auto* library = GetScene().FindComponent<LibraryScreen>(true))
        library->RevealCategory(CategoryName);
    popup->ShowDone(pictureName);
}

// Reached on every close. Cancel ends work still running and drops an unaccepted photo; after a
// finished import it finds nothing to do. The action alone decides whether the new level opens.
void MyPictures::OnPopupClosed(bool, const std::string& action) {
    Cancel();
    if (action != ImportPopup::OpenAction || !lastAdded)
        return;
    // A picture dropped during play: the level in play ends first (as the back button ends it),
    // so the game screen is shown afresh for the new one.
    ScreenManager* screens = ScreenManager::Exists() ? ScreenManager::Instance() : nullptr;
    if (screens && screens->CurrentScreenId() == GameManager::GameScreenId)
        screens->BackTo(screens->homeScreenId);
    game->StartLevel(*lastAdded);
}

void MyPictures::AskToDelete(LevelData& level) {
    LevelData* target = &level; // the game manager keeps it alive, listed or not
    popups->Show(ConfirmPopupId,
                 {std::string("Delete this picture?"),
                  std::string("The picture and everything coloured in it will be gone from My Pictures."),
                  std::string("Delete")},
                 [this, target](bool cancelled, const PopupData& out) {
                     if (!cancelled && PopupAction(out) == ConfirmPopup::ConfirmAction)
                         Delete(*target);
                 });
}

// Refuses, without a log entry, a level that is not the player's own or is the active one.
bool MyPictures::Delete(LevelData& level) {
    if (!level.IsPlayersOwn() || game->ActiveLevelData() == &level)
        return false;
    const std::string id = level.Id();
    std::string error;
    // The store goes first: if it fails, the level stays in the game and still matches what is on
    // disk.
    if (!store->Remove(id, error)) {
        LogError("[MyPictures] Cannot delete " + id + ": " + error);
        return false;
    }
    // Otherwise the popup's open action could start a level that has just been deleted.
    if (lastAdded == &level)
        lastAdded = nullptr;
    game->RemoveLevel(level);
    LogInfo("[MyPictures] Deleted " + id);
    return true;
}

} // namespace Cobaltine::Tintwork

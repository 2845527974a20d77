/*
 * Runs start-up as a chain of routines, each starting the next: a connectivity probe, the download
 * of a remote ad configuration, a wait, then the scene load. The stage field records how far the
 * chain has come. A failed probe halts it with the error window until Retry restarts it or
 * PlayOffline goes straight to the scene, whereas a failed download is only logged. Loading the
 * scene can destroy this component, so that call comes last on every path.
 */
#include "boot/DataLoader.h"

#include "boot/remoteAds.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/gfx/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace {
// One handler is shared by all loaders. The local static is built on first use, so it can be set
// before any loader exists.
std::function<void()>& QuitHandler() {
    static std::function<void()> handler;
    return handler;
}
void Log(const std::string& m) {
    Cobaltine::LogInfo("[DataLoader] " + m);
}
} // namespace

void DataLoader::SetQuitHandler(std::function<void()> handler) {
    QuitHandler() = std::move(handler);
}

std::string DataLoader::HtmlFromResponse(const Engine::HttpResponse& response) {
    if (!response.completed || response.status < 200 || response.status > 298)
        return {};
    // The buffer keeps its full length, padded with NULs, so a successful answer with an empty
    // body still returns a non-empty string. Probe relies on this, as it reads an empty result as
    // being offline.
    std::string buffer(ProbeLength, '\0');
    buffer.replace(0, std::min(ProbeLength, response.body.size()), response.body, 0, ProbeLength);
    return buffer;
}

std::string DataLoader::GetHtmlFromUri(const std::string& resource, const Engine::HttpOptions& options) {
    Engine::HttpOptions o = options;
    // Replaces the caller's limit, since nothing beyond this many bytes is used.
    o.maxBodyBytes = ProbeLength;
    return HtmlFromResponse(Engine::Http::Get(resource, o));
}

void DataLoader::OnFirstFrame() {
    StartRoutine(Probe());
}

Engine::Routine DataLoader::Probe() {
    stage = Stage::Probing;
    // Without a probe address the check is skipped and the download starts directly.
    if (!probeAddress.empty()) {
        Engine::HttpOptions o = probeOptions;
        o.maxBodyBytes = ProbeLength;
        probeRequest = Engine::HttpRequest::Start(probeAddress, o);
        co_await Engine::WaitUntil([this] { return probeRequest->Done(); });
        const std::string html = HtmlFromResponse(probeRequest->Response());
        // The text was copied out of the response, so the request can be released here.
        probeRequest.reset();
        if (html.empty()) {
            Cobaltine::LogInfo("no internet ");
            checkInternet = false;
            stage = Stage::Offline;
            ShowErrorWindow(true);
            co_return;
        }
    }
    StartRoutine(Load());
}

Engine::Routine DataLoader::Load() {
    stage = Stage::Downloading;
    if (OriginalJsonSite.empty()) {
        Cobaltine::LogInfo(" ads empty");
        checkInternet = false;
        LaunchGame();
        co_return;
    }
    documentRequest = Engine::HttpRequest::Start(OriginalJsonSite, documentOptions);
    co_await Engine::WaitUntil([this] { return documentRequest->Done(); });
    // The flag can be cleared while the download is running; the routine then ends without
    // applying the answer or loading a scene.
    if (!checkInternet)
        co_return;
    // This refers into the request, which is why the request is reset only after ApplyDocument has
    // used the body.
    const Engine::HttpResponse& response = documentRequest->Response();
    if (!response.IsSuccess())
        Log("The remote ad configuration could not be downloaded: " +
            (response.completed ? "HTTP status " + std::to_string(response.status) : response.error));
    // A failed download passes an empty body, which clears the stored text, leaves the ad ids
    // alone and lets start-up go on.
    ApplyDocument(response.IsSuccess() ? response.body : std::string(), response.truncated);
    documentRequest.reset();
    stage = Stage::Waiting;
    co_await Engine::WaitForSeconds(WaitAfterDocumentSeconds);
    // The platform's preference store is flushed here on a phone; the desktop keeps none.
    StartRoutine(LoadSceneNextFrame());
}

void DataLoader::ApplyDocument(const std::string& body, bool truncated) {
    JsonDataString = body;
    if (truncated) {
        Log("The remote ad configuration is larger than " + std::to_string(documentOptions.maxBodyBytes) +
            " bytes and was not read further");
        return;
    }
    // With exceptions turned off, bad input gives a discarded value, which is not an object and so
    // ends in the branch below.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) {
        if (!body.empty())
            Log("The remote ad configuration is not a JSON object");
        return;
    }
    // A key of the wrong type is skipped with a line; the others still apply.
    auto text = [&](const char* key) -> std::optional<std::string> {
        // Tested first because indexing a constant JSON object with an absent key is undefined.
        if (!json.contains(key))
            return std::nullopt;
        if (!json[key].is_string()) {
            Log(std::string("The remote value \"") + key + "\" is not a string and is ignored");
            return std::nullopt;
        }
        return json[key].get<std::string>();
    };
    // Handled before the remoteAds check, so the label is updated even when there is no instance
    // to receive the ids.
    if (auto v = text("version"); v && version)
        version->SetText(*v);
    remoteAds* ids = remoteAds::instance;
    if (!ids)
        return;
    // A key that is absent or not a string leaves the current id in place.
    if (auto v = text("admobId"))
        ids->admobId = *v;
    if (auto v = text("admobbannerId"))
        ids->admobbannerId = *v;
    if (auto v = text("admobInterId"))
        ids->admobInterId = *v;
    if (auto v = text("admobReward"))
        ids->admobReward = *v;
}

Engine::Routine DataLoader::LoadSceneNextFrame() {
    stage = Stage::Loading;
    co_await Engine::WaitForSeconds(0);
    LaunchGame();
}

void DataLoader::LaunchGame() {
    stage = Stage::Done;
    // Outside a frame the load runs at once and destroys this component: nothing of it may be
    // touched after the call, not even the name it was given.
    const std::string scene = SceneToLoad;
    GetScene().LoadScene(scene);
}

void DataLoader::PlayOffline() {
    // Set before the launch because the component may no longer exist afterwards.
    playingOffline = true;
    Log("Playing offline, ads are off for this run");
    LaunchGame(); // last: this component may be gone after it
}

void DataLoader::Retry() {
    // Routines stop before the requests are reset, because their wait conditions dereference those
    // pointers and would otherwise meet a null one.
    StopAllRoutines();
    probeRequest.reset();
    documentRequest.reset();
    ShowErrorWindow(false);
    // A failed probe clears this flag, and Load would give up after its download if it stayed
    // false.
    checkInternet = true;
    StartRoutine(Probe());
}

void DataLoader::QuitGame() {
    // The handler is optional; without one, only the log line is written.
    if (QuitHandler())
        QuitHandler()();
    Cobaltine::LogInfo("Quit Game");
}

void DataLoader::ShowErrorWindow(bool shown) {
    if (Errorwindow)
        Errorwindow->SetActive(shown);
}

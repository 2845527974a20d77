#pragma once
// The boot scene's loader: checks that the device is online, downloads the remote ad
// configuration into the remoteAds holder and then loads the game scene; offline it shows the
// error window, whose controls retry, play offline or quit.
//
// Unlike a probe that blocks the main thread, both requests run on worker threads awaited frame by
// frame, so the window keeps drawing (and answering its close button) while they run; each request
// has connect and total timeouts, so nothing hangs the boot. A remote document that is not a JSON
// object, has values of the wrong type or is larger than maxDocumentBytes gives the ids it could
// read (none for a document that does not parse) and the boot goes on.
//
// Configuration: an empty probeAddress skips the probe (the desktop build has no public page it
// must reach); an empty OriginalJsonSite loads the game scene without remote ids ("ads empty").
// Main thread only.
#include "engine/Scene.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

class DataLoader : public Engine::Component {
public:
    // Length of the probe's answer: the first characters of the page, NUL-padded.
    static constexpr size_t ProbeLength = 80;
    // Seconds between applying the remote values and loading the game scene.
    static constexpr double WaitAfterDocumentSeconds = 5.0;

    // --- configuration (set before creation) ---
    std::string OriginalJsonSite;
    Engine::Text* version = nullptr; // may be absent
    std::string SceneToLoad;
    Engine::GameObject* Errorwindow = nullptr; // hidden until the device is found offline
    std::string probeAddress;
    Engine::HttpOptions probeOptions{2.0, 3.0, ProbeLength};
    Engine::HttpOptions documentOptions{3.0, 6.0, 64 * 1024};

    // --- state ---
    std::string JsonDataString;
    bool checkInternet = true;
    // The player chose to play without a network: ads stay off for this run.
    static bool PlayingOffline() { return playingOffline; }
    static void SetPlayingOffline(bool offline) { playingOffline = offline; }

    // Blocking GET: the first ProbeLength characters of the body for statuses 200 to 298 (never
    // empty then), the empty string for any other status or failure.
    static std::string GetHtmlFromUri(const std::string& resource, const Engine::HttpOptions& options = {});
    static std::string HtmlFromResponse(const Engine::HttpResponse& response);

    // Entry points of the error window's controls.
    void LaunchGame();
    void PlayOffline();
    void Retry();
    void QuitGame();
    // How the app quits (set by the composition root; none in tests).
    static void SetQuitHandler(std::function<void()> handler);

    // The routine's stage, for tests and the boot scene's status text.
    enum class Stage { Probing, Offline, Downloading, Waiting, Loading, Done };
    Stage CurrentStage() const { return stage; }

protected:
    void OnFirstFrame() override;

private:
    Engine::Routine Probe();
    Engine::Routine Load();
    Engine::Routine LoadSceneNextFrame();
    void ApplyDocument(const std::string& body, bool truncated);
    void ShowErrorWindow(bool shown);

    std::shared_ptr<Engine::HttpRequest> probeRequest, documentRequest;
    Stage stage = Stage::Probing;
    static inline bool playingOffline = false;
};

/*
 * Joins the simulated ad network, its overlay, the ad popups and the ads manager in a scene, and
 * adds script steps that drive them. Install fetches the one network from Network, adds the
 * overlay and the manager where absent, and builds the popups when it has both a popup manager and
 * a canvas. Its hooks look up PopupManager when they run, so they keep no pointer to one scene's
 * popups. UseSceneTime has to come before the first Network call, which reads the flag just once.
 */
#include "app/AdsSetup.h"

#include "ads/MobileAdsManager.h"
#include "ads/simulated/SimulatedAdNetwork.h"
#include "ads/simulated/SimulatedAdOverlay.h"
#include "ads/ui/ConsentPopup.h"
#include "ads/ui/NotEnoughCurrencyPopup.h"
#include "ads/ui/RewardAdGrantedPopup.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/sdl/App.h"
#include "engine/sdl/InputDriver.h"
#include "engine/sdl/ScriptRunner.h"
#include "game/CurrencyManager.h"
#include "ui/popups/PopupManager.h"

#include <memory>

namespace Cobaltine::Tintwork {

namespace {
bool sceneTime = false;
}

void AdsSetup::UseSceneTime(bool value) {
    sceneTime = value;
}

SimulatedAdNetwork& AdsSetup::Network() {
    // Lives for the whole run: the handlers and their SDK objects hold no more than weak
    // references to it, and it stops its thread when the process ends.
    static std::unique_ptr<SimulatedAdNetwork> network = [] {
        SimulatedAdConfig config;
        config.sceneTime = sceneTime;
        auto n = std::make_unique<SimulatedAdNetwork>(config);
        // Done inside the static's initializer, so the SDK is made current together with the
        // network, on the first call alone.
        MobileAdsSdk::SetCurrent(n.get());
        return n;
    }();
    return *network;
}

void AdsSetup::Install(Engine::Scene& scene, PopupManager* popups, Engine::GameObject* popupCanvas,
                       CurrencyManager* currencies) {
    // Fetched first, so that the SDK is current before the ads manager is created further down.
    SimulatedAdNetwork& network = Network();
    if (!scene.FindComponent<SimulatedAdOverlay>(true))
        SimulatedAdOverlay::Create(scene, network);
    if (popups && popupCanvas) {
        ConsentPopup::Build(*popupCanvas, popups);
        NotEnoughCurrencyPopup::Build(*popupCanvas, popups);
        RewardAdGrantedPopup::Build(*popupCanvas, popups);
        MobileAdsManager::SetPopupOpener([](const std::string& id) {
            // False tells the caller that no popup manager exists and nothing was opened.
            if (!PopupManager::Exists())
                return false;
            PopupManager::Instance()->Show(id);
            return true;
        });
    }
    if (currencies)
        currencies->SetNotEnoughCurrencyPopupHook(
            [](const std::string& id, const CurrencySettings& settings) {
                if (PopupManager::Exists())
                    PopupManager::Instance()->Show(id, {settings});
            });
    // The check is for an instance anywhere, not in this scene, so a manager that outlived a scene
    // load is kept with its settings.
    if (!MobileAdsManager::HasInstance())
        scene.CreateObject("MobileAdsManager").AddConfigured<MobileAdsManager>([](MobileAdsManager& m) {
            m.showConsentPopup = true;
            m.consentPopupId = ConsentPopup::DefaultId;
        });
}

void AdsSetup::AddScriptSteps(Engine::ScriptRunner& runner) {
    using Runner = Engine::ScriptRunner;
    // Tries once and continues whatever happens, even with no overlay; ads-dismiss is the step
    // that checks the result.
    runner.AddStep("ads-close", "", "ads-close", [](Runner::Context& c, const Runner::Args&) {
        if (auto* overlay = c.app.GetScene().FindComponent<SimulatedAdOverlay>(true))
            overlay->Close();
        return Runner::StepResult::Continue;
    });
    runner.AddStep("ads-dismiss", "", "ads-dismiss", [](Runner::Context& c, const Runner::Args&) {
        auto* overlay = c.app.GetScene().FindComponent<SimulatedAdOverlay>(true);
        // Close is repeated on each frame because an ad may not be closable yet. The limit of 600
        // frames is 10 seconds at 60 frames per second.
        for (int frame = 0; overlay && overlay->FullScreenVisible() && frame < 600; ++frame) {
            overlay->Close();
            if (!c.input.Frames(1))
                return Runner::StepResult::Stopped;
        }
        // Having no overlay counts as dismissed; an ad still showing after the last try fails the
        // step.
        return overlay && overlay->FullScreenVisible() ? Runner::StepResult::Failed
                                                       : Runner::StepResult::Continue;
    });
    // Fails unless the consent popup is already open, so a script has to let it open first.
    runner.AddStep("ads-consent", "i", "ads-consent 0|1", [](Runner::Context&, const Runner::Args& a) {
        if (PopupManager::Exists())
            if (auto* p =
                    dynamic_cast<ConsentPopup*>(PopupManager::Instance()->FindPopup(ConsentPopup::DefaultId)))
                if (p->IsOpen()) {
                    p->Answer(int(a.Number(0)));
                    return Runner::StepResult::Continue;
                }
        return Runner::StepResult::Failed;
    });
}

} // namespace Cobaltine::Tintwork

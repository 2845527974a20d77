#pragma once
// The advertising of the game scene, put together: the ad SDK (on the desktop the simulated
// network of our own, for the whole run), its on-screen house ads, the ads manager with its
// consent popup, the not-enough-currency and reward-granted popups, and the currency manager's
// hook that opens the first. Scene builders call Install once the popup layer and the currencies
// exist; everything that must outlive the scene survives its loads.
#include <string>

namespace Engine {
class GameObject;
class Scene;
class ScriptRunner;
} // namespace Engine

namespace Cobaltine {
class PopupManager;
class SimulatedAdNetwork;
} // namespace Cobaltine

namespace Cobaltine::Tintwork {

class CurrencyManager;

class AdsSetup {
public:
    // The simulated network of the run (created on first use) and the SDK the handlers see.
    static SimulatedAdNetwork& Network();
    // Before the network exists: count its delays in scene time (headless runs with a fixed clock,
    // so a script sees every ad on the same frame each run) instead of real time.
    static void UseSceneTime(bool sceneTime);

    // popupCanvas: where the popups are built (a canvas of the popup layer); popups and
    // currencies may be none (then the matching popups are not built or not hooked).
    static void Install(Engine::Scene& scene, PopupManager* popups, Engine::GameObject* popupCanvas,
                        CurrencyManager* currencies);

    // Script steps: ads-close (closes the full-screen ad when its close button shows),
    // ads-dismiss (runs frames until no full-screen ad is on screen, closing one as soon as it can
    // be closed; at most 10 seconds) and ads-consent N (answers the consent popup: 1 personalized,
    // 0 non-personalized).
    static void AddScriptSteps(Engine::ScriptRunner& runner);
};

} // namespace Cobaltine::Tintwork

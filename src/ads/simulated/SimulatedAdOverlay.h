#pragma once
// The simulated network's ads on screen: house ads of this game, each marked "Ad".
//   - the banner: a strip at the configured position, the height the network reports;
//   - the interstitial: a full-screen card whose close button appears after a short countdown;
//   - the rewarded ad: a mosaic picture that colours itself cell by cell for a few seconds; the
//     close button is there from the start, but only an ad watched to the end reports its reward.
// Closing a full-screen ad tells the network (ReportFullScreenClosed), which reports the reward
// (if earned) and the close on its own thread, as a real SDK does.
//
// The overlay draws on two canvases of its own above every other (sorting order 1000); they and
// the overlay's object are roots that survive scene loads, and go when the overlay goes. Timings use scene
// time, so headless runs are deterministic. Main thread only; the network must outlive the overlay (it
// detaches itself when destroyed).
#include "ads/simulated/SimulatedAdDisplay.h"
#include "engine/Scene.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Text;
class UIImage;
} // namespace Engine

namespace Cobaltine {

class SimulatedAdNetwork;

class SimulatedAdOverlay : public Engine::Component, public SimulatedAdDisplay {
public:
    static constexpr int SortingOrder = 1000;
    // The full-screen card's design size; it is scaled to fit the screen whole.
    static constexpr float DesignWidth = 540, DesignHeight = 960;
    static float FullScreenScale();

    // Creates the overlay object and attaches it to the network as its display.
    static SimulatedAdOverlay& Create(Engine::Scene& scene, SimulatedAdNetwork& network);

    void ShowBanner(uint64_t adId, SdkAdSize size, SdkAdPosition position, float heightPixels) override;
    void HideBanner(uint64_t adId) override;
    void PresentFullScreen(uint64_t adId, FullScreenKind kind) override;

    bool BannerVisible() const;
    bool FullScreenVisible() const;
    bool CloseButtonVisible() const;
    // The rewarded ad has played to its end (the reward is earned when it is closed).
    bool RewardEarned() const { return rewardEarned; }
    // Presses the close button if it is shown (the button's own click does the same).
    void Close();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Build();
    void UpdateCountdown();
    void FitFullScreen();

    SimulatedAdNetwork* network = nullptr;
    Engine::GameObject* bannerRoot = nullptr;
    Engine::RectTransform* bannerRect = nullptr;
    Engine::GameObject* fullScreen = nullptr;
    Engine::Canvas* fullScreenCanvas = nullptr;
    Engine::Text* title = nullptr;
    Engine::Text* subtitle = nullptr;
    Engine::Text* countdown = nullptr;
    Engine::GameObject* closeButton = nullptr;
    Engine::GameObject* progressBar = nullptr;
    Engine::RectTransform* progressFill = nullptr;
    std::vector<Engine::UIImage*> cells;
    std::vector<Engine::GameObject*> canvases;
    uint64_t bannerId = 0, fullScreenId = 0;
    FullScreenKind kind = FullScreenKind::Interstitial;
    double shownAt = 0;
    bool rewardEarned = false;
};

} // namespace Cobaltine

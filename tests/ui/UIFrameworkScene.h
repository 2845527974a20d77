#pragma once
// The scene the screen and popup tests share: the 1000 x 2000 test display, a root canvas at scale 1,
// a ScreenManager over three stretched screens "main" (home), "b" and "c", and a PopupManager on a
// canvas above them. Frames are 1/60 s.
#include "engine/ui/UITestSupport.h"
#include "ui/popups/Popup.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/Screen.h"
#include "ui/screens/ScreenManager.h"

#include <string>
#include <vector>

namespace UITest {

// Records its hooks, so tests see what the manager called.
struct RecordingScreen : Cobaltine::Screen {
    std::vector<std::string>* journal = nullptr;
    int initialized = 0;
    void Initialize() override { ++initialized; }
    void OnShowing() override {
        if (journal)
            journal->push_back("show " + Id());
    }
    void OnHiding() override {
        if (journal)
            journal->push_back("hide " + Id());
    }
};

struct FrameworkScene : UIScene {
    std::vector<std::string> journal;
    std::vector<RecordingScreen*> screens;
    Cobaltine::ScreenManager* manager = nullptr;
    Cobaltine::PopupManager* popups = nullptr;
    int quits = 0;

    // Every screen swipes in both directions over `seconds` (0: no animation).
    explicit FrameworkScene(float seconds = 0.5f,
                            Cobaltine::TransitionInfo::Type type = Cobaltine::TransitionInfo::Type::Swipe) {
        for (const char* id : {"main", "b", "c"}) {
            auto& o = Engine::UIObject::Create(std::string("screen_") + id, Root());
            auto& rt = Rt(o);
            rt.SetAnchors({0, 0}, {1, 1});
            rt.SetSizeDelta({0, 0});
            auto& s = o.AddConfigured<RecordingScreen>([&](RecordingScreen& s) {
                s.id = id;
                s.journal = &journal;
                for (auto* t : {&s.showTransition, &s.hideTransition}) {
                    t->animate = seconds > 0;
                    t->animationType = type;
                    t->animationDuration = seconds;
                    t->animationStyle = Cobaltine::UIAnimation::Style::Linear;
                }
            });
            screens.push_back(&s);
        }
        manager = &scene.CreateObject("screen_manager")
                       .AddConfigured<Cobaltine::ScreenManager>([&](Cobaltine::ScreenManager& m) {
                           m.screens.assign(screens.begin(), screens.end());
                           m.quitApp = [this] { ++quits; };
                       });
        popups = &scene.CreateObject("popup_manager").AddComponent<Cobaltine::PopupManager>();
    }
    // A popup on its own canvas object above the screens: a backdrop and a 400 x 300 panel.
    template <class P = Cobaltine::Popup> P& AddPopup(const std::string& id, bool backCloses = true) {
        auto& o = Engine::UIObject::Create("popup_" + id, Root());
        auto& rt = Rt(o);
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        Cobaltine::Popup::AddDimmedBackdrop(o);
        auto& panel = Box(o, "panel", {400, 300});
        panel.AddComponent<Engine::Graphic>();
        auto& p = o.AddConfigured<P>([&](P& p) {
            p.canAndroidBackClosePopup = backCloses;
            p.animDuration = 0.2f;
            p.animContainer = &Rt(panel);
        });
        popups->AddPopup(id, p);
        return p;
    }
    RecordingScreen& ScreenById(const std::string& id) {
        for (auto* s : screens)
            if (s->Id() == id)
                return *s;
        throw std::runtime_error("no screen " + id);
    }
    void Seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i)
            Frame();
    }
    void BackKey() {
        Frame([] { Engine::Input::PushKeyDown(Engine::KeyCode::Escape); });
        Frame([] { Engine::Input::PushKeyUp(Engine::KeyCode::Escape); });
    }
};

} // namespace UITest

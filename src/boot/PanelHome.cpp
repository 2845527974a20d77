#include "boot/PanelHome.h"

void PanelHome::Play() {
    StartRoutine(LoadAfterAFrame());
}

Engine::Routine PanelHome::LoadAfterAFrame() {
    co_await Engine::WaitForSeconds(0);
    const std::string scene = SceneToLoad; // the load may destroy this component
    GetScene().LoadScene(scene);
}

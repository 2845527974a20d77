#pragma once
// A panel whose play control loads a configured scene, one frame after the press (so the press's
// own frame finishes drawing first).
#include "engine/Scene.h"

#include <string>

class PanelHome : public Engine::Component {
public:
    std::string SceneToLoad; // configured

    void Play();

private:
    Engine::Routine LoadAfterAFrame();
};

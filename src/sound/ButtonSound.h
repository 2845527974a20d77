#pragma once
// Plays a configured sound whenever the button on the same UI object is clicked. Added after the
// button (it looks for the button when it is created); without a sound manager a click plays nothing.
#include "common/Callback.h"
#include "engine/Component.h"

#include <string>

namespace Engine {
class Button;
}

namespace Cobaltine {

class ButtonSound : public Engine::Component {
public:
    ButtonSound() = default;
    explicit ButtonSound(std::string soundId) : soundId(std::move(soundId)) {}

    const std::string& SoundId() const { return soundId; }
    void SetSoundId(std::string id) { soundId = std::move(id); }
    void PlaySound();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::string soundId;              // configured
    Engine::Button* button = nullptr; // observer; may be gone, see OnDestroy
    Callback<>::Token clickToken = 0;
};

} // namespace Cobaltine

#include "sound/ButtonSound.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "sound/SoundManager.h"

namespace Cobaltine {

void ButtonSound::OnCreate() {
    button = Object().GetComponent<Engine::Button>();
    if (button)
        clickToken = button->OnClick().Add([this] { PlaySound(); });
    else
        LogWarning("[ButtonSound] No button on " + Object().Name() + "; its sound never plays");
}

void ButtonSound::OnDestroy() {
    // The button may already be gone when both go with their object; it removed its handlers then.
    if (button && !button->IsDestroyed())
        button->OnClick().Remove(clickToken);
    button = nullptr;
}

void ButtonSound::PlaySound() {
    if (SoundManager::Exists())
        SoundManager::Instance()->Play(soundId);
}

} // namespace Cobaltine

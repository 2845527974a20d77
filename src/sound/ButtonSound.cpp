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
    // The button may have gone before us (destroyed alone, or with our object); only a button
    // still on the object holds our handler, so look it up rather than trusting the pointer.
    for (Engine::Button* live : Object().GetComponents<Engine::Button>())
        if (live == button)
            live->OnClick().Remove(clickToken);
    button = nullptr;
}

void ButtonSound::PlaySound() {
    if (SoundManager::Exists())
        SoundManager::Instance()->Play(soundId);
}

} // namespace Cobaltine

#include "boot/remoteAds.h"

#include "engine/GameObject.h"

remoteAds* remoteAds::instance = nullptr;

void remoteAds::OnCreate() {
    if (instance && instance != this) {
        Object().Destroy();
        return;
    }
    instance = this;
    // Only a root survives a scene load; a holder placed deeper is moved to the top first.
    if (Object().Parent())
        Object().SetParent(nullptr);
    Object().DontDestroyOnLoad();
}

void remoteAds::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

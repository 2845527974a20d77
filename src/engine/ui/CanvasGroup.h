#pragma once
// Group fader: alpha, interactable and blocksRaycasts for an object and everything below it. The
// effective values are the product (alpha) and conjunction (flags) of every enabled group from the
// object up to the root, stopping after a group with ignoreParentGroups.
//   alpha           multiplies the colour alpha of every graphic drawn below.
//   interactable    false: pointer events hitting graphics below are swallowed (not delivered) and
//                   buttons show their disabled look.
//   blocksRaycasts  false: graphics below are invisible to hit testing; the pointer passes through
//                   to whatever lies underneath.
#include "engine/Component.h"

namespace Engine {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha; }
    // Clamped to 0..1.
    void SetAlpha(float v);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups = v; }

    static float InheritedAlpha(const GameObject& object);
    static bool InheritedInteractable(const GameObject& object);
    static bool InheritedBlocksRaycasts(const GameObject& object);

private:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

} // namespace Engine

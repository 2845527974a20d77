/*
 * Combines group settings by walking from an object up through its parents. The three Inherited
 * queries share one walker and differ only in how they fold the values, starting from fully
 * opaque, interactable and hittable when no group is found.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace Engine {

void CanvasGroup::SetAlpha(float v) {
    alpha = std::clamp(v, 0.0f, 1.0f);
}

namespace {
// Calls f for every enabled group from object upward, nearest first, until one ignores its parents.
template <class F> void ForEachGroup(const GameObject& object, F f) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            // A disabled group neither contributes nor stops the walk.
            if (!g->Enabled())
                continue;
            f(*g);
            // Stopping waits until the object's remaining groups have been applied.
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop)
            return;
    }
}
} // namespace

float CanvasGroup::InheritedAlpha(const GameObject& object) {
    float a = 1;
    // Nested alphas of 0.5 and 0.4 give 0.2.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}

bool CanvasGroup::InheritedInteractable(const GameObject& object) {
    bool v = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { v = v && g.Interactable(); });
    return v;
}

bool CanvasGroup::InheritedBlocksRaycasts(const GameObject& object) {
    bool v = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { v = v && g.BlocksRaycasts(); });
    return v;
}

} // namespace Engine

/*
 * Builds GameObjects that carry a RectTransform; CreateCanvas goes through CreateRoot, so the rect
 * is already there when the Canvas is added.
 */
#include "engine/ui/UIObject.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

GameObject& UIObject::Create(std::string name, GameObject& parent) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.AddComponent<RectTransform>();
    return o;
}

GameObject& UIObject::CreateRoot(Scene& scene, std::string name) {
    GameObject& o = scene.CreateObject(std::move(name));
    o.AddComponent<RectTransform>();
    return o;
}

Canvas& UIObject::CreateCanvas(Scene& scene, std::string name) {
    GameObject& o = CreateRoot(scene, std::move(name));
    return o.AddComponent<Canvas>();
}

// Repeated calls for one object give the same rect, because the one added first is found from then
// on.
RectTransform& UIObject::RectOf(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>())
        return *rt;
    return object.AddComponent<RectTransform>();
}

} // namespace Engine

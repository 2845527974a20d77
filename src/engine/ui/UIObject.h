#pragma once
// Creating UI objects: a GameObject with a RectTransform.
#include <string>

namespace Engine {

class Canvas;
class GameObject;
class RectTransform;
class Scene;

struct UIObject {
    // A child of parent at the end of its children, with a RectTransform at default values
    // (centred anchors and pivot, 100 x 100). The parent keeps ownership.
    static GameObject& Create(std::string name, GameObject& parent);
    // A root object of the scene with a RectTransform.
    static GameObject& CreateRoot(Scene& scene, std::string name);
    // A root object with a RectTransform and a Canvas (screen-sized).
    static Canvas& CreateCanvas(Scene& scene, std::string name);
    // The object's rect, added when it has none.
    static RectTransform& RectOf(GameObject& object);
};

} // namespace Engine

#pragma once
// A named object in the scene tree. It owns its components and its children; everything else
// holds plain pointers. Destruction is deferred to the end of the frame, so pointers taken during
// a frame stay valid until then.
#include "engine/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    Scene& GetScene() const { return *scene; }

    // --- hierarchy ---
    GameObject* Parent() const { return parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    size_t ChildCount() const { return children.size(); }
    GameObject* Child(size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
    // Creates a child at the end of the children (index -1) or at index.
    GameObject& CreateChild(std::string childName, int index = -1);
    // Room for n children without reallocating (for objects whose children come and go often).
    void ReserveChildren(size_t n) { children.reserve(n); }
    // Moves this object under newParent (nullptr: becomes a root), at index or at the end.
    void SetParent(GameObject* newParent, int index = -1);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // Child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;
    bool IsAncestorOf(const GameObject& other) const;

    // --- activation ---
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // --- components ---
    template <class T, class... A> T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Constructs T, lets configure set its values, then creates it.
    template <class T> T& AddConfigured(const std::function<void(T&)>& configure) {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        configure(ref);
        Attach(std::move(owned));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        return out;
    }
    // This object first, then its parents.
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent)
            if (auto* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    // This object first, then its descendants depth-first.
    template <class T> T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (auto& ch : children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (auto& ch : children)
            ch->GetComponentsInChildren<T>(out);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // --- life ---
    // Destroys this object and its children at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyRequested; }
    // Roots only: the object survives Scene::LoadScene.
    void DontDestroyOnLoad();
    bool SurvivesLoad() const { return survivesLoad; }

private:
    friend class Scene;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void CreateComponent(Component& c);
    // Delivers the creation and enable notifications down the tree after activation.
    void PropagateActivation();
    void PropagateDeactivation();
    void NotifyDestroy();
    std::unique_ptr<GameObject> DetachFromParent();

    Scene* scene;
    std::string name;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool destroyRequested = false;
    bool survivesLoad = false;
};

} // namespace Engine

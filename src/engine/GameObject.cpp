/*
 * Maintains the tree of owned objects and tells components when their place in it makes them
 * active, inactive or destroyed. Changes to parent or active flag compare the effective state
 * before and after, and walk the subtree only when it differs. Destroy merely marks objects and
 * raises a flag on the scene, while NotifyDestroy delivers the final callbacks.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"

#include <algorithm>

namespace Engine {

GameObject::GameObject(Scene& s, std::string n) : scene(&s), name(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject& GameObject::CreateChild(std::string childName, int index) {
    auto child = std::make_unique<GameObject>(*scene, std::move(childName));
    child->parent = this;
    // Taken before the move; it stays valid when the vector reallocates, because the vector holds
    // pointers and not the objects.
    GameObject& ref = *child;
    if (index < 0 || size_t(index) >= children.size())
        children.push_back(std::move(child));
    else
        children.insert(children.begin() + index, std::move(child));
    return ref;
}

// Hands ownership to the caller but leaves `parent` as it was, so the caller must set it. Null
// means the object was not in its list.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto& list = parent ? parent->children : scene->roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            auto owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, int index) {
    if (newParent == this || (newParent && IsAncestorOf(*newParent)))
        return; // a cycle would orphan the subtree
    // Must be read before the parent changes, since ActiveInHierarchy walks the parent pointers.
    const bool wasActive = ActiveInHierarchy();
    auto owned = DetachFromParent();
    if (!owned)
        return;
    parent = newParent;
    auto& list = parent ? parent->children : scene->roots;
    // The index counts positions after removal, which matters when the object stays under the same
    // parent.
    if (index < 0 || size_t(index) >= list.size())
        list.push_back(std::move(owned));
    else
        list.insert(list.begin() + index, std::move(owned));
    const bool nowActive = ActiveInHierarchy();
    if (!wasActive && nowActive)
        PropagateActivation();
    else if (wasActive && !nowActive)
        PropagateDeactivation();
}

int GameObject::SiblingIndex() const {
    const auto& list = parent ? parent->children : scene->roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return int(i);
    return -1;
}

// The index applies to the list without this object: in A, B, C, moving A to 1 leaves B, C and
// gives B, A, C. The parent stays the same, so no activation notice is needed.
void GameObject::SetSiblingIndex(int index) {
    auto& list = parent ? parent->children : scene->roots;
    int current = SiblingIndex();
    if (current < 0)
        return;
    auto owned = std::move(list[size_t(current)]);
    list.erase(list.begin() + current);
    if (index < 0 || size_t(index) >= list.size())
        list.push_back(std::move(owned));
    else
        list.insert(list.begin() + index, std::move(owned));
}

// Walks one name per pass: "a/b" looks for a among the children, then b among a's children. The
// first match in sibling order wins; inactive objects count, those marked for destruction do not.
// An empty path gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : at->children)
            if (!ch->destroyRequested && ch->name == part) {
                next = ch.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

bool GameObject::IsAncestorOf(const GameObject& other) const {
    for (const GameObject* o = other.parent; o; o = o->parent)
        if (o == this)
            return true;
    return false;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->activeSelf)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf)
        return;
    // Under an inactive parent both states are false, so only the flag changes and nothing is
    // notified.
    const bool wasActive = ActiveInHierarchy();
    activeSelf = active;
    const bool nowActive = ActiveInHierarchy();
    if (!wasActive && nowActive)
        PropagateActivation();
    else if (wasActive && !nowActive)
        PropagateDeactivation();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->object = this;
    Component& ref = *c;
    components.push_back(std::move(c));
    // On an inactive object the component stays uncreated until PropagateActivation reaches it.
    if (ActiveInHierarchy() && !destroyRequested)
        CreateComponent(ref);
}

void GameObject::CreateComponent(Component& c) {
    // Set before OnCreate, so a reactivation from inside it does not create the component again.
    c.created = true;
    c.OnCreate();
    // OnCreate may have deactivated the object or disabled the component.
    if (c.enabled && !c.destroyed && !c.enabledNotified && ActiveInHierarchy()) {
        // Set before the call, so a nested activation does not deliver OnEnable a second time.
        c.enabledNotified = true;
        c.OnEnable();
    }
}

void GameObject::PropagateActivation() {
    // Index loops: a notification may add components or children.
    for (size_t i = 0; i < components.size(); ++i) {
        // Refers to the component itself and not the vector slot, so it survives growth of the
        // vector during a callback.
        Component& c = *components[i];
        // Checked again for each component, because an earlier callback may have deactivated the
        // object.
        if (c.destroyed || !ActiveInHierarchy())
            continue;
        if (!c.created)
            CreateComponent(c);
        else if (c.enabled && !c.enabledNotified) {
            c.enabledNotified = true;
            c.OnEnable();
        }
    }
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->activeSelf && ActiveInHierarchy())
            children[i]->PropagateActivation();
}

void GameObject::PropagateDeactivation() {
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        // Even before OnEnable (deactivated inside OnCreate), routines end with the activation.
        scene->StopRoutines(c);
        if (c.enabledNotified) {
            c.enabledNotified = false;
            c.OnDisable();
        }
    }
    // A child with its own flag off was inactive already, so its subtree has nothing to be told.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->activeSelf)
            children[i]->PropagateDeactivation();
}

void GameObject::Destroy() {
    if (destroyRequested)
        return;
    destroyRequested = true;
    // Marks the whole subtree at once, so Find and IsDestroyed see the descendants as going within
    // the same frame.
    for (auto& ch : children)
        ch->Destroy();
    scene->destroyPending = true;
}

void GameObject::DontDestroyOnLoad() {
    if (parent)
        return; // only roots survive loads; a child goes with its root
    survivesLoad = true;
}

// Parents are told before their children, and OnDisable comes before OnDestroy. Components that
// were never created get neither.
void GameObject::NotifyDestroy() {
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        scene->StopRoutines(c);
        // Set before the callbacks, so GetComponent skips this component and SetEnabled sends no
        // further notices from inside them.
        c.destroyed = true;
        if (c.enabledNotified) {
            c.enabledNotified = false;
            c.OnDisable();
        }
        if (c.created) {
            // Cleared first, so a second pass over the object cannot repeat OnDestroy.
            c.created = false;
            c.OnDestroy();
        }
    }
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->NotifyDestroy();
}

} // namespace Engine

/*
 * Runs a tree of game objects frame by frame, with their components, coroutines, draw hooks,
 * deferred destruction and scene loads. Step fixes the order: first-frame calls, updates,
 * routines, before-draw hooks, draw hooks, end-of-frame routines, then freeing and any pending
 * load. Those two come last because the earlier phases hold raw component pointers. Step, DoLoad
 * and Clear make their own scene current while they call out, so Scene::Current names it inside
 * callbacks. The scene owns the coroutine frames given to AddRoutine and destroys them when they
 * finish or are stopped.
 */
#include "engine/Scene.h"

#include "common/Log.h"

#include <algorithm>

namespace Engine {
namespace {
Scene* currentScene = nullptr;
std::map<std::string, Scene::Builder>& Builders() {
    static std::map<std::string, Scene::Builder> builders;
    return builders;
}
// Scenes alive now, in creation order: Current() must never name a freed scene, whatever order
// scenes are destroyed in.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> live;
    return live;
}
bool IsLive(const Scene* s) {
    const auto& live = LiveScenes();
    return s && std::find(live.begin(), live.end(), s) != live.end();
}
// The coroutines being resumed right now, innermost last (a routine may start another, which runs
// at once inside the outer resume). A running frame cannot be freed: stopping one only marks it,
// and it is freed once it suspends again. This also covers a routine started by AddRoutine that
// is not yet in the scene's list.
struct ResumeFrame {
    const Component* owner;
    Routine::Handle handle;
    bool stopRequested;
};
std::vector<ResumeFrame> resumeStack;
bool IsResuming(Routine::Handle h) {
    for (const auto& f : resumeStack)
        if (f.handle == h)
            return true;
    return false;
}
} // namespace

// A new scene becomes current at once and remembers the one it displaced.
Scene::Scene() : previousCurrent(currentScene) {
    LiveScenes().push_back(this);
    currentScene = this;
}

Scene::~Scene() {
    Clear();
    std::erase(LiveScenes(), this);
    // With A, B and C created in that order and B destroyed first, destroying C finds its previous
    // scene gone and falls back to A, the newest still alive.
    if (currentScene == this) {
        if (IsLive(previousCurrent))
            currentScene = previousCurrent;
        else
            currentScene = LiveScenes().empty() ? nullptr : LiveScenes().back();
    }
}

Scene* Scene::Current() {
    return currentScene;
}

GameObject& Scene::CreateObject(std::string name) {
    roots.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    return *roots.back();
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots) {
        // Roots may share a name, so when the rest of the path is not found under one, the search
        // goes on to the next. For "a/b/c", each root "a" is asked for "b/c".
        if (r->destroyRequested || r->name != first)
            continue;
        if (slash == std::string_view::npos)
            return r.get();
        if (auto* found = r->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

void Scene::CollectActive(GameObject& o, std::vector<Component*>& out) {
    // Returning here skips the whole subtree, so an inactive parent also hides its active
    // children.
    if (!o.activeSelf || o.destroyRequested)
        return;
    for (auto& c : o.components)
        if (c->created && c->enabled && !c->destroyed)
            out.push_back(c.get());
    for (auto& ch : o.children)
        CollectActive(*ch, out);
}

void Scene::Step(double deltaSeconds) {
    Scene* outer = currentScene;
    currentScene = this;
    stepping = true;
    deltaTime = float(deltaSeconds);
    time += deltaSeconds;
    ++frameCount;

    std::vector<Component*> active;
    for (auto& r : roots)
        CollectActive(*r, active);
    // The list is fixed for this step, so components added by a callback wait for the next one.
    // The active test is repeated before each call because an earlier callback may have disabled
    // the component. This loop finishes before the first OnUpdate.
    for (Component* c : active) {
        if (!c->started && c->IsActiveAndEnabled()) {
            c->started = true;
            c->OnFirstFrame();
        }
    }
    for (Component* c : active)
        if (c->started && c->IsActiveAndEnabled())
            c->OnUpdate();

    RunRoutines(false);
    // Hooks run from a copy, so a hook may add or remove hooks without disturbing the loops; the
    // change shows in the next step.
    auto snapshot = hooks;
    for (auto& h : snapshot)
        if (h.beforeDraw && h.hook)
            h.hook();
    for (auto& h : snapshot)
        if (!h.beforeDraw && h.hook)
            h.hook();
    RunRoutines(true);

    FlushDestroyed();
    stepping = false;
    RunPendingLoad();
    currentScene = outer ? outer : this;
}

void Scene::SetPaused(bool p) {
    paused = p;
    std::vector<Component*> active;
    for (auto& r : roots)
        CollectActive(*r, active);
    for (Component* c : active)
        if (c->IsActiveAndEnabled())
            c->OnPause(p);
}

int Scene::AddBeforeDrawHook(Hook hook) {
    hooks.push_back({nextHookId, true, std::move(hook)});
    return nextHookId++;
}
int Scene::AddDrawHook(Hook hook) {
    hooks.push_back({nextHookId, false, std::move(hook)});
    return nextHookId++;
}
void Scene::RemoveHook(int id) {
    std::erase_if(hooks, [id](const HookEntry& h) { return h.id == id; });
}

void Scene::RegisterScene(const std::string& name, Builder builder) {
    Builders()[name] = std::move(builder);
}
bool Scene::HasScene(const std::string& name) {
    return Builders().count(name) > 0;
}

bool Scene::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Cobaltine::LogError("[Scene] No scene named " + name);
        return false;
    }
    // During a step only the name is kept, and a second request in the same step replaces the
    // first. True therefore means the scene exists, not that it is loaded yet.
    if (stepping)
        pendingLoad = name;
    else
        DoLoad(name);
    return true;
}

void Scene::RunPendingLoad() {
    if (pendingLoad.empty())
        return;
    std::string name = std::move(pendingLoad);
    // A moved-from string has unspecified contents, and a leftover name would trigger another load
    // after the next step.
    pendingLoad.clear();
    DoLoad(name);
}

void Scene::DoLoad(const std::string& name) {
    for (auto& r : roots)
        if (!r->survivesLoad)
            r->Destroy();
    // The old objects get their OnDestroy calls before the builder creates new ones.
    FlushDestroyed();
    ++loadsDone;
    sceneName = name;
    Scene* outer = currentScene;
    currentScene = this;
    Builders()[name](*this);
    currentScene = outer ? outer : this;
}

void Scene::DestroyTree(GameObject& o) {
    o.NotifyDestroy();
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; repeat until nothing is pending (bounded against ping-pong).
    for (int pass = 0; pass < 16 && destroyPending; ++pass) {
        // Cleared before the callbacks run, so a destroy requested by one of them can ask for
        // another pass.
        destroyPending = false;
        std::vector<GameObject*> doomed;
        std::vector<GameObject*> stack;
        for (auto& r : roots)
            stack.push_back(r.get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (o->destroyRequested) {
                doomed.push_back(o); // its subtree goes with it
                continue;
            }
            // Walks by index because a callback may add components and move the vector's storage;
            // c refers to the component itself, not to its slot.
            for (size_t i = 0; i < o->components.size(); ++i) {
                Component& c = *o->components[i];
                if (c.destroyed && c.created) {
                    StopRoutines(c);
                    if (c.enabledNotified) {
                        c.enabledNotified = false;
                        c.OnDisable();
                    }
                    // Cleared before the call, so a later pass does not send OnDestroy to this
                    // component again.
                    c.created = false;
                    c.OnDestroy();
                }
            }
            // A component destroyed by a callback after the loop passed it still has created set,
            // so it stays for the next pass and gets its notifications first.
            std::erase_if(o->components, [](auto& c) { return c->destroyed && !c->created; });
            for (auto& ch : o->children)
                stack.push_back(ch.get());
        }
        // All doomed objects are notified before the first is freed, so their callbacks can still
        // reach one another.
        for (GameObject* o : doomed)
            o->NotifyDestroy();
        for (GameObject* o : doomed)
            o->DetachFromParent(); // the returned owner frees the subtree here
    }
}

void Scene::Clear() {
    Scene* outer = currentScene;
    currentScene = this;
    // Marking every root first makes Find skip them during the callbacks below.
    for (auto& r : roots)
        r->destroyRequested = true;
    // The size is read again each time, so roots created by a callback are notified too.
    for (size_t i = 0; i < roots.size(); ++i)
        roots[i]->NotifyDestroy();
    // Coroutine frames go before the objects, since their locals may refer to components while
    // being destroyed.
    for (auto& r : routines)
        if (r.handle)
            r.handle.destroy();
    routines.clear();
    roots.clear();
    hooks.clear();
    currentScene = outer == this ? this : outer;
}

void Scene::AddRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return;
    RunningRoutine r{&owner, h, time, frameCount};
    // The body runs here up to its first wait. One that ends without waiting is already freed and
    // never enters the list.
    if (!Resume(r))
        return;
    routines.push_back(r);
}

bool Scene::Resume(RunningRoutine& r) {
    resumeStack.push_back({r.owner, r.handle, false});
    r.handle.resume();
    // Nested resumes push and pop in pairs, so the last entry is this routine's again. It is
    // looked up afresh because the pushes may have moved the vector.
    const bool stop = resumeStack.back().stopRequested;
    resumeStack.pop_back();
    if (stop || r.handle.done()) {
        r.handle.destroy();
        r.handle = {};
        return false;
    }
    // Waits count from the moment of suspension, not from when the routine was first started.
    r.startTime = time;
    r.startFrame = frameCount;
    return true;
}

bool Scene::WaitOver(const RunningRoutine& r, bool endOfFrame) const {
    const RoutineWait& w = r.handle.promise().wait;
    switch (w.kind) {
    case RoutineWait::Kind::Seconds:
        // The small margin absorbs rounding: ten steps of 0.1 add up to just under 1.0, yet a wait
        // of 1 second still ends on the tenth.
        return !endOfFrame && time + 1e-9 >= r.startTime + w.seconds;
    case RoutineWait::Kind::NextFrame:
        return !endOfFrame && frameCount > r.startFrame;
    case RoutineWait::Kind::EndOfFrame:
        return endOfFrame;
    case RoutineWait::Kind::Until:
        // An empty predicate counts as met, since calling an empty std::function would throw.
        return !endOfFrame && (!w.predicate || w.predicate());
    case RoutineWait::Kind::None:
        return !endOfFrame;
    }
    return false;
}

void Scene::RunRoutines(bool endOfFrame) {
    const size_t count = routines.size(); // routines started now wait for their next chance
    for (size_t i = 0; i < count && i < routines.size(); ++i) {
        if (!routines[i].handle || !WaitOver(routines[i], endOfFrame))
            continue;
        RunningRoutine r = routines[i];
        bool alive = Resume(r);
        // The vector may have grown during the resume; write back by index.
        routines[i] = alive ? r : RunningRoutine{nullptr, {}, 0, 0};
    }
    std::erase_if(routines, [](const RunningRoutine& r) { return !r.handle; });
}

void Scene::StopRoutines(const Component& owner) {
    for (auto& f : resumeStack)
        if (f.owner == &owner)
            f.stopRequested = true; // freed by Resume once it suspends
    for (auto& r : routines) {
        if (r.owner != &owner || !r.handle || IsResuming(r.handle))
            continue;
        r.handle.destroy();
        // The entry is blanked, not erased, because RunRoutines may be walking this vector by
        // index; it erases blank entries after its loop.
        r.handle = {};
    }
}

size_t Scene::RoutineCount(const Component& owner) const {
    size_t n = 0;
    // Blanked entries do not count, nor does a routine still in its first resume, which is not in
    // the list yet.
    for (auto& r : routines)
        n += r.owner == &owner && r.handle;
    return n;
}

} // namespace Engine

#pragma once
// The live scene: root objects, the frame step, routines, and scene loading by name.
//
// One frame step (Step):
//   1. time advances by the clock's delta;
//   2. OnFirstFrame for every component created before this step and not yet started;
//   3. OnUpdate for every active, enabled component, in tree order (a snapshot taken at the start
//      of the step: components added during the step start next frame);
//   4. routines whose wait is over resume (seconds, next frame, wait-until);
//   5. the before-draw hooks run (mesh rebuild requests), then the draw hooks;
//   6. routines waiting for the end of the frame resume;
//   7. destroyed objects and components are removed (OnDestroy), then a requested scene load runs.
// Scene::Current() is the scene that is stepping or was created last; game code uses it the way a
// single-scene engine would.
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene {
public:
    using Builder = std::function<void(Scene&)>;
    using Hook = std::function<void()>;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();

    // --- objects ---
    GameObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    // Root by name, or a path from a root ("canvas/popup/title").
    GameObject* Find(std::string_view path) const;
    template <class T> T* FindComponent(bool includeInactive = false) const {
        for (auto& r : roots)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (auto& r : roots)
            r->GetComponentsInChildren<T>(out);
        return out;
    }

    // --- frame loop ---
    void Step(double deltaSeconds);
    void Step(Clock& clock) { Step(clock.NextDelta()); }
    // Steps n frames with the given clock.
    void StepFrames(Clock& clock, int n) {
        for (int i = 0; i < n; ++i)
            Step(clock);
    }
    double Time() const { return time; }
    float DeltaTime() const { return deltaTime; }
    long long FrameCount() const { return frameCount; }
    // Scene loads run so far (LoadScene, at once or at the end of a step).
    long long LoadsDone() const { return loadsDone; }
    // Broadcasts OnPause to every created component.
    void SetPaused(bool paused);
    bool Paused() const { return paused; }

    // Hooks run every frame after the routines: before-draw first (mesh rebuilds), then draw.
    int AddBeforeDrawHook(Hook hook);
    int AddDrawHook(Hook hook);
    void RemoveHook(int id);

    // --- scenes by name ---
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    // At the end of the current frame (or at once when not stepping): destroys every root that does
    // not survive loads, then builds the named scene. Returns false for an unknown name.
    bool LoadScene(const std::string& name);
    const std::string& SceneName() const { return sceneName; }

    // Ends everything: OnDestroy for all created components, then frees the objects.
    void Clear();

    // Routine plumbing (used by Component).
    void AddRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    size_t RoutineCount(const Component& owner) const;

private:
    friend class GameObject;
    friend class Component;
    struct RunningRoutine {
        Component* owner;
        Routine::Handle handle;
        double startTime;
        long long startFrame;
    };
    void CollectActive(GameObject& o, std::vector<Component*>& out);
    // Resumes one routine; false when it finished.
    bool Resume(RunningRoutine& r);
    bool WaitOver(const RunningRoutine& r, bool endOfFrame) const;
    void RunRoutines(bool endOfFrame);
    void FlushDestroyed();
    void DestroyTree(GameObject& o);
    void RunPendingLoad();
    void DoLoad(const std::string& name);

    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<RunningRoutine> routines;
    struct HookEntry {
        int id;
        bool beforeDraw;
        Hook hook;
    };
    std::vector<HookEntry> hooks;
    int nextHookId = 1;
    double time = 0;
    float deltaTime = 0;
    long long frameCount = 0;
    long long loadsDone = 0;
    bool stepping = false;
    bool paused = false;
    bool destroyPending = false;
    std::string pendingLoad;
    std::string sceneName;
    Scene* previousCurrent = nullptr;
};

} // namespace Engine

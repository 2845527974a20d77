#pragma once
// The main-thread queue: any thread posts (callback, argument) pairs; the instance runs them on the
// main thread, in the order they were posted, every frame.
//
// The argument is a std::any (empty for "no argument"): a callback takes a const std::any& and
// std::any_cast's it to what its producer stored. Values are copied into the queue, so a producer
// never hands over a pointer into its own thread's state.
//
// Locking: one lock guards the queue. Producers hold it only to append; the drain holds it only to
// take the next pair and runs the callback with the lock released, so a producer thread never
// waits for main-thread work (a callback that waits on an SDK thread which is posting cannot
// deadlock). A callback that posts from the main thread extends the same drain; pairs other
// threads post while a drain runs wait for the next frame (a busy producer cannot hold the frame).
// A callback that throws is logged and the drain goes on.
//
// Pairs posted while no instance exists wait in the queue until CreateInstance() has made one:
// nothing posted is lost.
#include "engine/Scene.h"

#include <any>
#include <functional>

namespace Cobaltine {

class InvokeOnMainThread : public Engine::Component {
public:
    using ActionCallback = std::function<void(const std::any&)>;

    // Main thread. Makes the instance when there is none: a root object named "InvokeOnMainThread"
    // in the current scene that survives scene loads. Null (with an error) when there is no scene.
    static InvokeOnMainThread* CreateInstance();
    static InvokeOnMainThread* Instance();
    // Any thread: posts to the queue.
    static void Action(ActionCallback callback, std::any arg);
    void QueueAction(ActionCallback callback, std::any arg);
    // Pairs waiting to run (any thread).
    static size_t PendingCount();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Drain();
};

} // namespace Cobaltine

#include "common/components/InvokeOnMainThread.h"

#include "common/Log.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace Cobaltine {
namespace {
struct Pending {
    InvokeOnMainThread::ActionCallback callback;
    std::any arg;
    uint64_t sequence = 0;
    bool postedByDrainer = false; // posted by a callback of the drain that was running then
};
// The queue is the class's, not the instance's, so posts before an instance exists are kept.
std::mutex& QueueLock() {
    static std::mutex m;
    return m;
}
std::deque<Pending>& Queue() {
    static std::deque<Pending> q;
    return q;
}
// Under QueueLock: the next sequence number, and the thread that is draining (none when idle).
uint64_t nextSequence = 0;
std::thread::id drainingThread;
InvokeOnMainThread* instance = nullptr; // main thread only
} // namespace

InvokeOnMainThread* InvokeOnMainThread::CreateInstance() {
    if (instance)
        return instance;
    Engine::Scene* scene = Engine::Scene::Current();
    if (!scene) {
        LogError("[InvokeOnMainThread] No scene to create the instance in");
        return nullptr;
    }
    Engine::GameObject& object = scene->CreateObject("InvokeOnMainThread");
    object.DontDestroyOnLoad();
    auto& created = object.AddComponent<InvokeOnMainThread>();
    return instance == &created ? instance : nullptr;
}

InvokeOnMainThread* InvokeOnMainThread::Instance() {
    return instance;
}

void InvokeOnMainThread::Action(ActionCallback callback, std::any arg) {
    std::lock_guard lock(QueueLock());
    const bool byDrainer = drainingThread == std::this_thread::get_id();
    Queue().push_back({std::move(callback), std::move(arg), nextSequence++, byDrainer});
}

void InvokeOnMainThread::QueueAction(ActionCallback callback, std::any arg) {
    Action(std::move(callback), std::move(arg));
}

size_t InvokeOnMainThread::PendingCount() {
    std::lock_guard lock(QueueLock());
    return Queue().size();
}

void InvokeOnMainThread::OnCreate() {
    if (!instance)
        instance = this;
}

void InvokeOnMainThread::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void InvokeOnMainThread::OnUpdate() {
    if (instance == this)
        Drain();
}

void InvokeOnMainThread::Drain() {
    // Runs what was posted before the drain began, and what its own callbacks post; pairs that
    // other threads post meanwhile wait for the next frame, so a busy producer cannot hold the
    // frame. Order is kept: the drain stops at the first pair it leaves.
    uint64_t limit;
    {
        std::lock_guard lock(QueueLock());
        limit = nextSequence;
        drainingThread = std::this_thread::get_id();
    }
    for (;;) {
        Pending next;
        {
            std::lock_guard lock(QueueLock());
            if (Queue().empty() || (Queue().front().sequence >= limit && !Queue().front().postedByDrainer)) {
                drainingThread = std::thread::id();
                return;
            }
            next = std::move(Queue().front());
            Queue().pop_front();
        }
        if (!next.callback)
            continue;
        try {
            next.callback(next.arg);
        } catch (const std::exception& e) {
            LogError(std::string("[InvokeOnMainThread] A queued action failed: ") + e.what());
        } catch (...) {
            LogError("[InvokeOnMainThread] A queued action failed");
        }
    }
}

} // namespace Cobaltine

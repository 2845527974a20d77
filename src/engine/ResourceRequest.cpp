/*
 * Reads a file on a detached thread and hands the bytes to the main thread through a shared state
 * block. LoadIn resolves the path, counts the read as pending and starts the thread, which stores
 * its result and then lowers the count. On the main thread Done gates access: Bytes moves the
 * result out of the shared state once, and Text, TakeBytes and Release work on what it moved. The
 * pending count has its own mutex, so waiting does not depend on a request still existing.
 */
#include "engine/ResourceRequest.h"

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/WholeFile.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Engine {
namespace {
std::mutex pendingMutex;
std::condition_variable pendingChanged;
int pendingReads = 0;
} // namespace

// Shared by the request (main thread) and its reading thread; fields under mutex.
struct ResourceRequest::State {
    std::mutex mutex;
    bool finished = false;
    std::optional<std::vector<uint8_t>> bytes;
};

ResourceRequest::ResourceRequest(std::string path)
    : resourcePath(std::move(path)), state(std::make_shared<State>()) {}
ResourceRequest::~ResourceRequest() = default;

std::shared_ptr<ResourceRequest> ResourceRequest::Load(std::string resourcePath) {
    return LoadIn(Resources::Root(), std::move(resourcePath));
}

std::shared_ptr<ResourceRequest> ResourceRequest::LoadIn(const std::string& folder,
                                                         std::string resourcePath) {
    std::shared_ptr<ResourceRequest> request(new ResourceRequest(std::move(resourcePath)));
    if (Scene* scene = Scene::Current())
        request->requestFrame = scene->FrameCount();
    std::optional<std::string> file = Resources::PathIn(folder, request->resourcePath);
    if (!file) {
        // A refused path reads as missing, still on a later frame like every other result.
        std::lock_guard lock(request->state->mutex);
        request->state->finished = true;
        return request;
    }
    {
        // Raised before the thread starts, so WaitForPending cannot see 0 between the request and
        // its read.
        std::lock_guard lock(pendingMutex);
        ++pendingReads;
    }
    std::thread([state = request->state, path = *file]() mutable {
        auto bytes = ReadWholeFile<std::vector<uint8_t>>(path);
        {
            std::lock_guard lock(state->mutex);
            state->bytes = std::move(bytes);
            state->finished = true;
        }
        state.reset();
        // The count falls last, after the result is stored and the state released, so a waiter
        // that sees 0 finds the results in place.
        std::lock_guard lock(pendingMutex);
        --pendingReads;
        pendingChanged.notify_all();
    }).detach();
    return request;
}

bool ResourceRequest::Done() const {
    if (!taken) {
        std::lock_guard lock(state->mutex);
        if (!state->finished)
            return false;
    }
    // A request made in frame 7 is done in frame 8 at the earliest, even if its read ended at
    // once.
    if (requestFrame >= 0)
        if (Scene* scene = Scene::Current())
            return scene->FrameCount() > requestFrame;
    return true;
}

const std::optional<std::vector<uint8_t>>& ResourceRequest::Bytes() const {
    static const std::optional<std::vector<uint8_t>> none;
    if (!Done())
        return none;
    if (!taken) {
        std::lock_guard lock(state->mutex);
        result = std::move(state->bytes);
        state->bytes.reset();
        taken = true;
    }
    return result;
}

std::optional<std::string> ResourceRequest::Text() const {
    const auto& bytes = Bytes();
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> ResourceRequest::TakeBytes() {
    if (!Done())
        return std::nullopt;
    Bytes();
    std::optional<std::vector<uint8_t>> out = std::move(result);
    // A moved-from optional still has a value; without the reset, Bytes would give an empty vector
    // instead of none.
    result.reset();
    return out;
}

void ResourceRequest::Release() {
    if (!Done())
        return;
    Bytes(); // moves the result out of the shared state, so resetting it here frees it
    result.reset();
}

bool ResourceRequest::WaitForPending(double timeoutSeconds) {
    std::unique_lock lock(pendingMutex);
    return pendingChanged.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                   [] { return pendingReads == 0; });
}

int ResourceRequest::PendingCount() {
    std::lock_guard lock(pendingMutex);
    return pendingReads;
}

} // namespace Engine

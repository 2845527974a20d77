#pragma once
// An asynchronous load of a packaged resource (see Resources for paths and the refusal of unsafe
// ones). The file is read on a background thread; Done() turns true once the read has finished and
// a frame has begun since the request was made, so a caller polling from the frame loop always sees
// the result on a later frame, never in the frame that asked. Without a scene (tools), Done() is
// true as soon as the read has finished.
//
// Threads: create, poll and read results on the main thread only. The reading thread owns a
// reference to the shared state, so dropping a request before it is done is safe; the read then
// finishes unseen. WaitForPending lets tests and shutdown wait for reads still running.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class ResourceRequest {
public:
    // Starts the load. The path is resolved against the resource root now, on the calling thread.
    static std::shared_ptr<ResourceRequest> Load(std::string resourcePath);
    // The same for a file under another folder (Resources::PathIn), read the same way.
    static std::shared_ptr<ResourceRequest> LoadIn(const std::string& folder, std::string relativePath);

    ResourceRequest(const ResourceRequest&) = delete;
    ResourceRequest& operator=(const ResourceRequest&) = delete;
    ~ResourceRequest();

    const std::string& ResourcePath() const { return resourcePath; }
    bool Done() const;
    // Once Done(): the resource's bytes, or none when it is missing, unreadable or the path was
    // refused. None before Done() and after Release().
    const std::optional<std::vector<uint8_t>>& Bytes() const;
    // Once Done(): the bytes as text (no decoding), or none.
    std::optional<std::string> Text() const;
    // Once Done(): moves the bytes out (none when missing); the request holds none afterwards.
    std::optional<std::vector<uint8_t>> TakeBytes();
    // Frees the loaded bytes; the request stays done.
    void Release();

    // Blocks until every read started by Load has finished or the timeout passes; true when none runs.
    static bool WaitForPending(double timeoutSeconds);
    static int PendingCount();

private:
    struct State;
    explicit ResourceRequest(std::string resourcePath);

    std::string resourcePath;
    std::shared_ptr<State> state;
    long long requestFrame = -1; // the scene's frame count at the request; -1 without a scene
    mutable std::optional<std::vector<uint8_t>> result;
    mutable bool taken = false; // result moved out of the shared state (main thread only)
};

} // namespace Engine

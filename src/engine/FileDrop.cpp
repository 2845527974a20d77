/*
 * Passes a dropped path straight to listeners, or queues it for TakePending when there are none. A
 * path takes one route or the other, so a listener added later must ask for the queued ones.
 */
#include "engine/FileDrop.h"

#include "common/Log.h"

namespace Engine {
namespace {
std::vector<std::string>& Pending() {
    static std::vector<std::string> paths;
    return paths;
}
int drops = 0;
} // namespace

Cobaltine::Callback<const std::string&>& FileDrop::OnFileDropped() {
    static Cobaltine::Callback<const std::string&> callback;
    return callback;
}

void FileDrop::Notify(const std::string& path) {
    ++drops;
    Cobaltine::LogInfo("[FileDrop] " + path);
    if (!OnFileDropped().Empty()) {
        OnFileDropped().Invoke(path);
        return;
    }
    std::vector<std::string>& pending = Pending();
    // With eight paths waiting, a ninth pushes out the oldest.
    if (pending.size() >= MaxPending)
        pending.erase(pending.begin());
    pending.push_back(path);
}

std::vector<std::string> FileDrop::TakePending() {
    std::vector<std::string> out;
    out.swap(Pending());
    return out;
}

int FileDrop::DropCount() {
    return drops;
}

} // namespace Engine

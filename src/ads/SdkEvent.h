#pragma once
// An event raised by an ad SDK on a thread of its own. Handlers are added and removed on any
// thread; Raise runs a snapshot of the handlers taken under the lock, with the lock released.
//
// A handler removed while a Raise runs on another thread may still run once, so a handler must
// not reach into its owner directly: the ad network handlers only post to InvokeOnMainThread with
// a weak reference to themselves, which is safe whenever it runs.
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Cobaltine {

template <class... Args> class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Add(Handler handler) {
        std::lock_guard lock(mutex);
        handlers.emplace_back(++lastToken, std::move(handler));
        return lastToken;
    }
    void Remove(Token token) {
        std::lock_guard lock(mutex);
        std::erase_if(handlers, [&](const auto& h) { return h.first == token; });
    }
    void Clear() {
        std::lock_guard lock(mutex);
        handlers.clear();
    }
    size_t Count() const {
        std::lock_guard lock(mutex);
        return handlers.size();
    }
    void Raise(Args... args) const {
        std::vector<std::pair<Token, Handler>> snapshot;
        {
            std::lock_guard lock(mutex);
            snapshot = handlers;
        }
        for (auto& h : snapshot)
            if (h.second)
                h.second(args...);
    }

private:
    mutable std::mutex mutex;
    std::vector<std::pair<Token, Handler>> handlers;
    Token lastToken = 0;
};

} // namespace Cobaltine

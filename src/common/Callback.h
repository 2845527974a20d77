#pragma once
// Multicast callbacks: handlers are added and removed by the token Add returns; invoking an empty
// list does nothing. Removing a handler (even the running one) during Invoke is safe: removed
// handlers are skipped for the rest of that dispatch, handlers added during it run from the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Cobaltine {

template <class... Args> class Callback {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Add(Handler handler) {
        auto e = std::make_shared<Entry>(Entry{++lastToken, std::move(handler), true});
        entries.push_back(e);
        return e->token;
    }
    bool Remove(Token token) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->alive = false;
                entries.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (auto& e : entries)
            e->alive = false;
        entries.clear();
    }
    bool Empty() const { return entries.empty(); }
    size_t Count() const { return entries.size(); }

    void Invoke(Args... args) const {
        auto snapshot = entries;
        for (auto& e : snapshot)
            if (e->alive && e->handler)
                e->handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        Token token;
        Handler handler;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    Token lastToken = 0;
};

} // namespace Cobaltine

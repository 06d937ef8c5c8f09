#pragma once
// A multicast notification: subscribers are called synchronously, in the order they were added, over a
// snapshot taken when the notification is raised; one removed during a call is not called afterwards.
// Copying a notification copies no subscribers (a copied record starts with nobody listening).
//
// Shaped like the engine's multicast event (Add returns a token, Remove takes it) so the two can be swapped.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brittle {

template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Notification() = default;
    Notification(const Notification&) {}
    Notification& operator=(const Notification&) { return *this; }

    Token Add(Handler handler) {
        const Token token = ++mNextToken;
        mSubscribers.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), true}));
        return token;
    }

    void Remove(Token token) {
        for (auto it = mSubscribers.begin(); it != mSubscribers.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->alive = false;
                mSubscribers.erase(it);
                return;
            }
        }
    }

    void Clear() {
        for (auto& s : mSubscribers) s->alive = false;
        mSubscribers.clear();
    }

    int Count() const { return static_cast<int>(mSubscribers.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = mSubscribers;
        for (const auto& s : snapshot)
            if (s->alive && s->handler) s->handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> mSubscribers;
    Token mNextToken = 0;
};

}  // namespace brittle

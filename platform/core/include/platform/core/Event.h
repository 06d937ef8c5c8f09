#pragma once
// Multicast notifications: OnChange, OnPartBreak, OnComplete...
//
//   engine::Event<Ref<BreakablePart>> OnPartBreak;
//   auto token = level.OnPartBreak.Add([this](Ref<BreakablePart> p) { ... });   // returns a token
//   level.OnPartBreak.Remove(token);
//   OnPartBreak.Invoke(part);
//
// Handlers run synchronously, in the order they were added, over a snapshot of the list taken when the
// invocation starts: a handler added during an invocation is first called by the next one; a handler removed
// during an invocation is not called afterwards, not even by that invocation.
//
// Add(owner, handler) ties the handler to a scene object: once the owner is destroyed the handler is dropped
// without being called, so it may capture the owner's `this`. Handlers added without an owner must not
// capture anything that can die before they are removed.
//
// Copying an Event gives an empty one: a component's copy made by Instantiate does not inherit the
// original's subscribers, and assigning an Event to another leaves the target's subscribers as they were.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

using EventToken = uint64_t;  // 0 is never handed out

namespace detail {
// Tokens are unique across all events, so a token of one event never removes a handler of another.
inline EventToken NextEventToken() {
    static EventToken next = 0;
    return ++next;
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    EventToken Add(Handler handler) { return AddEntry(std::move(handler), ObjectId{}, false); }
    EventToken Add(const Ref<Object>& owner, Handler handler) {
        return AddEntry(std::move(handler), owner.id(), true);
    }

    // Removes one handler; false when the token is unknown (already removed, or of another event).
    bool Remove(EventToken token) {
        for (size_t i = 0; i < mEntries.size(); ++i) {
            if (mEntries[i]->token == token) {
                mEntries[i]->removed = true;
                mEntries.erase(mEntries.begin() + ptrdiff_t(i));
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : mEntries) e->removed = true;
        mEntries.clear();
    }

    // Handlers still subscribed (handlers whose owner died count until the next invocation).
    int Count() const { return int(mEntries.size()); }
    bool IsEmpty() const { return mEntries.empty(); }

    void Invoke(Args... args) {
        if (mEntries.empty()) return;
        std::vector<std::shared_ptr<Entry>> snapshot = mEntries;
        for (const auto& e : snapshot) {
            if (e->removed) continue;
            if (e->owned && !ObjectDB::Find(e->owner)) {
                Remove(e->token);
                continue;
            }
            e->handler(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        EventToken token;
        Handler handler;
        ObjectId owner;
        bool owned;
        bool removed = false;
    };

    EventToken AddEntry(Handler handler, ObjectId owner, bool owned) {
        EventToken token = detail::NextEventToken();
        mEntries.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), owner, owned}));
        return token;
    }

    std::vector<std::shared_ptr<Entry>> mEntries;
};

}  // namespace engine

#pragma once
// The notification Localizing raises after each change of the current language: a small multicast of
// callbacks without arguments, called synchronously in subscription order. Add returns a token for Remove.
// It is invoked over a snapshot, and a handler removed during an invocation is not called after that.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace brittle {

class LanguageEvent {
public:
    using Token = std::uint64_t;

    Token Add(std::function<void()> handler) {
        mHandlers.push_back({++mLastToken, std::move(handler)});
        return mLastToken;
    }
    void Remove(Token token) {
        for (auto it = mHandlers.begin(); it != mHandlers.end(); ++it) {
            if (it->token == token) {
                mHandlers.erase(it);
                return;
            }
        }
    }
    void Invoke() {
        std::vector<Token> snapshot;
        snapshot.reserve(mHandlers.size());
        for (const auto& h : mHandlers) snapshot.push_back(h.token);
        for (Token token : snapshot) {
            // Looked up again each time: an earlier handler may have removed this one.
            for (const auto& h : mHandlers) {
                if (h.token == token) {
                    std::function<void()> call = h.handler;  // the handler may remove itself while running
                    call();
                    break;
                }
            }
        }
    }
    void Clear() { mHandlers.clear(); }
    std::size_t Count() const { return mHandlers.size(); }

private:
    struct Entry {
        Token token;
        std::function<void()> handler;
    };
    std::vector<Entry> mHandlers;
    Token mLastToken = 0;
};

}  // namespace brittle

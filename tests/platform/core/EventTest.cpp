/*
 * Checks what Event promises its subscribers: handlers run in the order they were added, changes
 * made while it fires follow fixed rules, and an owned handler goes when its owner is destroyed.
 * The handlers write into locals captured by reference, so their effect can be read right after
 * Invoke.
 */
#include "tests/platform/core/EngineFixture.h"

using namespace engine;
using namespace testing_engine;

namespace {

class EventTest : public EngineTest {};

TEST_F(EventTest, HandlersRunInOrderOverASnapshot) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the handlers so the first one can capture it by reference; the real token
    // is stored before Invoke, which is when the lambda reads it.
    EventToken second = 0;
    e.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Remove(second);                                     // removed during the invocation: not called
        e.Add([&](int) { calls.push_back("added later"); });  // added during it: only from the next one
    });
    second = e.Add([&](int) { calls.push_back("second"); });
    const EventToken third = e.Add([&](int) { calls.push_back("third"); });
    e.Invoke(1);
    EXPECT_EQ(calls, (Lines{"first 1", "third"}));
    EXPECT_FALSE(e.Remove(second)) << "already gone";
    EXPECT_TRUE(e.Remove(third));
    calls.clear();
    e.Clear();
    e.Invoke(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, OwnedHandlersGoWithTheirOwnerAndCopiesStartEmpty) {
    Event<> e;
    int calls = 0;
    auto owner = GameObject::Create("owner");
    e.Add(Ref<Object>(owner), [&] { ++calls; });
    e.Invoke();
    DestroyImmediate(owner);
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Count(), 0);

    e.Add([&] { ++calls; });
    Event<> copy = e;
    copy.Invoke();
    EXPECT_EQ(calls, 1);
    Event<> other;
    // Assignment leaves the subscribers behind just as copy construction does, although e still
    // holds one handler here.
    other = e;
    EXPECT_TRUE(other.IsEmpty());
    const EventToken token = copy.Add([] {});
    EXPECT_FALSE(e.Remove(token)) << "tokens of one event never remove another's handler";
}

}  // namespace

#pragma once
// Test helpers for the engine core: a fresh Engine per test and a probe component that records the
// callbacks it receives ("label.Callback") into one shared log.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace testing_engine {

inline std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

inline void Record(std::string line) {
    CallLog().push_back(std::move(line));
}

class Probe : public engine::Behaviour<Probe> {
public:
    explicit Probe(std::string label_ = "probe") : label(std::move(label_)) {}
    std::string label;
    // Optional actions run inside the callback, after it was recorded.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDisable,
        onDestroy;
    int updates = 0;

protected:
    void Awake() override { Hit("Awake", onAwake); }
    void OnEnable() override { Hit("OnEnable", onEnable); }
    void Start() override { Hit("Start", onStart); }
    void Update() override {
        ++updates;
        Hit("Update", onUpdate);
    }
    void LateUpdate() override { Hit("LateUpdate", onLateUpdate); }
    void FixedUpdate() override { Hit("FixedUpdate", onFixedUpdate); }
    void OnTriggerEnter(engine::Ref<engine::Component> other) override {
        Record(label + ".OnTriggerEnter(" + (other ? other->gameObject().name : std::string("none")) + ")");
    }
    void OnDisable() override { Hit("OnDisable", onDisable); }
    void OnDestroy() override { Hit("OnDestroy", onDestroy); }

private:
    void Hit(const char* what, const std::function<void(Probe&)>& action) {
        Record(label + "." + what);
        if (action) action(*this);
    }
};

// An object named `name` carrying one probe labelled with the same name.
inline engine::Ref<Probe> MakeProbe(const std::string& name,
                                    const engine::Ref<engine::Transform>& parent = {}) {
    auto go = engine::GameObject::Create(name, parent);
    return go->AddComponent<Probe>(name);
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { CallLog().clear(); }
    ~EngineTest() override { CallLog().clear(); }

    // The log lines recorded since the last call; FixedUpdate lines only when asked for.
    std::vector<std::string> TakeLog(bool withFixedUpdate = false) {
        std::vector<std::string> out;
        for (std::string& line : CallLog()) {
            if (withFixedUpdate || !line.ends_with(".FixedUpdate")) out.push_back(std::move(line));
        }
        CallLog().clear();
        return out;
    }
    void Frame(int count = 1) { engine.RunFrames(count); }

    engine::Engine engine;
};

using Lines = std::vector<std::string>;

}  // namespace testing_engine

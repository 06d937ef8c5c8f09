#pragma once
// A fresh engine with the real physics simulation, and builders for the objects the level is made of:
// kinematic pieces, a static ground, trigger volumes. Frames run at the engine's fixed 1/60 s.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace testing_physics {

// Records every trigger enter it hears as "self<-other" with the frame it came in.
class EnterLog : public engine::Behaviour<EnterLog> {
public:
    struct Enter {
        std::string line;
        int frame;
    };
    static std::vector<Enter>& All() {
        static std::vector<Enter> all;
        return all;
    }
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const Enter& e : All()) out.push_back(e.line);
        return out;
    }

protected:
    void OnTriggerEnter(engine::Ref<engine::Component> other) override {
        All().push_back({gameObject().name + "<-" + other->gameObject().name, engine::Time::frameCount()});
    }
};

// Runs an action in its Update, once, in the frame chosen (or every frame with frame 0).
class OnUpdate : public engine::Behaviour<OnUpdate> {
public:
    int frame = 0;
    std::function<void()> action;

protected:
    void Update() override {
        if (action && (frame == 0 || engine::Time::frameCount() == frame)) action();
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());
        EnterLog::All().clear();
    }
    ~PhysicsTest() override { EnterLog::All().clear(); }

    engine::PhysicsSimulation& simulation() { return *engine::PhysicsSimulation::Current(); }
    void Frame(int count = 1) { engine.RunFrames(count); }

    // A box with a collider of the given edge; `kinematic` / `dynamic` add a Rigidbody, `none` leaves it
    // static.
    enum class Kind { Static, Kinematic, Dynamic };
    engine::Ref<engine::GameObject> Box(const std::string& name, engine::Vector3 position, float edge,
                                        Kind kind, bool trigger = false) {
        auto go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        if (kind != Kind::Static)
            go->AddComponent<engine::Rigidbody>()->SetIsKinematic(kind == Kind::Kinematic);
        auto box = go->AddComponent<engine::BoxCollider>();
        box->size = engine::Vector3(edge);
        box->isTrigger = trigger;
        go->AddComponent<EnterLog>();
        return go;
    }
    engine::Ref<engine::GameObject> Ground() {
        auto go = engine::GameObject::Create("Ground");
        go->transform().SetPosition({0, -0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->size = engine::Vector3(20, 1, 20);
        return go;
    }

    engine::Engine engine;
};

using Lines = std::vector<std::string>;

}  // namespace testing_physics

/*
 * Drives small trees of game objects through engine steps and compares the callbacks they log, in
 * exact order, with what the engine must produce. Handles, activation, deferred and immediate
 * destruction, hierarchy searches, scene loading, tags and layers are covered. Taking the log also
 * empties it, so each comparison covers just the calls since the last one, and several tests take
 * it once after setup to drop the creation lines. Log captures are process-wide and are cleared
 * again by the tests that set them.
 */
#include "tests/platform/core/EngineFixture.h"

using namespace engine;
using namespace testing_engine;

namespace {

// A component that overrides no callback and so adds no lines to the log. The name tells instances
// apart when a search returns several.
class Marker : public Behaviour<Marker> {
public:
    explicit Marker(std::string n = "") : name(std::move(n)) {}
    std::string name;
};

class ObjectModel : public EngineTest {};

TEST_F(ObjectModel, HandlesReadNoneOnceTheObjectIsDestroyedAndNeverFindALaterObject) {
    auto a = GameObject::Create("a");
    Ref<Transform> t = a->transform();
    // Three kinds of handle to one object: the object itself, its built-in transform and an added
    // component. All of them must read none after the object dies, not just the one passed to
    // Destroy.
    Ref<Marker> m = a->AddComponent<Marker>();
    Destroy(a);
    EXPECT_TRUE(a) << "Destroy waits for the end of the step";
    Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(t);
    EXPECT_FALSE(m);
    EXPECT_TRUE(a == nullptr);
    EXPECT_EQ(a.Get(), nullptr);

    std::vector<Ref<GameObject>> later;
    for (int i = 0; i < 8; ++i) later.push_back(GameObject::Create("later"));  // reuse the freed slots
    // A handle must not match by slot alone. If it did, an old handle would come back to life as
    // soon as a new object took the freed place.
    for (const auto& l : later) EXPECT_NE(l, a);
    EXPECT_FALSE(a);
    Destroy(a);  // harmless on none
    Destroy(Ref<Object>());
}

TEST_F(ObjectModel, CallbackOrderFromCreationThroughTheFirstFrames) {
    MakeProbe("a");
    EXPECT_EQ(TakeLog(), (Lines{"a.Awake", "a.OnEnable"}));
    engine.RunFrame(0.02);  // a fixed step is due, but a has not started yet
    EXPECT_EQ(TakeLog(true), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    engine.RunFrame(0.02);
    // In the previous frame the fixed step passed over the component because Start had not run.
    // Now it has, so FixedUpdate comes first.
    EXPECT_EQ(TakeLog(true), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(ObjectModel, CreatedDuringStartStartsInTheSameStepCreatedDuringUpdateInTheNextFrame) {
    auto a = MakeProbe("a");
    a->onStart = [](Probe&) { MakeProbe("fromStart"); };
    a->onUpdate = [](Probe& p) {
        // Without this guard a new probe would be made in every frame and the second expected list
        // would not hold.
        if (p.updates == 1) MakeProbe("fromUpdate");
    };
    TakeLog();
    Frame();
    // Awake and OnEnable run inside the creating call, so they appear right after the line of the
    // creator. fromStart still joins the running start pass and gets its Update, while fromUpdate
    // came too late to start and gets neither Update nor LateUpdate until the next frame.
    EXPECT_EQ(TakeLog(), (Lines{"a.Start", "fromStart.Awake", "fromStart.OnEnable", "fromStart.Start",
                                "a.Update", "fromUpdate.Awake", "fromUpdate.OnEnable", "fromStart.Update",
                                "a.LateUpdate", "fromStart.LateUpdate"}));
    Frame();
    EXPECT_EQ(TakeLog(), (Lines{"fromUpdate.Start", "a.Update", "fromStart.Update", "fromUpdate.Update",
                                "a.LateUpdate", "fromStart.LateUpdate", "fromUpdate.LateUpdate"}));
}

TEST_F(ObjectModel, ActivationAndTheEnabledFlagDriveAwakeEnableAndDisable) {
    auto parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto child = MakeProbe("child", parent->transform());
    auto quiet = GameObject::Create("quiet", parent->transform())->AddComponent<Probe>("quiet");
    // Disabled before its Awake has run, so activation later gives it Awake but no OnEnable.
    quiet->SetEnabled(false);
    EXPECT_TRUE(TakeLog().empty()) << "no Awake while the parent is inactive";
    // The child's own flag is still set; the inactive parent alone makes it inactive in the
    // hierarchy.
    EXPECT_TRUE(child->gameObject().activeSelf());
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_FALSE(child->isActiveAndEnabled());

    parent->SetActive(true);
    EXPECT_EQ(TakeLog(), (Lines{"child.Awake", "child.OnEnable", "quiet.Awake"}))
        << "Awake even when disabled";

    child->SetEnabled(false);
    Frame();
    // The Start that is still owed is not lost: it runs in the first frame after the component is
    // enabled again.
    EXPECT_EQ(TakeLog(), (Lines{"child.OnDisable"})) << "a disabled component neither starts nor updates";

    child->SetEnabled(true);
    Frame();
    EXPECT_EQ(TakeLog(), (Lines{"child.OnEnable", "child.Start", "child.Update", "child.LateUpdate"}));

    parent->SetActive(false);
    Frame();
    EXPECT_EQ(TakeLog(), (Lines{"child.OnDisable"}));
    parent->SetActive(true);
    Frame();
    EXPECT_EQ(TakeLog(), (Lines{"child.OnEnable", "child.Update", "child.LateUpdate"})) << "Start only once";
}

TEST_F(ObjectModel, DestroyTakesChildrenAtTheEndOfTheStepDisablingAllBeforeDestroyingAny) {
    auto root = MakeProbe("root");
    auto child = MakeProbe("child", root->transform());
    auto grand = MakeProbe("grand", child->transform());
    auto other = MakeProbe("other");
    Frame();
    TakeLog();
    root->onUpdate = [](Probe& p) { Destroy(p.gameObject()); };
    Frame();
    // Destroy in root's Update only queues the object, so child and grand still get their Update
    // in this step. The queue is emptied before LateUpdate, which is why only other reaches it.
    EXPECT_EQ(TakeLog(), (Lines{"root.Update", "child.Update", "grand.Update", "other.Update",
                                "root.OnDisable", "child.OnDisable", "grand.OnDisable", "root.OnDestroy",
                                "child.OnDestroy", "grand.OnDestroy", "other.LateUpdate"}));
    EXPECT_FALSE(root);
    EXPECT_FALSE(child);
    EXPECT_FALSE(grand);
    EXPECT_TRUE(other);
}

TEST_F(ObjectModel, WhatDiesDuringAStepIsSkippedForTheRestOfIt) {
    auto a = MakeProbe("a");
    auto b = MakeProbe("b");
    auto c = MakeProbe("c");
    Frame();
    TakeLog();
    // All three probes are due an Update when the step begins. Since a runs first, b and c must be
    // checked again when their turn comes, or a destroyed and a disabled component would be
    // called.
    a->onUpdate = [b, c](Probe&) {
        DestroyImmediate(b->gameObject());
        c->SetEnabled(false);
    };
    Frame();
    EXPECT_EQ(TakeLog(), (Lines{"a.Update", "b.OnDisable", "b.OnDestroy", "c.OnDisable", "a.LateUpdate"}));
}

TEST_F(ObjectModel, DestroyingAComponentLeavesItsObject) {
    auto p = MakeProbe("p");
    // Taken now because p reads none after the flush and could no longer lead to its object.
    auto go = Ref<GameObject>(p->gameObject());
    auto marker = go->AddComponent<Marker>();
    Frame();
    TakeLog();
    Destroy(p);
    Destroy(p);  // once is enough
    Frame();
    EXPECT_EQ(TakeLog(), (Lines{"p.OnDisable", "p.OnDestroy"})) << "flushed before the next Update";
    EXPECT_FALSE(p);
    EXPECT_TRUE(go);
    EXPECT_FALSE(go->GetComponent<Probe>());
    EXPECT_EQ(go->GetComponent<Marker>(), marker);

    std::vector<std::string> errors;
    // Counts only error lines. The lambda refers to a local vector, so the capture is cleared
    // again before the test ends.
    Log::SetCapture([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // An object cannot lose its transform: the request is refused with one error, and the object
    // lives on.
    Destroy(go->transform());
    Log::SetCapture({});
    Frame();
    EXPECT_TRUE(go);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ObjectModel, HierarchyQueriesWalkDepthFirstParentsBeforeChildrenInSiblingOrder) {
    auto root = GameObject::Create("root");
    root->AddComponent<Marker>("root");
    auto a = GameObject::Create("a", root->transform());
    a->AddComponent<Marker>("a");
    auto a1 = GameObject::Create("a1", a->transform());
    a1->AddComponent<Marker>("a1");
    a1->AddComponent<Marker>("a1bis");
    auto b = GameObject::Create("b", root->transform());
    b->AddComponent<Marker>("b");
    auto b1 = GameObject::Create("b1", b->transform());
    b1->AddComponent<Marker>("b1");
    // Turns off b and, through it, b1, so the searches below must skip both unless the inactive
    // ones are asked for.
    b->SetActive(false);
    a->transform().SetAsLastSibling();  // children: b, a

    auto names = [](const std::vector<Ref<Marker>>& ms) {
        std::vector<std::string> out;
        for (const auto& m : ms) out.push_back(m->name);
        return out;
    };
    EXPECT_EQ(names(root->GetComponentsInChildren<Marker>()), (Lines{"root", "a", "a1", "a1bis"}));
    // The whole subtree of b comes before a, since a was moved behind it. The order follows the
    // siblings, not creation.
    EXPECT_EQ(names(root->GetComponentsInChildren<Marker>(true)),
              (Lines{"root", "b", "b1", "a", "a1", "a1bis"}));
    EXPECT_EQ(b->GetComponentInChildren<Marker>(), Ref<Marker>()) << "b itself is inactive";
    EXPECT_EQ(b->GetComponentInChildren<Marker>(true)->name, "b");
    EXPECT_EQ(a1->GetComponents<Marker>().size(), 2u);
    // The search upwards begins at the object itself, so a1 finds its own marker before that of a.
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->name, "a1");
    EXPECT_EQ(b1->GetComponentInParent<Marker>()->name, "root") << "inactive objects are skipped";
    EXPECT_EQ(b1->GetComponentInParent<Marker>(true)->name, "b1");
    EXPECT_EQ(a1->GetComponentInParent<Probe>(), Ref<Probe>());
    EXPECT_TRUE(a1->GetComponent<Transform>());
    // Find takes a path of child names parted by slashes, relative to the transform it is called
    // on.
    EXPECT_EQ(root->transform().Find("a/a1"), Ref<Transform>(a1->transform()));
    EXPECT_FALSE(root->transform().Find("a/zz"));
}

TEST_F(ObjectModel, AComponentMayDestroyItsOwnObjectAtOnceInAwake) {
    // The pattern of a manager that finds a live instance already there.
    auto duplicate = [](Probe& p) { DestroyImmediate(p.gameObject()); };
    auto go = GameObject::Create("second");
    // Adding a component to an active object would run Awake at once, before the hook below could
    // be set. The inactive object holds it back until SetActive.
    go->SetActive(false);
    auto second = go->AddComponent<Probe>("second");
    second->onAwake = duplicate;
    go->SetActive(true);
    EXPECT_FALSE(go);

    SceneManager::Register("S", [duplicate] {
        // The hook is set after AddComponent returns and still runs, so while a scene is being
        // built Awake waits until the build function is done.
        GameObject::Create("a")->AddComponent<Probe>("a")->onAwake = duplicate;
        GameObject::Create("b")->AddComponent<Probe>("b");
    });
    SceneManager::LoadFirstScene("S");
    Frame();
    // A component destroyed in its own Awake gets OnDestroy but neither OnEnable nor OnDisable,
    // and b behind it still wakes as usual.
    EXPECT_EQ(TakeLog(), (Lines{"second.Awake", "second.OnDestroy", "a.Awake", "a.OnDestroy", "b.Awake",
                                "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(ObjectModel, TagsAndLayers) {
    auto go = GameObject::Create("piece");
    EXPECT_EQ(go->tag, "Untagged");
    go->tag = "BreakablePart";
    EXPECT_TRUE(go->CompareTag("BreakablePart"));

    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    // An unknown name adds no bit, so the mask is 1 + 32 = 33.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nope"}), (1u << 0) | (1u << 5));
    const int ground = LayerMask::Register("TestGround");
    EXPECT_GE(ground, 8);
    // Registering a name again gives back its number instead of using up another layer.
    EXPECT_EQ(LayerMask::Register("TestGround"), ground);
    EXPECT_EQ(LayerMask::LayerToName(ground), "TestGround");
    EXPECT_FALSE(LayerMask::Register("Other", 5)) << "UI's layer is taken";

    Log::SetCapture([](LogLevel, std::string_view) {});
    // A refused number leaves the layer as it was, here 0.
    go->SetLayer(32);
    Log::SetCapture({});
    EXPECT_EQ(go->layer(), 0);
    go->SetLayer(ground);
    EXPECT_EQ(go->layer(), ground);
}

TEST_F(ObjectModel, FindObjectsOfTypeSeesLoadedScenesInCreationOrderButNoTemplates) {
    Resources::RegisterTemplate("T", [] {
        auto t = GameObject::Create("template");
        t->AddComponent<Marker>("template");
        return t;
    });
    // Loading builds the template, so a fourth Marker exists that the searches below must leave
    // out, even the one that includes inactive objects and expects 3.
    ASSERT_TRUE(Resources::Load("T"));
    GameObject::Create("one")->AddComponent<Marker>("one");
    auto two = GameObject::Create("two");
    two->AddComponent<Marker>("two");
    GameObject::Create("three")->AddComponent<Marker>("three");
    two->SetActive(false);
    auto found = FindObjectsOfType<Marker>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->name, "one");
    EXPECT_EQ(found[1]->name, "three");
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 3u);
    EXPECT_EQ(FindObjectOfType<Marker>()->name, "one");
}

}  // namespace

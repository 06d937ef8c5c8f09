/*
 * These tests pin down what Instantiate copies, what it redirects and when the copy's callbacks
 * run. Each test builds a small hierarchy, clones it, then checks the clone's fields and parents,
 * or the lines its Probe components wrote to the shared CallLog. TakeLog empties that log, so it
 * is called before a step to drop setup callbacks and after it to read the step's own. Templates
 * registered with Resources go through the same Instantiate call as live objects.
 */
#include <array>

#include "tests/platform/core/EngineFixture.h"

using namespace engine;
using namespace testing_engine;

namespace {

// A component with references of every shape a game component holds.
class Wiring : public Behaviour<Wiring> {
public:
    // The inside fields are pointed at objects within the cloned hierarchy and must end up on
    // their clones; outside must keep its target.
    Ref<GameObject> insideObject;
    Ref<Transform> insideTransform;
    Ref<Wiring> insideComponent;
    Ref<Wiring> self;
    Ref<GameObject> outside;
    // Containers of references need the same treatment element by element, for a vector and for a
    // fixed array alike.
    std::vector<Ref<Transform>> list;
    std::array<Ref<GameObject>, 2> pair;
    // Event and tween belong to the instance: the copy starts with no subscribers and an empty
    // tween handle.
    Event<int> OnChange;
    Tween tween;
    int value = 0;
};

// What the interface layer's RectTransform is: a Transform subclass chosen when the object is created.
class TestRect : public Behaviour<TestRect, Transform> {
public:
    Vector2 size{0, 0};
    int parentChanges = 0;

protected:
    void OnParentChanged() override { ++parentChanges; }
};

// Adds nothing to EngineTest, which supplies a new engine and a cleared log for each test.
class InstantiateTest : public EngineTest {};

TEST_F(InstantiateTest, ATransformSubclassIsCreatedAndCopiedWithItsFields) {
    auto canvas = GameObject::CreateWith<TestRect>("Canvas");
    auto button = GameObject::CreateWith<TestRect>("Button", canvas->transform());
    auto rect = button->GetComponent<TestRect>();
    ASSERT_TRUE(rect);
    // The TestRect is the object's transform itself, so both routes must yield the same reference.
    EXPECT_EQ(Ref<Transform>(rect), Ref<Transform>(button->transform()));
    rect->size = {120, 40};
    auto copy = Instantiate(button, canvas->transform());
    ASSERT_TRUE(copy);
    auto copyRect = copy->GetComponent<TestRect>();
    ASSERT_TRUE(copyRect);
    EXPECT_EQ(copyRect->size, Vector2(120, 40));
    EXPECT_EQ(copy->componentCount(), 1) << "the copy's Transform is the subclass, not a second component";
    // Detaching is the one change counted, so creating the copy under the canvas must have left
    // its counter at 0.
    copyRect->SetParent({});
    EXPECT_EQ(copyRect->parentChanges, 1);
}

TEST_F(InstantiateTest, CopiesTheWholeHierarchyAndRedirectsInsideRefsOnly) {
    auto outside = GameObject::Create("outside");
    auto root = GameObject::Create("root");
    root->tag = "Treasure";
    root->SetLayer(4);
    auto child = GameObject::Create("child", root->transform());
    auto hidden = GameObject::Create("hidden", child->transform());
    // An inactive branch checks that the copy keeps the flag and still carries the components
    // below it.
    hidden->SetActive(false);
    child->transform().SetLocalPosition({1, 2, 3});
    auto w = root->AddComponent<Wiring>();
    auto cw = child->AddComponent<Wiring>();
    hidden->AddComponent<Probe>("hidden");
    w->insideObject = child;
    w->insideTransform = hidden->transform();
    w->insideComponent = cw;
    w->self = w;
    w->outside = outside;
    // Inside and outside targets are mixed here, so redirection has to be decided per element:
    // entries 0 and 2 move to the clones, entry 1 stays.
    w->list = {child->transform(), outside->transform(), root->transform()};
    w->pair = {hidden, outside};
    w->value = 7;
    int calls = 0;
    w->OnChange.Add([&](int) { ++calls; });
    w->tween = Tweens::Value<float>(w, 0.f, 1.f, 1.f, [](const float&) {});
    cw->insideObject = root;  // a child pointing up at the copied root

    auto copy = Instantiate(root);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "root(Clone)");
    EXPECT_EQ(copy->tag, "Treasure");
    EXPECT_EQ(copy->layer(), 4);
    ASSERT_EQ(copy->transform().childCount(), 1);
    auto copyChild = copy->transform().GetChild(0);
    ASSERT_TRUE(copyChild);
    EXPECT_EQ(copyChild->gameObject().name, "child");
    auto copyHidden = copyChild->GetChild(0);
    ASSERT_TRUE(copyHidden);
    EXPECT_FALSE(copyHidden->gameObject().activeSelf());
    EXPECT_TRUE(copyHidden->GetComponent<Probe>()) << "components of inactive objects are copied";
    EXPECT_EQ(copyChild->localPosition(), Vector3(1, 2, 3));

    auto cwCopy = copyChild->GetComponent<Wiring>();
    ASSERT_TRUE(cwCopy);
    auto wc = copy->GetComponent<Wiring>();
    ASSERT_TRUE(wc);
    EXPECT_EQ(wc->value, 7);
    EXPECT_EQ(wc->insideObject, Ref<GameObject>(copyChild->gameObject()));
    EXPECT_EQ(wc->insideTransform, copyHidden);
    EXPECT_EQ(wc->insideComponent, cwCopy);
    EXPECT_EQ(wc->self, wc);
    EXPECT_EQ(wc->outside, outside) << "references out of the copied hierarchy are kept";
    ASSERT_EQ(wc->list.size(), 3u);
    EXPECT_EQ(wc->list[0], copyChild);
    EXPECT_EQ(wc->list[1], Ref<Transform>(outside->transform()));
    EXPECT_EQ(wc->list[2], Ref<Transform>(copy->transform()));
    EXPECT_EQ(wc->pair[0], Ref<GameObject>(copyHidden->gameObject()));
    EXPECT_EQ(wc->pair[1], outside);
    EXPECT_EQ(cwCopy->insideObject, copy);

    EXPECT_TRUE(wc->OnChange.IsEmpty()) << "subscribers stay with the original";
    // Raising the copy's event would bump calls if the original's lambda had come along.
    wc->OnChange.Invoke(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(wc->tween) << "the original's tween is not the copy's";
    EXPECT_TRUE(w->tween);

    // The original is untouched.
    EXPECT_EQ(w->insideObject, child);
    // Guards against redirecting references in the source instead of in the clone.
    EXPECT_EQ(w->self, w);
    EXPECT_EQ(w->list[0], Ref<Transform>(child->transform()));
}

TEST_F(InstantiateTest, AwakeRunsAtOnceAfterTheWholeCopyStartComesInTheNextStartStep) {
    auto root = MakeProbe("root");
    auto child = MakeProbe("child", root->gameObject().transform());
    // Lets the originals run their Start now, so that later Start lines can only come from the
    // copies.
    Frame();
    TakeLog();
    // Set after the source has woken, so only the copy runs it; the action and the label are
    // copied with the probe.
    root->onAwake = [](Probe& p) {
        // Sibling objects of the copy already exist in Awake.
        Record(p.transform().childCount() == 1 ? "child exists" : "child missing");
    };
    auto copy = Instantiate(Ref<GameObject>(root->gameObject()));
    // Parents go first, and an object gets Awake and OnEnable before its child gets Awake.
    EXPECT_EQ(TakeLog(),
              (Lines{"root.Awake", "child exists", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    Frame();
    // Copies share the originals' labels, so Update and LateUpdate lines appear twice, while Start
    // appears once, for the copies alone.
    EXPECT_EQ(TakeLog(), (Lines{"root.Start", "child.Start", "root.Update", "child.Update", "root.Update",
                                "child.Update", "root.LateUpdate", "child.LateUpdate", "root.LateUpdate",
                                "child.LateUpdate"}));
}

TEST_F(InstantiateTest, AnInactiveSourceUnderItsOwnParentBuildsAList) {
    auto list = GameObject::Create("List");
    auto source = MakeProbe("Item", list->transform());
    source->gameObject().SetActive(false);
    // Drops the source's own Awake, OnEnable and OnDisable lines.
    TakeLog();
    for (int i = 0; i < 3; ++i) {
        auto item = Instantiate(Ref<GameObject>(source->gameObject()), list->transform());
        ASSERT_TRUE(item);
        item->name = "Item (" + std::to_string(i) + ")";
        EXPECT_FALSE(item->activeSelf());
        // The clone inherits the inactive state, so its Awake waits for this call.
        item->SetActive(true);
    }
    // Renaming the object leaves the probe's label alone, hence "Item" throughout.
    EXPECT_EQ(TakeLog(), (Lines{"Item.Awake", "Item.OnEnable", "Item.Awake", "Item.OnEnable", "Item.Awake",
                                "Item.OnEnable"}));
    // One source plus three copies; the source holds index 0, so the last copy is at 3.
    ASSERT_EQ(list->transform().childCount(), 4);
    EXPECT_EQ(list->transform().GetChild(3)->gameObject().name, "Item (2)");
}

TEST_F(InstantiateTest, ATemplateInNoSceneGivesALiveCopyAndComponentCopiesReturnTheirCounterpart) {
    Resources::RegisterTemplate("Objects/Box", [] {
        auto root = GameObject::Create("Box");
        root->transform().SetLocalPosition({0, 1, 0});
        auto lid = GameObject::Create("Lid", root->transform());
        lid->AddComponent<Probe>("lid");
        return root;
    });
    auto t = Resources::Load("Objects/Box");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isTemplate());
    // A template keeps its own active flag but never counts as active in a hierarchy, which is why
    // its probe stays silent.
    EXPECT_TRUE(t->activeSelf());
    EXPECT_FALSE(t->activeInHierarchy());
    EXPECT_TRUE(TakeLog().empty()) << "a template never wakes";

    auto copy = Instantiate(t);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform().position(), Vector3(0, 1, 0));
    EXPECT_EQ(TakeLog(), (Lines{"lid.Awake", "lid.OnEnable"}));

    auto lid = copy->GetComponentInChildren<Probe>();
    // Cloning a component clones its whole GameObject and returns the matching component on the
    // clone.
    auto lidCopy = Instantiate(lid);
    ASSERT_TRUE(lidCopy);
    EXPECT_NE(lidCopy, lid);
    EXPECT_EQ(lidCopy->gameObject().name, "Lid(Clone)");

    auto parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({5, 0, 0});
    auto placed = Instantiate(t, Vector3(1, 1, 1), Euler(0, 90, 0), parent->transform());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->transform().parent(), Ref<Transform>(parent->transform()));
    // The position passed in is in world space: x stays 1 under a parent at 5, where a local
    // reading would give 6.
    EXPECT_NEAR(placed->transform().position().x, 1.f, 1e-5f);
    // With true the template's world position is kept, so x stays 0 despite the parent at 5.
    auto kept = Instantiate(t, parent->transform(), true);
    ASSERT_TRUE(kept);
    EXPECT_NEAR(kept->transform().position().x, 0.f, 1e-5f);
    // With false the local position is kept, so x becomes 5 + 0 = 5.
    auto local = Instantiate(t, parent->transform(), false);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->transform().position().x, 5.f, 1e-5f);
}

}  // namespace

#pragma once
// A headless engine for interface tests: the render system on the null renderer (so canvases hook their
// overlays in and batches are built), a 1080 x 1920 screen, the built content root (fonts and art), and
// helpers that build canvases and elements the way a layout builder does.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui::test {

class UiTest : public testing::Test {
protected:
    explicit UiTest(int screenWidth = 1080, int screenHeight = 1920) {
        Screen::Reset();
        Screen::PretendSize(screenWidth, screenHeight);
        mPreviousRoot = Resources::contentRoot();
        Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
        auto system = std::make_unique<SceneRenderSystem>(CreateNullRenderer());
        render = system.get();
        engine.SetRenderer(std::move(system));
        RegisterSpriteLoader();
    }
    ~UiTest() override {
        CanvasDrawing::ResetContexts();
        Screen::Reset();
        Resources::SetContentRoot(mPreviousRoot);
    }

    void Frame() { engine.RunFrame(Engine::kDefaultFrameTime); }

    // A root canvas (overlay) with a scaler for the game's reference resolution, matching the width.
    Ref<Canvas> MakeCanvas(const std::string& name, int sortingOrder = 0, bool scaler = true) {
        auto go = GameObject::CreateWith<RectTransform>(name);
        auto canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        if (scaler) go->AddComponent<CanvasScaler>();
        canvas->UpdateLayout();
        return canvas;
    }

    // An element of a fixed size at a point of its parent: anchors and pivot at `anchor`.
    Ref<RectTransform> MakeRect(const std::string& name, const Ref<Transform>& parent, Vector2 anchor,
                                Vector2 position, Vector2 size) {
        auto go = GameObject::CreateWith<RectTransform>(name, parent);
        Ref<RectTransform> rt = RectTransformOf(*go);
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // An element stretched over its whole parent.
    Ref<RectTransform> MakeStretched(const std::string& name, const Ref<Transform>& parent) {
        auto go = GameObject::CreateWith<RectTransform>(name, parent);
        Ref<RectTransform> rt = RectTransformOf(*go);
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        return rt;
    }
    // A plain image (a white rectangle in its colour) that receives hits.
    Ref<Image> MakeImage(const std::string& name, const Ref<Transform>& parent, Vector2 anchor,
                         Vector2 position, Vector2 size) {
        Ref<RectTransform> rt = MakeRect(name, parent, anchor, position, size);
        return rt->gameObject().AddComponent<Image>();
    }
    Ref<EventSystem> MakeEventSystem() {
        auto go = GameObject::Create("EventSystem");
        auto system = go->AddComponent<EventSystem>();
        system->readInput = false;
        return system;
    }

    Engine engine;
    SceneRenderSystem* render = nullptr;

private:
    std::filesystem::path mPreviousRoot;
};

}  // namespace engine::ui::test

// The interface's cost per frame on a collection-window-sized canvas: three pages of nine cells, each cell a
// sliced frame, an icon and a count label, inside a scrolling content, plus a row of page buttons. The
// canvas's layout pass and its overlay batches (null renderer, texts already laid out), and one pointer ray
// cast over it.

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;

Ref<RectTransform> Element(const std::string& name, const Ref<Transform>& parent, Vector2 size) {
    Ref<RectTransform> rt = RectTransformOf(*GameObject::CreateWith<RectTransform>(name, parent));
    rt->SetSizeDelta(size);
    return rt;
}

// Builds the whole scene in its constructor, so each benchmark only declares one and times its own
// call. The screen size and the drawing contexts are global state, which is why the destructor
// puts them back for the next benchmark. `engine` owns the render system; `render` is a plain
// pointer into it and is valid only as long as `engine` lives.
struct CollectionCanvas {
    Engine engine;
    SceneRenderSystem* render = nullptr;
    Ref<Canvas> canvas;

    CollectionCanvas() {
        Screen::PretendSize(1080, 2340);
        Resources::SetContentRoot(BRITTLE_CONTENT_DIR);
        auto system = std::make_unique<SceneRenderSystem>(CreateNullRenderer());
        // The pointer is taken before the move, since `system` is empty once the engine owns the
        // render system.
        render = system.get();
        engine.SetRenderer(std::move(system));
        RegisterSpriteLoader();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>()->readInput = false;
        auto canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<CanvasScaler>();
        const Ref<Transform> root(canvasGo->transform());
        // Exactly three pages of 1000 x 1200 side by side in one row.
        Ref<RectTransform> content = Element("Content", root, {3 * 1000, 1200});
        auto pages = content->gameObject().AddComponent<GridLayoutGroup>();
        pages->constraint = GridLayoutGroup::Constraint::FixedRowCount;
        pages->constraintCount = 1;
        pages->cellSize = {1000, 1200};
        for (int p = 0; p < 3; ++p) {
            // The 1 x 1 size is only a placeholder: the row's grid gives each page its 1000 x 1200
            // cell.
            Ref<RectTransform> page =
                Element("Page (" + std::to_string(p) + ")", Ref<Transform>(*content), {1, 1});
            auto cells = page->gameObject().AddComponent<GridLayoutGroup>();
            cells->cellSize = {300, 380};
            cells->spacing = {20, 20};
            // Three columns take 3 * 300 + 2 * 20 = 940 of the page's 1000 units, and the nine
            // cells make three rows of 3 * 380 + 2 * 20 = 1180 of its 1200, so everything fits
            // inside the page.
            cells->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
            cells->constraintCount = 3;
            for (int i = 0; i < 9; ++i) {
                // Cells are numbered through all the pages: the last one, p = 2 and i = 8, is
                // number 26.
                Ref<RectTransform> cell = Element("ItemButton (" + std::to_string(p * 9 + i) + ")",
                                                  Ref<Transform>(*page), {300, 380});
                auto frame = cell->gameObject().AddComponent<ui::Image>();
                frame->SetSprite("panel_window");
                frame->type = ImageType::Sliced;
                auto icon = Element("Icon", Ref<Transform>(*cell), {200, 200})
                                ->gameObject()
                                .AddComponent<ui::Image>();
                icon->SetSprite("icon_gem");
                icon->type = ImageType::Filled;
                icon->SetFillAmount(0.4f);
                auto label =
                    Element("Label", Ref<Transform>(*cell), {280, 60})->gameObject().AddComponent<Text>();
                label->SetText(std::to_string(i) + "/5");
                label->alignment = TextAlignment::MiddleCenter;
            }
        }
        Ref<RectTransform> buttons = Element("PageButtons", root, {600, 80});
        buttons->gameObject().AddComponent<HorizontalLayoutGroup>()->spacing = 20;
        for (int p = 0; p < 3; ++p) {
            Element("PageButton (" + std::to_string(p) + ")", Ref<Transform>(*buttons), {80, 80})
                ->gameObject()
                .AddComponent<ui::Image>()
                ->SetSprite("button_round");
        }
        engine.RunFrame(Engine::kDefaultFrameTime);  // first layouts and texture uploads
    }
    // The body of a destructor runs before the members are destroyed, so the drawing contexts are
    // dropped while the renderer they were made for still exists inside `engine`.
    ~CollectionCanvas() {
        CanvasDrawing::ResetContexts();
        Screen::Reset();
    }
};

void BM_CanvasLayoutAndBatches(benchmark::State& state) {
    CollectionCanvas scene;
    UiDrawContext& context = CanvasDrawing::ContextFor(scene.render->renderer());
    std::vector<OverlayBatch> batches;
    size_t vertices = 0;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later iterations needn't grow the batch list
        // again. It also means that after the loop only the last iteration's batches are left.
        batches.clear();
        CanvasDrawing::BuildBatches(*scene.canvas, context, batches);
        benchmark::DoNotOptimize(batches.data());
    }
    // Counted once after timing, from the last build, so the counters describe one frame and not a
    // sum over the iterations.
    for (const OverlayBatch& b : batches) vertices += b.vertices.size();
    state.counters["batches"] = double(batches.size());
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_CanvasLayoutAndBatches)->Unit(benchmark::kMicrosecond);

void BM_PointerRaycast(benchmark::State& state) {
    CollectionCanvas scene;
    size_t hits = 0;
    for (auto _ : state) {
        // The middle of the pretended 1080 x 2340 screen. The point is passed in directly, so no
        // pointer input is needed.
        hits = RaycastAll({540, 1170}).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_PointerRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "content/layouts/LevelScene.h"

#include <functional>

#include "content/layouts/LevelHud.h"
#include "content/layouts/LevelTemplates.h"
#include "content/layouts/Stage.h"
#include "content/layouts/UiLayout.h"
#include "game/level/Hammer.h"
#include "game/level/Level.h"
#include "game/level/LevelCamera.h"
#include "game/level/MissMark.h"
#include "game/level/StuckHint.h"
#include "game/level/Treasure.h"
#include "game/scenes/ScenesManager.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SettingsButton.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace brittle {
namespace {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

// The hammer holder stands at the middle height of the objects, a little right of the vertical axis they
// turn about. At rest it is turned to the right and a little up, so that the hammer waits at the object's
// right, its face towards the object, level with the object's middle in depth and clear of the widest
// outline of any object (a box seen across its corners): beside it, never in front of it. Every strike
// turns it towards the struck point, and the return turns it back.
constexpr Vector3 kHammerHolderPosition{0.06f, 0.45f, 0.0f};
constexpr Vector3 kHammerHolderAngles{17.0f, -95.0f, 0.0f};
// The hammer is drawn a little smaller than its model, so that at rest it covers less of the object.
constexpr float kHammerScale = 0.8f;

// Canvas units, from the top of the safe area. The side panels' row lies right under the indicator: clear
// of the result panels (whose header reaches 950 above the safe area's bottom) and of the find, which
// rises above the object's middle at a win, on every phone shape.
// The title sits between the coins counter (to 380 from the left) and the settings button (from 216 off the
// right), and shrinks to fit there in long languages.
constexpr float kTitleTop = 50;
constexpr float kTitleX = 82;
constexpr Vector2 kTitleSize{460, 140};
constexpr float kIndicatorTop = 300;
constexpr Vector2 kIndicatorSize{900, 200};
constexpr float kSidePanelTop = 510;
constexpr float kSideInset = 24;
constexpr float kSideButton = 110;
constexpr float kSideSpacing = 14;
// The mark of a tap that struck nothing, canvas units across.
constexpr float kMissMarkSize = 84;

// The marks of taps that struck nothing: a layer over the whole screen, under the rest of the interface,
// that catches no pointer; its inactive source is cloned at each miss.
Ref<MissMark> AddMissMarks(const Ref<engine::Transform>& canvas) {
    auto layer = layout::Element("MissMarks", canvas, layout::Fill());
    auto marks = layer->AddComponent<MissMark>();
    auto source = layout::Element("MissMarkSource", engine::Ref<engine::Transform>(layer->transform()),
                                  layout::At({0.5f, 0.5f}, {0, 0}, {kMissMarkSize, kMissMarkSize}));
    layout::AddImage(source, "tap_miss")->raycastTarget = false;
    auto group = source->AddComponent<engine::ui::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    source->SetActive(false);
    marks->source = source;
    return marks;
}

struct SideButton {
    Ref<engine::ui::Button> button;
    Ref<engine::ui::Image> icon;
};

// A round button with an icon, the n-th of a side panel's row; a click calls the level's handler.
SideButton AddSideButton(const Ref<engine::Transform>& panel, int index, const char* name, const char* icon,
                         const Ref<Level>& level, void (Level::*handler)()) {
    const float x = (kSideButton + kSideSpacing) * float(index);
    auto button =
        layout::Element(name, panel, layout::At({0, 1}, {0, 1}, {x, 0}, {kSideButton, kSideButton}));
    layout::AddImage(button, "button_round");
    auto clicks = layout::AddButton(button);
    clicks->onClick.Add(engine::Ref<engine::Object>(level), [level, handler] {
        if (level) (level.Get()->*handler)();
    });
    auto image = layout::Element("Icon", button->transform(), layout::At({0.5f, 0.5f}, {0, 3}, {72, 72}));
    auto iconImage = layout::AddImage(image, icon);
    iconImage->raycastTarget = false;
    return {clicks, iconImage};
}

// A row of `count` side buttons at the left (side 0) or right (side 1) edge of the safe area.
Ref<engine::GameObject> SidePanel(const char* name, const Ref<engine::Transform>& safe, float side,
                                  int count) {
    // One gap fewer than buttons: three give 330 + 28 = 358, four give 440 + 42 = 482. Both rows
    // with their insets take 888 units of the 1080 reference width, so they don't meet there.
    const float width = kSideButton * float(count) + kSideSpacing * float(count - 1);
    // `side` serves as both anchor and pivot, so a positive offset moves the left row inwards and
    // the right row needs a negative one.
    const float x = side == 0 ? kSideInset : -kSideInset;
    return layout::Element(name, safe,
                           layout::At({side, 1}, {side, 1}, {x, -kSidePanelTop}, {width, kSideButton}));
}

void BuildLevelScene() {
    LevelStage stage = BuildLevelStage();

    auto hammerObject = engine::GameObject::Create("Hammer", stage.cameraPivot);
    hammerObject->transform().SetLocalPosition(kHammerHolderPosition);
    hammerObject->transform().SetLocalEulerAngles(kHammerHolderAngles);
    auto hammer = hammerObject->AddComponent<Hammer>();
    auto pivot =
        engine::GameObject::Create("Pivot", engine::Ref<engine::Transform>(hammerObject->transform()));
    pivot->transform().SetLocalPosition(Vector3(0, 0, -hammer->xDistance));
    pivot->transform().SetLocalScale(Vector3(kHammerScale));
    hammer->pivot = engine::Ref<engine::Transform>(pivot->transform());

    auto treasureObject = engine::GameObject::Create("Treasure");
    auto treasure = treasureObject->AddComponent<Treasure>();

    auto levelObject = engine::GameObject::Create("Level");
    auto level = levelObject->AddComponent<Level>();
    levelObject->AddComponent<StuckHint>();
    level->groundCamera = stage.groundCamera;
    level->levelCamera = stage.levelCamera;
    level->levelLight = stage.light;
    level->ground = stage.ground;
    level->sourceHitArea = engine::Resources::Load(kHitAreaPath);
    level->hammer = hammer;
    level->treasure = treasure;
    level->viewTurn = stage.cameraPivot->GetComponent<LevelCamera>();

    auto canvas = layout::ScreenCanvas("LevelCanvas", {}, 0);
    level->missMark = AddMissMarks(engine::Ref<engine::Transform>(canvas->transform()));
    auto safeObject = layout::Element("SafeArea", canvas->transform(), layout::Fill());
    safeObject->AddComponent<SafeArea>();
    const Ref<engine::Transform> safe(safeObject->transform());

    auto title =
        layout::Element("Title", safe, layout::At({0.5f, 1}, {0.5f, 1}, {kTitleX, -kTitleTop}, kTitleSize));
    level->title = layout::AddText(title, 84, engine::FontStyle::Bold, engine::TextAlignment::MiddleCenter,
                                   layout::kWhite);
    level->title->raycastTarget = false;
    level->title->resizeTextForBestFit = true;
    level->title->resizeTextMaxSize = 84;
    level->title->resizeTextMinSize = 44;
    CreateSettingsButton(safe);
    auto indicators = layout::Element("ProgressIndicatorContainer", safe,
                                      layout::At({0.5f, 1}, {0.5f, 1}, {0, -kIndicatorTop}, kIndicatorSize));
    level->progressIndicatorContainer = engine::Ref<engine::Transform>(indicators->transform());

    LevelHud hud = BuildLevelHud(safe);
    level->startDescription = hud.startDescription;
    level->winPanel = hud.winPanel;
    level->losePanel = hud.losePanel;

    auto left = SidePanel("LeftPanel", safe, 0, 3);
    AddSideButton(left->transform(), 0, "HammersButton", "icon_hammer", level, &Level::OnHammersButtonClick);
    AddSideButton(left->transform(), 1, "TreasuresButton", "icon_treasure", level,
                  &Level::OnTreasuresButtonClick);
    AddSideButton(left->transform(), 2, "GemsButton", "icon_gem", level, &Level::OnGemsButtonClick);
    level->leftPanel = left;
    auto right = SidePanel("RightPanel", safe, 1, 4);
    AddSideButton(right->transform(), 0, "NoShadowsButton", "icon_shadows_off", level,
                  &Level::OnNoShadowsButtonClick);
    AddSideButton(right->transform(), 1, "HardShadowsButton", "icon_shadows_on", level,
                  &Level::OnHardShadowsButtonClick);
    AddSideButton(right->transform(), 2, "SoftShadowsButton", "icon_shadows_soft", level,
                  &Level::OnSoftShadowsButtonClick);
    // The ground button's icon says whether the ground shows: it follows every click.
    const SideButton groundButton = AddSideButton(right->transform(), 3, "GroundButton", "icon_ground_on",
                                                  level, &Level::OnGroundButtonClick);
    const Ref<engine::ui::Image> groundIcon = groundButton.icon;
    groundButton.button->onClick.Add(engine::Ref<engine::Object>(groundIcon), [groundIcon, level] {
        if (!groundIcon || !level || !level->ground) return;
        groundIcon->SetSprite(level->groundShown() ? "icon_ground_on" : "icon_ground_off");
    });
    level->rightPanel = right;
}

}  // namespace

engine::Ref<engine::GameObject> CreateSettingsButton(const engine::Ref<engine::Transform>& panel) {
    auto button =
        layout::Element("SettingsButton", panel, layout::At({1, 1}, {1, 1}, {-40, -40}, {176, 176}));
    layout::AddImage(button, "button_round");
    layout::AddButton(button);
    button->AddComponent<SettingsButton>();
    auto icon = layout::Element("Icon", button->transform(), layout::At({0.5f, 0.5f}, {0, 4}, {110, 110}));
    layout::AddImage(icon, "icon_settings")->raycastTarget = false;
    return button;
}

void RegisterLevelScene() {
    RegisterProgressIndicatorTemplates();
    engine::SceneManager::Register(ScenesManager::kLevelScene, BuildLevelScene);
}

}  // namespace brittle

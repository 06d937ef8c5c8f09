#include "game/level/Level.h"

#include <set>
#include <string>

#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "game/audio/VibrationManager.h"
#include "game/core/GameSettings.h"
#include "game/input/TouchManager.h"
#include "game/level/Bomb.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Hammer.h"
#include "game/level/LevelCamera.h"
#include "game/level/MissMark.h"
#include "game/level/ProgressIndicator.h"
#include "game/level/StartDescription.h"
#include "game/level/TapTarget.h"
#include "game/level/Treasure.h"
#include "game/level/TreasureModel.h"
#include "game/level/WinPanel.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/ui/WindowsManager.h"
#include "platform/core/TextFormat.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

namespace brittle {

namespace {

constexpr const char* kObjectsFolder = "Objects/";
constexpr const char* kProgressIndicatorFolder = "Level/ProgressIndicator_";
constexpr float kCountdownSeconds = 3.5f;  // the start counter's 3, 2, 1 and the start word (Time levels)

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

}  // namespace

// ---- lifetime

void Level::Awake() {
    instance = engine::Ref<Level>(this);
    SetActive(winPanel, false);
    SetActive(losePanel, false);
    SetActive(leftPanel, false);
    SetActive(rightPanel, false);
}

void Level::OnDestroy() {
    if (instance.Get() == this) instance = {};
    if (!mObjectTemplate.empty()) engine::Resources::UnloadTemplate(mObjectTemplate);
}

void Level::Start() {
    if (!Profile::currentLevel) return;  // broken content, reported at start-up
    const LevelInfo& info = Profile::currentLevel->info;

    engine::Physics::SetGravity(engine::Vector3(0, -9.81f, 0) * 0.5f);
    if (title) title->SetText(engine::FormatText(Strings::Get("Level_Title").ToString(), LevelNumber()));
    if (groundCamera) groundCamera->backgroundColor = info.backColor;

    // The object stands where its template stands.
    if (engine::Ref<engine::GameObject> source = engine::Resources::Load(kObjectsFolder + info.objectId)) {
        mObjectTemplate = kObjectsFolder + info.objectId;
        engine::Ref<engine::GameObject> object = engine::Instantiate(source);
        object->name = info.objectId;
        breakableObject = object->GetComponent<BreakableObject>();
        if (breakableObject)
            breakableObject->OnPartBreak.Add(
                engine::Ref<engine::Object>(this),
                [this](engine::Ref<BreakablePart> part) { OnBreakablePartBreak(part); });
    }

    switch (info.kind) {
        case LevelKind::Time:
            StartRoutine(StartTimer());
            break;
        case LevelKind::Chain:
            StartRoutine(StartPartsChain());
            break;
        default:
            started = true;
            startTime = engine::Time::timeAsDouble();
            break;
    }

    const std::string kindName(LevelKindName(info.kind));
    if (engine::Ref<engine::GameObject> source =
            engine::Resources::Load(kProgressIndicatorFolder + kindName)) {
        engine::Ref<engine::GameObject> indicator =
            engine::Instantiate(source, progressIndicatorContainer, false);
        indicator->name = "ProgressIndicator_" + kindName;
        progressIndicator = indicator->GetComponent<ProgressIndicator>();
    }

    if (GameSettings::levelsOrderMode() == LevelsOrderMode::Randomized)
        engine::InstalledAnalytics().GameStarted(LevelText());
}

int32_t Level::LevelNumber() const {
    if (GameSettings::levelsOrderMode() == LevelsOrderMode::Randomized)
        return Profile::currentLevelIndex() + 1;
    for (size_t i = 0; i < Profile::levels.size(); ++i)
        if (Profile::levels[i].get() == Profile::currentLevel) return int32_t(i) + 1;
    return 0;
}

std::string Level::LevelText() const {
    return std::to_string(Profile::currentLevelIndex() + 1);
}

engine::Routine Level::StartTimer() {
    co_await engine::WaitSeconds(kCountdownSeconds);
    started = true;
    startTime = engine::Time::timeAsDouble();
    if (startDescription) startDescription->Hide();
    OnStart.Invoke();
}

engine::Routine Level::StartPartsChain() {
    // Taps count from the start; the first chain part is chosen once the object and the indicator run.
    started = true;
    startTime = engine::Time::timeAsDouble();
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitEndOfFrame();
    if (breakableObject) breakableObject->SwitchToNextChainPart();
    mChainChosenFrame = engine::Time::frameCount();
}

// ---- each frame

void Level::Update() {
    if (!Profile::currentLevel) return;
    FollowFinger();
    // A press on the field is aimed at the picture on screen as it went down: the last frame drawn.
    const bool fieldPress = engine::Input::GetMouseButtonDown(0) && !TouchManager::IsPointerOverUIObject();
    if (fieldPress && levelCamera) {
        const engine::Vector2 point(engine::Input::mousePosition());
        if (started)
            HandleTap(point, levelCamera->drawnView());
        else
            Miss(point);  // a Time level's countdown: nothing can be struck yet
    }
    if (!started) return;
    const LevelInfo& info = Profile::currentLevel->info;
    if (!completed && info.kind == LevelKind::Time && engine::Time::timeAsDouble() - startTime > info.time)
        CheckCompletion();
}

// The view stops under a finger on the field and stays still for a moment after it lifts.
void Level::FollowFinger() {
    if (engine::Input::GetMouseButtonDown(0)) mFieldPress = !TouchManager::IsPointerOverUIObject();
    if (!mFieldPress) return;
    if (viewTurn) viewTurn->HoldUntil(engine::Time::timeAsDouble() + kViewHoldSeconds);
    if (!engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0)) mFieldPress = false;
}

TapRules Level::tapRules() const {
    TapRules rules;
    rules.kind = Profile::currentLevel ? Profile::currentLevel->info.kind : LevelKind::Regular;
    rules.completed = completed;
    rules.object = breakableObject;
    if (treasure && treasure->bomb) rules.bomb = engine::Ref<engine::GameObject>(treasure->bomb->gameObject());
    rules.assistRadius = TapAssistRadius();
    return rules;
}

std::optional<TapStrike> Level::ChooseTapAt(const engine::CameraView& view, engine::Vector2 screenPoint) const {
    return ChooseTap(view, screenPoint, tapRules(), kTapDistance);
}

void Level::HandleTap(engine::Vector2 screenPoint, const engine::CameraView& view) {
    const LevelKind kind = Profile::currentLevel->info.kind;
    const std::optional<TapStrike> struck = ChooseTapAt(view, screenPoint);
    if (!struck) return Miss(screenPoint);
    const engine::RaycastHit& kept = struck->hit;

    const engine::Vector3 point = kept.point;
    if (startDescription) startDescription->Hide();
    if (kept.collider->CompareTag("BreakablePart")) {
        if (sourceHitArea) engine::Instantiate(sourceHitArea, point, engine::kIdentityRotation);
        if (hammer) hammer->Hit(point);
        if (breakableObject) SoundManager::PlaySoundFX(breakableObject->hitSound, false);
        VibrationManager::VibratePeek();
    } else if (kept.collider->CompareTag("Bomb")) {
        if (breakableObject) breakableObject->Explode();
        if (treasure && treasure->bomb) treasure->bomb->Explode();
        if (hammer) hammer->Hit(point);
        SoundManager::PlaySoundFX(SoundNames::Explosion, false);
    } else {
        if (treasure && treasure->model) treasure->model->Explode();
        if (hammer) hammer->Hit(point);
        CheckCompletion();
    }

    ++hitsCount;
    OnHit.Invoke();
    if (kind == LevelKind::Bomb) CheckCompletion();
}

// A tap that struck nothing answers softly: a mark where it landed and a quiet sound, no vibration.
void Level::Miss(engine::Vector2 screenPoint) {
    if (missMark) missMark->Show(screenPoint);
    SoundManager::PlaySoundFX(SoundNames::Miss, false);
    OnMiss.Invoke(screenPoint);
}

// ---- completion

void Level::OnBreakablePartBreak(engine::Ref<BreakablePart>) {
    CheckCompletion();
}

void Level::CheckCompletion() {
    if (completed) return;
    if (mPendingCheck) StopRoutine(mPendingCheck);
    mPendingCheck = StartRoutine(CompletionCheck());
}

engine::Routine Level::CompletionCheck() {
    co_await engine::WaitEndOfFrame();
    // From here on this check is running, not pending: a call made by its own explosion starts a fresh
    // one (which finds the level decided) instead of stopping this one.
    mPendingCheck = {};
    if (completed) co_return;
    Decide();
}

// Won and lost, by kind, at the end of a frame (all: every part is broken; elapsed: seconds since play
// started):
//
//   kind     won when                                   lost when
//   Regular  all                                        never
//   Bomb     all and hitsCount <= allowed taps          not all and hitsCount >= allowed taps
//   Time     all and elapsed <= time limit              elapsed > time limit
//   Chain    the blinking part and every chain part     the blinking part is not broken
//            are broken (the rest is blown off)
//   Fragile  all                                        not all and the treasure is shattered
//
// Time: a level whose last part breaks in the very frame in which the limit passes is lost; the limit is
// what counts. Chain: breaks before the first chain part blinks (the level's first two frames, up to the
// end of the frame in which it is chosen) decide nothing; a broken
// blinking part with chain parts left moves the blink on and plays "success".
void Level::Decide() {
    if (!breakableObject || !Profile::currentLevel) return;
    const LevelInfo& info = Profile::currentLevel->info;
    size_t broken = 0;
    for (const engine::Ref<BreakablePart>& part : breakableObject->parts)
        if (part && part->broken()) ++broken;
    const bool all = broken == breakableObject->parts.size();
    const double elapsed = engine::Time::timeAsDouble() - startTime;

    bool won = false, lost = false;
    switch (info.kind) {
        case LevelKind::Regular:
            won = all;
            break;
        case LevelKind::Bomb:
            won = all && hitsCount <= info.hitsCount;
            lost = !all && hitsCount >= info.hitsCount;
            break;
        case LevelKind::Time:
            won = all && elapsed <= info.time;
            lost = elapsed > info.time;
            break;
        case LevelKind::Chain: {
            const engine::Ref<BreakablePart> current = breakableObject->chainPart;
            if (!current) break;
            // Chosen at the end of this very frame, after this frame's breaks: they came before it.
            if (!current->broken() && engine::Time::frameCount() == mChainChosenFrame) break;
            if (!current->broken()) {
                lost = true;
            } else if (breakableObject->IsAllChainPartsBroken()) {
                breakableObject->Explode();
                won = true;
            } else {
                breakableObject->SwitchToNextChainPart();
                SoundManager::PlaySoundFX(SoundNames::Success, false);
            }
            break;
        }
        case LevelKind::Fragile:
            won = all;
            lost = !all && treasure && treasure->model && treasure->model->broken;
            break;
    }
    if (!won && !lost) return;

    completed = true;
    OnComplete.Invoke();
    const int32_t seconds = int32_t(engine::Time::timeAsDouble() - startTime);  // truncated toward zero
    if (won)
        Win(seconds);
    else
        Lose(seconds);
}

void Level::Win(int32_t seconds) {
    LevelProfile& level = *Profile::currentLevel;
    if (treasure) treasure->ShowWinFX();
    if (hammer) hammer->Hide();
    WinPanel::prevState = level.state();
    SetActive(winPanel, true);
    SetActive(leftPanel, true);
    SetActive(rightPanel, true);

    {
        // One decided level is one change of the store: the find, the coins, the level record and the
        // current level are written together or not at all.
        engine::StoreBatch batch;
        Profile::RecordWin(seconds);
        if (GameSettings::levelsOrderMode() == LevelsOrderMode::Randomized)
            engine::InstalledAnalytics().GameFinished(LevelText(), true, seconds);
        Profile::IncreaseCurrentLevelIndex();
    }
    SoundManager::PlaySoundFX(SoundNames::Win, false);
    VibrationManager::VibratePop();
}

void Level::Lose(int32_t seconds) {
    SetActive(losePanel, true);
    SetActive(leftPanel, true);
    SetActive(rightPanel, true);
    if (GameSettings::levelsOrderMode() == LevelsOrderMode::Randomized)
        engine::InstalledAnalytics().GameFinished(LevelText(), false, seconds);
    SoundManager::PlaySoundFX(SoundNames::Fail, false);
    VibrationManager::VibrateNope();
}

// ---- the level screen's buttons

void Level::OnNoShadowsButtonClick() {
    if (levelLight) levelLight->shadows = engine::ShadowMode::Off;
}

void Level::OnHardShadowsButtonClick() {
    if (levelLight) levelLight->shadows = engine::ShadowMode::Hard;
}

void Level::OnSoftShadowsButtonClick() {
    if (levelLight) levelLight->shadows = engine::ShadowMode::Soft;
}

bool Level::groundShown() const {
    if (!ground) return false;
    for (const auto& renderer : ground->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (renderer->enabled()) return true;
    return false;
}

void Level::OnGroundButtonClick() {
    if (!ground) return;
    const bool show = !groundShown();
    for (const auto& renderer : ground->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->SetEnabled(show);
}

void Level::ShowCollectionWindow(std::string_view name) {
    // A build without the window's template says so once per window and level screen, and the button does
    // nothing.
    if (!WindowsManager::HasWindowTemplate(name)) {
        if (mReportedWindows.insert(std::string(name)).second)
            engine::Log::Error("Level: there is no window template \"{}{}\"; its button does nothing",
                               WindowsManager::kTemplateFolder, name);
        return;
    }
    WindowsManager::ShowWindow(name, false);
}

void Level::OnHammersButtonClick() {
    ShowCollectionWindow("HammersWindow");
}

void Level::OnTreasuresButtonClick() {
    ShowCollectionWindow("TreasuresWindow");
}

void Level::OnGemsButtonClick() {
    ShowCollectionWindow("GemsWindow");
}

}  // namespace brittle

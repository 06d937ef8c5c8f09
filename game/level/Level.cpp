#include "game/level/Level.h"

#include <set>
#include <string>

#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "game/audio/VibrationManager.h"
#include "game/core/GameSettings.h"
#include "game/core/ResourcePaths.h"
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
    const std::string objectPath = ObjectTemplatePath(info.objectId);
    if (engine::Ref<engine::GameObject> source = engine::Resources::Load(objectPath)) {
        mObjectTemplate = objectPath;
        engine::Ref<engine::GameObject> object = engine::Instantiate(source);
        object->name = info.objectId;
        breakableObject = object->GetComponent<BreakableObject>();
        if (breakableObject)
            breakableObject->OnPartBreak.Add(
                engine::Ref<engine::Object>(this),
                [this](engine::Ref<BreakablePart> part) { OnBreakablePartBreak(part); });
    }

    const LevelKindRules& rules = RulesOf(info.kind);
    if (rules.hasTimeLimit) {
        StartRoutine(StartTimer());
    } else if (rules.target == LevelTarget::BlinkingPiece) {
        StartRoutine(StartPartsChain());
    } else {
        started = true;
        startTime = engine::Time::timeAsDouble();
    }

    const std::string kindName(rules.name);
    if (engine::Ref<engine::GameObject> source = engine::Resources::Load(ProgressIndicatorPath(info.kind))) {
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
    if (!completed && RulesOf(info.kind).hasTimeLimit && engine::Time::timeAsDouble() - startTime > info.time)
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
    if (treasure && treasure->bomb)
        rules.bomb = engine::Ref<engine::GameObject>(treasure->bomb->gameObject());
    rules.assistRadius = TapAssistRadius();
    return rules;
}

std::optional<TapStrike> Level::ChooseTapAt(const engine::CameraView& view,
                                            engine::Vector2 screenPoint) const {
    return ChooseTap(view, screenPoint, tapRules(), kTapDistance);
}

void Level::HandleTap(engine::Vector2 screenPoint, const engine::CameraView& view) {
    const LevelKindRules& rules = RulesOf(Profile::currentLevel->info.kind);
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
    if (rules.countsTaps) CheckCompletion();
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

// Won and lost at the end of a frame, by the kind's rules: what wins and what loses each kind is the table
// of LevelKindRules (game/core/LevelKind.h).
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

    const LevelKindRules& rules = RulesOf(info.kind);
    bool won = false, lost = false;
    if (rules.target == LevelTarget::BlinkingPiece) {
        const engine::Ref<BreakablePart> current = breakableObject->chainPart;
        // Chosen at the end of this very frame, after this frame's breaks: they came before it.
        if (!current || (!current->broken() && engine::Time::frameCount() == mChainChosenFrame)) return;
        if (!current->broken()) {
            lost = true;
        } else if (breakableObject->IsAllChainPartsBroken()) {
            breakableObject->Explode();
            won = true;
        } else {
            breakableObject->SwitchToNextChainPart();
            SoundManager::PlaySoundFX(SoundNames::Success, false);
        }
    } else {
        const bool shattered = treasure && treasure->model && treasure->model->broken;
        won = all && (!rules.countsTaps || hitsCount <= info.hitsCount) &&
              (!rules.hasTimeLimit || elapsed <= info.time);
        lost = (rules.countsTaps && !all && hitsCount >= info.hitsCount) ||
               (rules.hasTimeLimit && elapsed > info.time) || (rules.findCanShatter && !all && shattered);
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

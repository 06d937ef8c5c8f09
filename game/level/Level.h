#pragma once
// Level: runs one level in the level scene. Before its first frame it builds the level from
// Profile::currentLevel (the object, the progress indicator of the level's kind, the title, the colours and
// gravity) and starts play; each frame it turns a press that is not on the interface into a ray through the
// picture the player saw (the level camera as it drew the last frame) and strikes what the ray meets first,
// or what the tap assist finds beside it (TapTarget.h); a tap that strikes nothing shows a mark and plays a
// soft sound. While a finger is down on the field, and for a moment after, the view holds still. After
// every event that can change the outcome it
// schedules one completion check for the end of the frame, which applies the rule of the level's kind and,
// once the level is decided, shows the result, credits the profile, reports to analytics and plays the
// result's sound and vibration.
//
// Exactly one Level lives while the level scene is loaded; the other level components reach it through
// Level::instance (set in Awake, cleared in OnDestroy).
//
// The seven button handlers of the level screen change only what is on screen: nothing is stored.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "game/level/TapTarget.h"
#include "platform/core/Engine.h"
#include "platform/render/CameraMath.h"

namespace engine {
class Camera;
class Light;
namespace ui {
class Text;
}
}  // namespace engine

namespace brittle {

class BreakableObject;
class BreakablePart;
class Hammer;
class LevelCamera;
class MissMark;
class ProgressIndicator;
class StartDescription;
class Treasure;

class Level : public engine::Behaviour<Level> {
public:
    static inline engine::Ref<Level> instance;

    engine::Event<> OnStart;     // once, when a Time level's countdown ends (no other kind)
    engine::Event<> OnComplete;  // once, when the level is decided, before the result is shown
    engine::Event<> OnHit;       // after every accepted tap, after hitsCount was incremented
    // A tap on the playing field that struck nothing, with where it landed (pixels from the bottom-left).
    engine::Event<engine::Vector2> OnMiss;

    // Wired in the level scene.
    engine::Ref<engine::Camera> groundCamera;       // its background becomes the level's backColor
    engine::Ref<engine::Camera> levelCamera;        // taps are cast through it
    engine::Ref<engine::Light> levelLight;          // switched by the shadow buttons
    engine::Ref<engine::GameObject> ground;         // its picture shown or hidden by the ground button
    engine::Ref<engine::GameObject> sourceHitArea;  // template cloned at every struck point of a piece
    engine::Ref<Hammer> hammer;
    engine::Ref<LevelCamera> viewTurn;  // the turning view: it eases to a stop under a finger
    engine::Ref<MissMark> missMark;     // shown where a tap struck nothing
    engine::Ref<Treasure> treasure;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::Transform> progressIndicatorContainer;
    engine::Ref<StartDescription> startDescription;
    engine::Ref<engine::GameObject> winPanel, losePanel;    // inactive during play
    engine::Ref<engine::GameObject> leftPanel, rightPanel;  // inactive during play; shown with a result

    // Set during setup.
    engine::Ref<BreakableObject> breakableObject;
    engine::Ref<ProgressIndicator> progressIndicator;
    bool started = false;    // taps are accepted; never cleared
    bool completed = false;  // the outcome is decided; never cleared
    int32_t hitsCount = 0;   // accepted taps in this level
    // Game time at which play started, seconds; a double, so that elapsed times keep their precision however
    // long the game has run (a float clock moves in steps of 1/8 s after 10^6 s).
    double startTime = 0;

    // Whether the ground's picture shows. Hiding the ground hides only what is drawn: its floor still
    // holds the fallen pieces, which lie where they were when it shows again.
    bool groundShown() const;

    // The number the player sees in the title.
    int32_t LevelNumber() const;

    // How far a tap's ray reaches, in units.
    static constexpr float kTapDistance = 3.0f;
    // Game seconds after a finger lifts from the field during which the view stays still.
    static constexpr float kViewHoldSeconds = 1.5f;

    // The rules a tap is chosen by now (TapTarget.h): the level's kind and state, the assist's reach.
    TapRules tapRules() const;
    // What a tap at a point of a picture of the level camera strikes now.
    std::optional<TapStrike> ChooseTapAt(const engine::CameraView& view, engine::Vector2 screenPoint) const;

    // Schedules one completion check for the end of this frame (a pending one is replaced); nothing once
    // the level is decided.
    void CheckCompletion();
    void OnBreakablePartBreak(engine::Ref<BreakablePart> part);

    // The level screen's buttons.
    void OnNoShadowsButtonClick();
    void OnHardShadowsButtonClick();
    void OnSoftShadowsButtonClick();
    void OnGroundButtonClick();
    void OnHammersButtonClick();
    void OnTreasuresButtonClick();
    void OnGemsButtonClick();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine StartTimer();
    engine::Routine StartPartsChain();
    engine::Routine CompletionCheck();
    void HandleTap(engine::Vector2 screenPoint, const engine::CameraView& view);
    void Miss(engine::Vector2 screenPoint);
    void FollowFinger();
    void Decide();
    void Win(int32_t seconds);
    void Lose(int32_t seconds);
    void ShowCollectionWindow(std::string_view name);
    // The level's text for the analytics client.
    std::string LevelText() const;

    engine::RoutineHandle mPendingCheck;
    int mChainChosenFrame = -1;  // the frame at whose end the first chain part was chosen
    bool mFieldPress = false;    // the pointer went down on the field and is still down
    std::set<std::string, std::less<>> mReportedWindows;  // window templates found missing
    // The template the object was copied from: it goes with the level, with its meshes and their GPU copies
    // (the object's model and its pieces' hulls stay built for the run, so a later level with the same
    // object only copies them again).
    std::string mObjectTemplate;
};

}  // namespace brittle

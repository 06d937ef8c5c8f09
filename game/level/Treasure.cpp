#include "game/level/Treasure.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "game/core/ResourcePaths.h"
#include "game/effects/CrossFlare_Pirl.h"
#include "game/level/Bomb.h"
#include "game/level/BreakableObject.h"
#include "game/level/Level.h"
#include "game/level/TreasureModel.h"
#include "game/profile/Profile.h"
#include "platform/core/LayerMask.h"
#include "platform/render/Camera.h"

namespace brittle {

void Treasure::Start() {
    if (!Profile::currentLevel) return;
    const LevelInfo& info = Profile::currentLevel->info;
    const engine::Ref<engine::Transform> holder(transform());
    if (engine::Ref<engine::GameObject> go =
            engine::Resources::Instantiate(FindTemplatePath(info.kind, info.treasureId), holder, false)) {
        go->name = info.treasureId;
        go->transform().SetLocalPosition(engine::Vector3(0));
        model = go->GetComponent<TreasureModel>();
    }
    if (RulesOf(info.kind).target == LevelTarget::Bomb) {
        // The gem waits, shrunk to nothing, until the win.
        if (model) model->transform().SetLocalScale(engine::Vector3(0));
        if (engine::Ref<engine::GameObject> go = engine::Resources::Instantiate(kBombPath, holder, false)) {
            go->name = "Bomb";
            bomb = go->GetComponent<Bomb>();
        }
    }
    StartRoutine(PlaceInObject());
}

engine::Routine Treasure::PlaceInObject() {
    // The level instantiates its object in its own Start; two ends of frame later it stands in place.
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitEndOfFrame();
    if (!Level::instance || !Level::instance->breakableObject || !Profile::currentLevel) co_return;
    const BreakableObject& object = *Level::instance->breakableObject;
    const engine::Ref<engine::Transform>& point =
        RulesOf(Profile::currentLevel->info.kind).target == LevelTarget::Bomb ? object.bombPoint
                                                                              : object.treasurePoint;
    if (point) transform().SetPosition(point->position());
}

engine::Quaternion Treasure::FacingRotation(engine::Vector3 forward) {
    // The find faces -z of the holder: at a yaw of 0 it faces a camera that looks along +z.
    return engine::Euler(kWinTilt, glm::degrees(std::atan2(forward.x, forward.z)), 0);
}

void Treasure::LateUpdate() {
    if (!mShown) return;
    const engine::Ref<Level>& level = Level::instance;
    if (!level || !level->levelCamera) return;
    const engine::Quaternion facing = FacingRotation(level->levelCamera->transform().forward());
    transform().SetRotation(glm::slerp(mShownFrom, facing, mTurn));
}

namespace {
// Puts an object and everything under it on the glow layer (the level camera's glow draws that layer).
void Glow(engine::GameObject& object) {
    const int layer = engine::LayerMask::NameToLayer(CrossFlare_Pirl::kGlowLayer);
    // A negative index means the layer name is unknown; the objects then keep their layers.
    if (layer < 0) return;
    for (auto& t : object.GetComponentsInChildren<engine::Transform>(true)) t->gameObject().SetLayer(layer);
}
}  // namespace

void Treasure::ShowWinFX() {
    const engine::Ref<engine::Transform> holder(transform());
    if (model) {
        model->gameObject().SetActive(true);
        Glow(
            model
                ->gameObject());  // the find shines once it is won (inside the object it would shine through)
        if (Profile::currentLevel && RulesOf(Profile::currentLevel->info.kind).target == LevelTarget::Bomb)
            engine::Tweens::Scale(engine::Ref<engine::Transform>(model->transform()), engine::Vector3(1),
                                  0.4f)
                .SetEase(engine::Ease::OutCubic);
    }
    engine::Tweens::To<float>(
        holder, [this] { return transform().position().y; },
        [this](float y) {
            engine::Vector3 p = transform().position();
            p.y = y;
            transform().SetPosition(p);
        },
        kWinHeight, 1.0f)
        .SetEase(engine::Ease::InOutQuad);
    // The turn to the camera: LateUpdate follows the view, this tween how far along the turn it is.
    mShown = true;
    mShownFrom = transform().rotation();
    mTurn = 0;
    engine::Tweens::To<float>(
        holder, [this] { return mTurn; }, [this](float t) { mTurn = t; }, 1.0f, 1.0f)
        .SetEase(engine::Ease::InOutQuad);
    if (model && model->winFX) {
        if (engine::Ref<engine::GameObject> fx = engine::Instantiate(model->winFX, holder, false)) {
            Glow(*fx);
            fx->SetActive(true);
        }
    }
}

}  // namespace brittle

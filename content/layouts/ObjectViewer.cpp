/*
 * Shows one breakable object on its own, lets the mouse and keys strike it, blow it up, switch
 * chain parts and change shadows, and prints the piece counts as one line of JSON at the end.
 * Awake picks the level whose colours apply before Start uses them, and Start loads the object and
 * its bomb. If that load fails, mObject stays empty, and strikes and counting do nothing.
 */
#include "content/layouts/ObjectViewer.h"

#include <cstdio>

#include "content/layouts/LevelTemplates.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "game/input/TouchManager.h"
#include "game/level/Bomb.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/profile/Profile.h"
#include "platform/input/Input.h"
#include "platform/json/Json.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace brittle {

using engine::Input;
using engine::Key;
using engine::Ref;

void ObjectViewer::Awake() {
    // The first level that shows this object gives the colours; the ground and the rim read them from the
    // current level when they start.
    for (const auto& level : Profile::levels) {
        if (level->info.objectId == objectId) {
            // currentLevel only borrows the level, which Profile::levels goes on owning. With no
            // match it keeps its earlier value.
            Profile::currentLevel = level.get();
            break;
        }
    }
}

void ObjectViewer::Start() {
    engine::Physics::SetGravity(engine::Vector3(0, -9.81f, 0) * 0.5f);
    if (camera && Profile::currentLevel) camera->backgroundColor = Profile::currentLevel->info.backColor;

    std::string error;
    Ref<engine::GameObject> source = LoadObjectTemplate(objectId, error);
    if (!source) {
        engine::Log::Error("viewer: {}", error);
        return;
    }
    auto instance = engine::Instantiate(source);
    instance->name = objectId;
    mObject = instance->GetComponent<BreakableObject>();
    if (!mObject) return;
    if (mObject->bombPoint) {
        auto bomb = engine::Resources::Instantiate(kBombPath);
        if (bomb) {
            bomb->transform().SetPosition(mObject->bombPoint->position());
            mBomb = bomb->GetComponent<Bomb>();
        }
    }
}

void ObjectViewer::Update() {
    if (Input::GetMouseButtonDown(0) && !TouchManager::IsPointerOverUIObject())
        Strike(Input::mousePosition());
    if (Input::GetKeyDown(Key::B)) ExplodeAll();
    if (Input::GetKeyDown(Key::C) && mObject) mObject->SwitchToNextChainPart();
    // From Off, S gives Soft; from Soft or Hard it gives Off. H below gives Soft from Hard, and
    // Hard from the other two.
    if (Input::GetKeyDown(Key::S) && light)
        light->shadows =
            light->shadows == engine::ShadowMode::Off ? engine::ShadowMode::Soft : engine::ShadowMode::Off;
    if (Input::GetKeyDown(Key::H) && light)
        light->shadows =
            light->shadows == engine::ShadowMode::Hard ? engine::ShadowMode::Soft : engine::ShadowMode::Hard;
}

bool ObjectViewer::Strike(engine::Vector3 screenPoint) {
    if (!camera || !mObject) return false;
    // The level's rule: the nearest piece or bomb along the ray; a hit at distance 0 (the ray starting
    // inside a collider) is never struck.
    engine::RaycastHit kept;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(camera->ScreenPointToRay(screenPoint), kTapDistance)) {
        if (!hit.collider) continue;
        if (!hit.collider->CompareTag("BreakablePart") && !hit.collider->CompareTag("Bomb")) continue;
        // A kept distance of 0 stands for nothing kept yet, so hits at 3.0, 2.2 and 2.6 leave the
        // one at 2.2.
        if (kept.distance == 0 || hit.distance < kept.distance) kept = hit;
    }
    if (!(kept.distance > 0) || !kept.collider) return false;
    if (kept.collider->CompareTag("Bomb")) {
        ExplodeAll();
        return true;
    }
    // No piece is broken here directly: the strike only places a clone of the hit area at the
    // struck point.
    if (sourceHitArea) engine::Instantiate(sourceHitArea, kept.point, engine::Quaternion(1, 0, 0, 0));
    SoundManager::PlaySoundFX(mObject->hitSound);
    return true;
}

void ObjectViewer::ExplodeAll() {
    if (mObject) mObject->Explode();
    if (mBomb) {
        mBomb->Explode();
        // Cleared so that a second call does not set the bomb off or play its sound again.
        mBomb = {};
        SoundManager::PlaySoundFX(SoundNames::Explosion);
    }
}

void ObjectViewer::LateUpdate() {
    if (!mObject) return;
    mParts = int(mObject->parts.size());
    // Counted afresh each frame; an empty entry in parts counts towards mParts but not as broken.
    mBroken = 0;
    for (const auto& part : mObject->parts)
        if (part && part->broken()) ++mBroken;
}

std::string ObjectViewer::Report() const {
    std::string line = "{\"object\":";
    engine::json::AppendQuoted(line, objectId);
    line += ",\"parts\":";
    engine::json::AppendInt(line, mParts);
    line += ",\"broken\":";
    engine::json::AppendInt(line, mBroken);
    return line + "}";
}

// Prints the counts stored by the last LateUpdate, so it needs nothing of the object, which may be
// gone by now. The flush gets the line out at once even when stdout is a pipe.
void ObjectViewer::OnDestroy() {
    std::printf("%s\n", Report().c_str());
    std::fflush(stdout);
}

}  // namespace brittle

/*
 * Waits for a quiet spell, then pulses the rim of the remaining pieces, all driven from Update.
 * Show records in mHinted and mMaterials what must be put back, Apply writes the rim for one pulse
 * value, and Hide undoes everything from those two records. Breaks arrive by event and hide the
 * hint at once.
 */
#include "game/level/StuckHint.h"

#include <cmath>

#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Level.h"
#include "game/profile/Profile.h"
#include "platform/render/MeshRenderer.h"

namespace brittle {

namespace {
constexpr float kDefaultRimPower = 2.5f;  // the lit shaders' own
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

void StuckHint::Update() {
    const engine::Ref<Level> level = Level::instance;
    if (!level || !level->breakableObject || !Profile::currentLevel || !level->started || level->completed) {
        Hide();
        return;
    }
    const engine::Ref<BreakableObject> object = level->breakableObject;
    // Subscribing only when the object changes avoids adding another handler every frame. The
    // reset keeps a break of the previous object from counting for this one.
    if (mWatched.Get() != object.Get()) {
        mWatched = engine::Ref<engine::Object>(object);
        mLastBreak = -1;
        object->OnPartBreak.Add(engine::Ref<engine::Object>(this), [this](engine::Ref<BreakablePart>) {
            mLastBreak = engine::Time::timeAsDouble();
            Hide();
        });
    }
    const double now = engine::Time::timeAsDouble();
    // If play started at 10 s and the last break was at 12.5 s, the hint is due at 16.5 s. Before
    // any break mLastBreak is -1, so the start time counts.
    const double quietSince = std::max(level->startTime, mLastBreak);
    if (!mShowing && now - quietSince >= kIdleSeconds) Show();
    // The cosine makes the pulse start at the piece's own rim, without a jump: 0 at 0 s, 1 at 0.6
    // s, 0 again at 1.2 s.
    if (mShowing) Apply(0.5f - 0.5f * std::cos(kTwoPi * float(now - mShownAt) / kPulseSeconds));
}

void StuckHint::OnDisable() {
    Hide();
}

void StuckHint::Show() {
    const engine::Ref<Level> level = Level::instance;
    const BreakableObject& object = *level->breakableObject;
    std::vector<engine::Ref<BreakablePart>> pieces;
    if (RulesOf(Profile::currentLevel->info.kind).target == LevelTarget::BlinkingPiece) {
        if (object.chainPart && !object.chainPart->broken()) pieces.push_back(object.chainPart);
    } else {
        for (const auto& part : object.parts)
            if (part && !part->broken()) pieces.push_back(part);
    }
    std::map<std::shared_ptr<engine::Material>, std::shared_ptr<engine::Material>> copies;
    for (const auto& piece : pieces) {
        auto renderer = piece->GetComponent<engine::MeshRenderer>();
        if (!renderer || !renderer->sharedMaterial()) continue;
        if (piece->blinking()) {
            // The blinking piece already draws its own copy: its rim is changed in place.
            const std::shared_ptr<engine::Material>& own = renderer->material();
            mMaterials.emplace(own, Rim{own->GetColor("_RimColor", engine::Color(0, 0, 0, 1)),
                                        own->GetFloat("_RimPower", kDefaultRimPower)});
            // The null tells Hide that there is no material to swap back.
            mHinted.push_back({renderer, nullptr});
            continue;
        }
        const std::shared_ptr<engine::Material> base = renderer->sharedMaterial();
        std::shared_ptr<engine::Material>& copy = copies[base];
        // The first piece with this material makes the copy and later ones reuse it; the shared
        // original is never written to.
        if (!copy) {
            copy = std::make_shared<engine::Material>(*base);
            mMaterials.emplace(copy, Rim{base->GetColor("_RimColor", engine::Color(0, 0, 0, 1)),
                                         base->GetFloat("_RimPower", kDefaultRimPower)});
        }
        renderer->SetSharedMaterial(copy);
        mHinted.push_back({renderer, base});
    }
    mShowing = true;
    mShownAt = engine::Time::timeAsDouble();
}

void StuckHint::Apply(float pulse) {
    mPulse = pulse;
    // Each value is computed from the stored rim, not from the last one written, so nothing
    // drifts. A power of 2.5 at pulse 0.5 becomes 2.5 + (0.7 - 2.5) * 0.5 = 1.6.
    for (const auto& [material, rim] : mMaterials) {
        material->SetColor("_RimColor", engine::Color::Lerp(rim.color, kRimColor, pulse));
        material->SetFloat("_RimPower", rim.power + (kRimPower - rim.power) * pulse);
    }
}

void StuckHint::Hide() {
    if (!mShowing) return;
    // Must run before mMaterials is cleared: this is what gives a material changed in place its
    // own rim back.
    Apply(0);
    for (const Hinted& hinted : mHinted) {
        if (!hinted.renderer || !hinted.own) continue;
        // Only where the hint's copy is still on (a piece may have been given another look since).
        if (mMaterials.count(hinted.renderer->sharedMaterial()))
            hinted.renderer->SetSharedMaterial(hinted.own);
    }
    mHinted.clear();
    mMaterials.clear();
    mShowing = false;
    mPulse = 0;
}

}  // namespace brittle

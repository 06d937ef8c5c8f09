#include "content/layouts/FindTemplates.h"

#include <map>
#include <memory>
#include <tuple>

#include "content/layouts/LevelTemplates.h"
#include "content/layouts/ShownParts.h"
#include "content/models/ObjectModel.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/HammerModel.h"
#include "game/level/RimColorizer.h"
#include "game/level/TreasureModel.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace brittle {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::ParticleBurst;
using engine::Ref;
using engine::Vector3;

// A find's parts take the level's rim colour.
void Tinted(const Ref<GameObject>& part) {
    // Passed to AddShownParts for hammers and whole finds. A gem's loose pieces come from
    // BuildObjectTemplate instead and do not go through here.
    part->AddComponent<RimColorizer>();
}

// ---- Effects
// ------------------------------------------------------------------------------------------------

// How a hammer's blow looks where it lands: chips of the struck surface, and the hammer's own puff.
struct HitLook {
    Color shards;     // the chips knocked off
    Color puffStart;  // dust (wood, stone) or sparks (metal, gold, crystal)
    // Alpha is 0 in every look, so the puff fades out instead of vanishing at the end of its life.
    Color puffEnd;
    // Chooses the puff's whole set of counts, speeds, sizes and lifetimes in BuildHitFX, as well
    // as its blending.
    bool sparks;  // additive, fast and falling; otherwise a slow soft cloud
};

// Ids are compared exactly. Any id not named here gets the last look, pale brown chips with soft
// dust, so a new hammer works without an entry.
HitLook HitLookOf(std::string_view hammerId) {
    if (hammerId == "IronHammer")
        return {Color(0.78f, 0.76f, 0.72f), Color(1.0f, 0.9f, 0.6f, 1), Color(1.0f, 0.45f, 0.1f, 0), true};
    if (hammerId == "GoldenHammer")
        return {Color(1.0f, 0.86f, 0.45f), Color(1.0f, 0.92f, 0.5f, 1), Color(1.0f, 0.7f, 0.2f, 0), true};
    if (hammerId == "CrystalHammer")
        return {Color(0.75f, 0.93f, 1.0f), Color(0.7f, 0.95f, 1.0f, 1), Color(0.4f, 0.6f, 1.0f, 0), true};
    if (hammerId == "StoneHammer")
        return {Color(0.66f, 0.64f, 0.6f), Color(0.6f, 0.58f, 0.55f, 0.7f), Color(0.5f, 0.5f, 0.5f, 0),
                false};
    return {Color(0.8f, 0.7f, 0.55f), Color(0.85f, 0.75f, 0.6f, 0.7f), Color(0.7f, 0.65f, 0.55f, 0), false};
}

// The chips live 0.5 to 0.8 s and the puff at most 0.45 s, so the chips (on the root, which destroys
// itself when they are gone) always outlive the puff below them.
Ref<GameObject> BuildHitFX(std::string_view hammerId) {
    const HitLook look = HitLookOf(hammerId);
    auto root = GameObject::Create("HitFX_" + std::string(hammerId));
    auto shards = root->AddComponent<engine::ParticleEffect>();
    shards->playOnEnable = true;
    shards->destroyWhenDone = true;
    // Uses the first part alone, so the shard model must have at least one.
    shards->mesh = engine::MakeMeshAsset(GetHitShardModel().parts.front().mesh, "HitShard");
    shards->material = std::make_shared<Material>("Lit");
    shards->material->SetColor("_Color", Color(1, 1, 1, 1));
    ParticleBurst chips;
    chips.desc.count = 9;
    chips.desc.minSpeed = 0.7f;
    chips.desc.maxSpeed = 1.8f;
    chips.desc.gravity = Vector3(0, -4.905f, 0);
    chips.desc.minLifetime = 0.5f;
    chips.desc.maxLifetime = 0.8f;
    chips.desc.startSize = 1.0f;
    chips.desc.endSize = 0.5f;
    chips.desc.startColor = look.shards;
    // Alpha stays 1 at the end: the chips do not fade, they shrink to half size and expire.
    chips.desc.endColor = Color(look.shards.r, look.shards.g, look.shards.b, 1);
    chips.desc.maxSpin = 720;
    shards->bursts = {chips};

    auto puffObject = GameObject::Create("Puff", root->transform());
    // Has no destroyWhenDone of its own: it is a child of the root and goes when the root does.
    // Raising its longest life above the chips' shortest, 0.5 s, could cut it off.
    auto puff = puffObject->AddComponent<engine::ParticleEffect>();
    puff->playOnEnable = true;
    puff->additive = look.sparks;
    ParticleBurst burst;
    burst.desc.startColor = look.puffStart;
    burst.desc.endColor = look.puffEnd;
    // Leaving gravity aside, a spark flies at most 2.6 * 0.4 = 1.04 units and shrinks to nothing,
    // while a dust particle drifts about 0.45 * 0.45 = 0.2 and grows from 0.06 to 0.16, its
    // gravity pointing up.
    if (look.sparks) {
        burst.desc.count = 14;
        burst.desc.minSpeed = 1.2f;
        burst.desc.maxSpeed = 2.6f;
        burst.desc.gravity = Vector3(0, -4.905f, 0);
        burst.desc.minLifetime = 0.15f;
        burst.desc.maxLifetime = 0.4f;
        burst.desc.startSize = 0.035f;
        burst.desc.endSize = 0.0f;
    } else {
        burst.desc.count = 8;
        burst.desc.minSpeed = 0.15f;
        burst.desc.maxSpeed = 0.45f;
        burst.desc.gravity = Vector3(0, 0.2f, 0);
        burst.desc.minLifetime = 0.25f;
        burst.desc.maxLifetime = 0.45f;
        burst.desc.startSize = 0.06f;
        burst.desc.endSize = 0.16f;
    }
    puff->bursts = {burst};
    return root;
}

// Sparkles and thin rays rising from the find for about two seconds, then a glitter that settles. On the
// game clock, as the treasure's rise; it destroys itself when done (the scene change would otherwise).
Ref<GameObject> BuildWinFX() {
    auto root = GameObject::Create("WinFX");
    auto effect = root->AddComponent<engine::ParticleEffect>();
    effect->playOnEnable = true;
    effect->destroyWhenDone = true;
    effect->additive = true;
    std::vector<ParticleBurst> bursts;
    // Rays: fast, narrow, short-lived streaks straight up, in three waves.
    for (int wave = 0; wave < 3; ++wave) {
        ParticleBurst rays;
        // Waves start at 0, 0.35 and 0.7 s, so the last ray is gone by 0.7 + 0.7 = 1.4 s.
        rays.delay = 0.35f * float(wave);
        rays.desc.count = 10;
        rays.desc.direction = Vector3(0, 1, 0);
        rays.desc.coneAngle = 25;
        rays.desc.minSpeed = 1.4f;
        rays.desc.maxSpeed = 2.2f;
        // Without gravity the rays keep to straight lines within their narrow cone.
        rays.desc.gravity = Vector3(0, 0, 0);
        rays.desc.minLifetime = 0.4f;
        rays.desc.maxLifetime = 0.7f;
        rays.desc.startSize = 0.05f;
        rays.desc.endSize = 0.01f;
        rays.desc.startColor = Color(1.0f, 0.97f, 0.8f, 1);
        rays.desc.endColor = Color(1.0f, 0.85f, 0.4f, 0);
        bursts.push_back(rays);
    }
    // Sparkles: slow gold and white dots rising around the find.
    for (int wave = 0; wave < 4; ++wave) {
        ParticleBurst sparkles;
        // Waves start at 0.1, 0.5, 0.9 and 1.3 s, and the last sparkle dies by 1.3 + 1.4 = 2.7 s.
        // A sparkle lives at least 0.8 s, so each wave is still alive when the next begins and the
        // effect never runs empty midway.
        sparkles.delay = 0.1f + 0.4f * float(wave);
        sparkles.desc.count = 14;
        sparkles.desc.direction = Vector3(0, 1, 0);
        sparkles.desc.coneAngle = 70;
        sparkles.desc.minSpeed = 0.25f;
        sparkles.desc.maxSpeed = 0.7f;
        sparkles.desc.gravity = Vector3(0, 0.3f, 0);
        sparkles.desc.minLifetime = 0.8f;
        sparkles.desc.maxLifetime = 1.4f;
        sparkles.desc.startSize = 0.035f;
        sparkles.desc.endSize = 0.0f;
        // Waves 0 and 2 start gold, 1 and 3 white; both fade towards a clear gold.
        sparkles.desc.startColor = wave % 2 ? Color(1, 1, 1, 1) : Color(1.0f, 0.85f, 0.35f, 1);
        sparkles.desc.endColor = Color(1.0f, 0.8f, 0.3f, 0);
        bursts.push_back(sparkles);
    }
    effect->bursts = std::move(bursts);
    return root;
}

// ---- Finds
// --------------------------------------------------------------------------------------------------

Ref<GameObject> BuildHammer(const std::string& id) {
    const PropModel& model = GetHammerModel(id);
    auto root = GameObject::Create(id);
    AddShownParts(model, root->transform(), std::string(kHammersPath) + id, Tinted);
    // Loading here runs inside the hammer's own build, so the hit effect of the same id has to be
    // registered by then.
    root->AddComponent<HammerModel>()->hitFX = engine::Resources::Load(kHitFXPath + id);
    return root;
}

// A treasure or a whole gem: the model under "Full".
Ref<GameObject> BuildWholeFind(const std::string& path, const PropModel& model) {
    // The model sits under its own child so that it can be switched apart from a gem's "Parts".
    // partsObject is left unset; BuildGemParts alone fills it.
    auto root = GameObject::Create(model.id);
    auto full = GameObject::Create("Full", root->transform());
    AddShownParts(model, full->transform(), path, Tinted);
    auto find = root->AddComponent<TreasureModel>();
    find->winFX = engine::Resources::Load(kWinFXPath);
    find->fullObject = full;
    return root;
}

// The pieces are built first: if that fails, the error is logged with the path and an empty Ref is
// returned before any root exists, so no half-built gem is left behind.
Ref<GameObject> BuildGemParts(const std::string& id) {
    const std::string path = GemPartsTemplatePath(id);
    std::string error;
    Ref<GameObject> parts = BuildObjectTemplate(GetGemPartsModel(id), error);
    if (!parts) {
        engine::Log::Error("{}: {}", path, error);
        return {};
    }
    Ref<GameObject> root = BuildWholeFind(path, GetGemModel(id));
    // BuildWholeFind named the root after the model, as for the whole gem; the suffix tells the
    // two apart.
    root->name = id + kGemPartsSuffix;
    parts->name = "Parts";
    parts->transform().SetParent(root->transform(), false);
    // The pieces are what a tap meets while the gem is whole (their renderers are off until it shatters).
    for (const auto& piece : parts->GetComponentsInChildren<BreakablePart>(true))
        piece->gameObject().tag = "Treasure";
    root->GetComponent<TreasureModel>()->partsObject = parts;
    return root;
}

}  // namespace

// The lambdas capture id and path by value because they run after the loops have ended. Each gem
// gets two independent templates, whole and with pieces, so a failure to build the pieces leaves
// the whole gem loadable.
void RegisterFindTemplates() {
    engine::Resources::RegisterTemplate(kWinFXPath, BuildWinFX);
    for (const std::string& id : HammerModelIds()) {
        engine::Resources::RegisterTemplate(kHitFXPath + id, [id] { return BuildHitFX(id); });
        engine::Resources::RegisterTemplate(HammerTemplatePath(id), [id] { return BuildHammer(id); });
    }
    for (const std::string& id : TreasureModelIds()) {
        const std::string path = TreasureTemplatePath(id);
        engine::Resources::RegisterTemplate(
            path, [id, path] { return BuildWholeFind(path, GetTreasureModel(id)); });
    }
    for (const std::string& id : GemModelIds()) {
        const std::string path = GemTemplatePath(id);
        engine::Resources::RegisterTemplate(path,
                                            [id, path] { return BuildWholeFind(path, GetGemModel(id)); });
        engine::Resources::RegisterTemplate(GemPartsTemplatePath(id), [id] { return BuildGemParts(id); });
    }
}

}  // namespace brittle

/*
 * Builds the object trees that level play clones, and registers a builder for each under its
 * resource path. An object's build runs from RegisterObjectTemplate through BuildObjectFor to
 * BuildObjectTemplate, which gives a complete root or none with a reason. A load can only come
 * back empty, so BuildObjectFor files the reason under the path in a shared map, where
 * LoadObjectTemplate finds it for its caller. The bomb, the hit area and the ground have plain
 * builders that report no failure.
 */
#include "content/layouts/LevelTemplates.h"

#include <map>
#include <memory>
#include <tuple>

#include "content/layouts/ShownParts.h"
#include "content/materials/Materials.h"
#include "game/level/Bomb.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Ground.h"
#include "game/level/HitArea.h"
#include "game/level/LevelRimColor.h"
#include "platform/core/Excerpt.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace brittle {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Ref;
using engine::Vector3;

// Why the last build of a template failed, by path; cleared by a build that succeeds.
std::map<std::string, std::string, std::less<>>& BuildProblems() {
    // Made on the first call and kept until the process ends, so it outlives any one engine.
    static std::map<std::string, std::string, std::less<>> problems;
    return problems;
}

Ref<GameObject> BuildObjectFor(const std::string& path, const ObjectModel& model) {
    std::string error;
    Ref<GameObject> root = BuildObjectTemplate(model, error);
    if (!root) {
        engine::Log::Error("{}", error);
        BuildProblems()[path] = error;
        return {};
    }
    BuildProblems().erase(path);
    return root;
}

// The bomb's blast: a flash of fire, sparks and dark smoke, on the game clock.
void AddExplosion(const Ref<GameObject>& fx) {
    auto effect = fx->AddComponent<engine::ParticleEffect>();
    effect->playOnEnable = true;
    effect->additive = true;
    engine::ParticleBurst fire;
    fire.desc.count = 40;
    fire.desc.minSpeed = 0.6f;
    fire.desc.maxSpeed = 2.2f;
    fire.desc.gravity = Vector3(0, 0.5f, 0);
    fire.desc.minLifetime = 0.3f;
    fire.desc.maxLifetime = 0.7f;
    fire.desc.startSize = 0.16f;
    fire.desc.endSize = 0.02f;
    fire.desc.startColor = Color(1.0f, 0.75f, 0.25f, 1);
    fire.desc.endColor = Color(0.9f, 0.2f, 0.05f, 0);
    engine::ParticleBurst sparks;
    sparks.desc.count = 30;
    sparks.desc.minSpeed = 2.5f;
    sparks.desc.maxSpeed = 4.5f;
    // Half of 9.81, the same pull that ObjectViewer sets for its physics, so there sparks and
    // pieces fall alike.
    sparks.desc.gravity = Vector3(0, -4.905f, 0);
    sparks.desc.minLifetime = 0.4f;
    sparks.desc.maxLifetime = 0.9f;
    sparks.desc.startSize = 0.04f;
    sparks.desc.endSize = 0.0f;
    sparks.desc.startColor = Color(1, 0.95f, 0.7f, 1);
    sparks.desc.endColor = Color(1, 0.5f, 0.1f, 0);
    engine::ParticleBurst smoke;
    smoke.delay = 0.1f;
    smoke.desc.count = 16;
    smoke.desc.minSpeed = 0.2f;
    smoke.desc.maxSpeed = 0.6f;
    smoke.desc.gravity = Vector3(0, 0.4f, 0);
    smoke.desc.minLifetime = 0.8f;
    smoke.desc.maxLifetime = 1.4f;
    smoke.desc.startSize = 0.12f;
    smoke.desc.endSize = 0.3f;
    smoke.desc.startColor = Color(0.3f, 0.28f, 0.26f, 0.6f);
    smoke.desc.endColor = Color(0.2f, 0.2f, 0.2f, 0);
    effect->bursts = {fire, sparks, smoke};
}

Ref<GameObject> BuildBomb() {
    const PropModel& model = GetBombModel();
    auto root = GameObject::Create("Bomb");
    AddShownParts(model, root->transform(), "Bomb");
    root->tag = "Bomb";
    auto collider = root->AddComponent<engine::SphereCollider>();
    collider->radius = 0.08f;
    collider->center = Vector3(0, -0.02f, 0);
    auto fx = GameObject::Create("ExplosionFX", root->transform());
    AddExplosion(fx);
    // The effect plays when enabled, so it has to wait inactive: activating the child is what
    // starts the blast.
    fx->SetActive(false);
    root->AddComponent<Bomb>()->explosionFX = fx;
    return root;
}

Ref<GameObject> BuildHitArea() {
    auto root = GameObject::Create("HitArea");
    root->SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
    auto trigger = root->AddComponent<engine::SphereCollider>();
    trigger->radius = kHitAreaRadius;
    trigger->isTrigger = true;
    root->AddComponent<HitArea>();
    return root;
}

// The floor that pieces land on is the root and never turns; the disc that shows is its child "Disc",
// which Ground turns a further quarter at every level. (A turned floor would be the same square, but its
// rotation is not exact in floats: contacts with it would then differ by a few 1e-7 from level to level,
// and a scripted run would not end the same way twice in one process.)
Ref<GameObject> BuildGround() {
    const PropModel& model = GetGroundModel();
    auto root = GameObject::Create("Ground");
    const Vector3 size = model.boundsMax - model.boundsMin;
    auto floor = root->AddComponent<engine::BoxCollider>();
    floor->size = Vector3(size.x, kFloorDepth, size.z);
    // Half the depth down puts the floor's top at y = 0: with a depth of 1 the box spans y from -1
    // to 0.
    floor->center = Vector3(0, -0.5f * kFloorDepth, 0);
    auto disc = GameObject::Create("Disc", root->transform());
    disc->AddComponent<engine::MeshFilter>(engine::MakeMeshAsset(model.parts.front().mesh, "Ground"));
    auto renderer = disc->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(engine::Resources::Load<Material>(kGroundMaterialPath));
    renderer->castShadows = false;
    disc->AddComponent<Ground>();
    return root;
}

}  // namespace

// Works in passes, all pieces first and then the links, since a link is a reference to a piece
// that has to exist already. Index i means the same piece in model.pieces, the contact graph,
// chainParts and the pieces vector, so the first loop may not skip or reorder any.
Ref<GameObject> BuildObjectTemplate(const ObjectModel& model, std::string& error) {
    const std::string path = std::string(kObjectsPath) + model.id;
    if (model.pieces.empty()) {
        error = path + ": the object has no pieces";
        return {};
    }
    auto root = GameObject::Create(model.id);
    auto object = root->AddComponent<BreakableObject>();
    root->AddComponent<LevelRimColor>();
    object->hitSound = model.hitSound;
    object->radius = model.boundingRadius;

    PieceMaterials materials;
    std::vector<Ref<BreakablePart>> pieces;
    for (size_t i = 0; i < model.pieces.size(); ++i) {
        const PieceModel& piece = model.pieces[i];
        const std::string name = "Part " + std::to_string(i);
        auto go = AddShownPart(name, piece, root->transform(), materials, model.id + "/" + name);
        go->tag = "BreakablePart";
        auto collider = go->AddComponent<engine::MeshCollider>();
        collider->SetMesh(piece.mesh);
        if (!collider->hasConvexHull()) {
            // The message is made before the root is destroyed, because hullError() is read from a
            // collider that goes with it. The pieces built so far are the root's children and go
            // too: a failure at piece 3 also removes Part 0 to Part 2.
            error = path + ": piece " + std::to_string(i) + " (\"" + name +
                    "\"): mesh yields no convex hull (" + collider->hullError() + ")";
            engine::DestroyImmediate(root);
            return {};
        }
        auto body = go->AddComponent<engine::Rigidbody>();
        // A kinematic body is not moved by forces, so the pieces hold the object's shape until
        // something releases them.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        pieces.push_back(go->AddComponent<BreakablePart>());
    }
    // The contact graph, where the model has one (the catalogue's objects; a gem's pieces have none).
    if (!model.contacts.empty() && model.contacts.neighbours.size() == pieces.size()) {
        // Set only when the graph has one neighbour list for each piece; a graph of another size
        // is passed over without an error, and the object is built without links.
        object->contactGraph = true;
        for (size_t i = 0; i < pieces.size(); ++i) {
            pieces[i]->onGround = model.contacts.onGround[i];
            // Links go one way, from i to j, so a mutual contact has to stand in both lists. With
            // 12 pieces an index of 12 or -1 is dropped here, while a bad chain index below fails
            // the build.
            for (int j : model.contacts.neighbours[i])
                if (j >= 0 && size_t(j) < pieces.size()) pieces[i]->neighbours.push_back(pieces[size_t(j)]);
        }
    }
    // Chain parts keep the model's order; with 5 pieces the valid indices are 0 to 4.
    for (int index : model.chainParts) {
        if (index < 0 || size_t(index) >= pieces.size()) {
            error = path + ": chain part " + std::to_string(index) + " names no piece (the object has " +
                    std::to_string(pieces.size()) + ")";
            engine::DestroyImmediate(root);
            return {};
        }
        object->chainParts.push_back(pieces[size_t(index)]);
    }

    auto treasurePoint = GameObject::Create("TreasurePoint", root->transform());
    treasurePoint->transform().SetLocalPosition(model.treasurePoint);
    object->treasurePoint = treasurePoint->transform();
    auto bombPoint = GameObject::Create("BombPoint", root->transform());
    bombPoint->transform().SetLocalPosition(model.bombPoint);
    object->bombPoint = bombPoint->transform();
    return root;
}

Ref<GameObject> LoadObjectTemplate(std::string_view objectId, std::string& error) {
    const std::string path = std::string(kObjectsPath) + std::string(objectId);
    // Asked before loading, so that an unknown id gets the list of known ones and is not mistaken
    // for a build that failed.
    if (!engine::Resources::HasTemplate(path)) {
        std::string known;
        for (const std::string& id : ObjectModelIds()) known += (known.empty() ? "" : ", ") + id;
        error = "no object template \"" + engine::Excerpt(path) + "\" (the objects are " + known + ")";
        return {};
    }
    Ref<GameObject> loaded = engine::Resources::Load(path);
    if (!loaded) {
        // Looked up only after Load, since it is the load that runs the builder and files the
        // reason.
        auto it = BuildProblems().find(path);
        error = it != BuildProblems().end() ? it->second : "the template \"" + path + "\" cannot be built";
    }
    return loaded;
}

// The builder runs after this returns, so the lambda holds its own copies of path and model. The
// id should equal the model's own id: a failure is filed under the path given here, but its
// message is worded with model.id.
void RegisterObjectTemplate(const std::string& id, std::function<const ObjectModel&()> model) {
    const std::string path = std::string(kObjectsPath) + id;
    engine::Resources::RegisterTemplate(path, [path, model] { return BuildObjectFor(path, model()); });
}

void RegisterLevelTemplates() {
    // The return type is spelled out because a plain lambda would return the model by value, and
    // the reference handed on would then point to a temporary that is gone.
    for (const std::string& id : ObjectModelIds())
        RegisterObjectTemplate(id, [id]() -> const ObjectModel& { return GetObjectModel(id); });
    engine::Resources::RegisterTemplate(kBombPath, BuildBomb);
    engine::Resources::RegisterTemplate(kHitAreaPath, BuildHitArea);
    engine::Resources::RegisterTemplate(kGroundPath, BuildGround);
}

}  // namespace brittle

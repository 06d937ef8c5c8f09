#include "app/PersonsEye.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "game/level/Bomb.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Level.h"
#include "game/level/TapTarget.h"
#include "game/level/Treasure.h"
#include "game/profile/Profile.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraMath.h"
#include "platform/render/MeshRenderer.h"
#include "platform/screen/Screen.h"
#include "platform/ui/EventSystem.h"

namespace brittle {
namespace {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

// Hull corners looked at per piece (a piece with more is sampled evenly).
constexpr size_t kCornersLooked = 12;
// How far each corner's sample is drawn in towards the piece's middle (a ray through the corner itself
// would graze the edge).
constexpr float kCornerInset = 0.25f;
// Unbroken pieces, in the order the person considers them, looked at for one tap.
constexpr int kPiecesLooked = 24;
// Seen points of the chosen piece whose room is weighed (those nearest the middle of what is seen).
constexpr size_t kPointsWeighed = 5;
// Speed, units a second, above which a knocked-off piece is seen flying.
constexpr float kFlyingSpeed = 0.2f;
// How much a "never" in reach weighs against a wanted strike, once the person is no longer patient.
constexpr float kRiskWeight = 3.0f;

bool Within(const engine::GameObject& object, const engine::GameObject& target) {
    return object.transform().IsChildOf(Ref<engine::Transform>(target.transform()));
}

// Whether an object shows on the picture: a renderer of its own or of its children is on.
bool Drawn(const engine::GameObject& object) {
    for (const auto& renderer : object.GetComponentsInChildren<engine::MeshRenderer>())
        if (renderer->enabled()) return true;
    return false;
}

// World points a person may see of an object: its hull corners drawn in towards the middle, and the middle.
std::vector<Vector3> SamplePoints(const engine::GameObject& object) {
    std::vector<Vector3> points;
    auto hull = object.GetComponent<engine::MeshCollider>();
    if (hull && hull->hasConvexHull()) {
        const auto& corners = hull->hullPoints();
        Vector3 middle(0);
        for (const Vector3& c : corners) middle += object.transform().TransformPoint(c);
        middle /= float(corners.size());
        points.push_back(middle);
        const size_t step = std::max<size_t>(1, corners.size() / kCornersLooked);
        for (size_t i = 0; i < corners.size(); i += step)
            points.push_back(glm::mix(object.transform().TransformPoint(corners[i]), middle, kCornerInset));
        return points;
    }
    auto renderer = object.GetComponentInChildren<engine::MeshRenderer>();
    if (!renderer) return {object.transform().position()};
    const engine::Bounds b = renderer->bounds();
    points.push_back(b.Center());
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.6f, 0.6f}) {
            Vector3 offset(0);
            offset[axis] = side;
            points.push_back(b.Center() + b.Extents() * offset);
        }
    return points;
}

}  // namespace

struct PersonsEye::Seen {
    std::vector<Vector2> points;  // screen points where the object shows
};

PersonsEye::PersonsEye(const Ref<Level>& level, float reach, float reaction, float turn)
    : mLevel(level),
      mView(level->levelCamera->drawnView()),
      mReach(reach),
      mReaction(reaction),
      mTurn(turn) {}

bool PersonsEye::FlyingNear(Vector2 point) const {
    const Vector3 right = mView.camera.rotation * Vector3(1, 0, 0);
    for (const auto& part : mLevel->breakableObject->parts) {
        if (!part || !part->broken() || !part->rigidbody) continue;
        const Vector3 velocity = part->rigidbody->velocity();
        if (glm::length(velocity) < kFlyingSpeed) continue;
        auto renderer = part->GetComponent<engine::MeshRenderer>();
        if (!renderer) continue;
        const engine::Bounds b = renderer->bounds();
        // Its flight on the picture over the reaction time, and its size there.
        const Vector3 from = mView.WorldToScreenPoint(b.Center());
        const Vector3 to = mView.WorldToScreenPoint(b.Center() + velocity * mReaction);
        const Vector3 edge = mView.WorldToScreenPoint(b.Center() + right * glm::length(b.Extents()));
        if (from.z <= 0 || to.z <= 0 || edge.z <= 0) continue;
        const Vector2 a(from.x, from.y), d = Vector2(to.x, to.y) - a;
        const float along =
            glm::dot(d, d) > 0 ? glm::clamp(glm::dot(point - a, d) / glm::dot(d, d), 0.f, 1.f) : 0.f;
        const float size = glm::length(Vector2(edge.x, edge.y) - a);
        if (glm::length(point - (a + along * d)) < size + mReach) return true;
    }
    return false;
}

PersonsEye::Seen PersonsEye::Look(const engine::GameObject& target) const {
    Seen seen;
    const auto events = engine::ui::EventSystem::current();
    for (const Vector3& world : SamplePoints(target)) {
        const Vector3 s = mView.WorldToScreenPoint(world);
        const Vector2 point(s.x, s.y);
        if (s.z <= 0 || point.x < 1 || point.y < 1 || point.x > float(engine::Screen::width()) - 1 ||
            point.y > float(engine::Screen::height()) - 1)
            continue;
        // The first drawn thing along the ray (triggers are never drawn, nor is a collider whose renderers
        // are off: a piece faded out before the camera, the hidden ground).
        const engine::Ray ray = mView.ScreenPointToRay(point);
        const engine::RaycastHit* first = nullptr;
        const auto hits =
            engine::Physics::RaycastAll(ray, Level::kTapDistance, engine::LayerMask::kDefaultRaycastLayers,
                                        engine::QueryTriggerInteraction::Ignore);
        for (const engine::RaycastHit& hit : hits)
            if (hit.collider && hit.distance > 0 && (!first || hit.distance < first->distance) &&
                Drawn(hit.collider->gameObject()))
                first = &hit;
        if (!first || !Within(first->collider->gameObject(), target)) continue;
        if (events && events->IsPointerOverGameObject(point)) continue;  // the interface is drawn over it
        seen.points.push_back(point);
    }
    return seen;
}

std::optional<Vector2> PersonsEye::AimAt(const engine::GameObject& target, const Seen& seen,
                                         bool patient) const {
    if (seen.points.empty()) return std::nullopt;
    const LevelKindRules& rules = RulesOf(Profile::currentLevel->info.kind);
    const bool chain = rules.target == LevelTarget::BlinkingPiece;
    // The blinking piece and the bomb are wanted themselves; elsewhere any unbroken piece will do.
    const bool targetOnly = chain || target.GetComponent<Bomb>();
    // What a tap at a screen point of this picture strikes, by the level's rule (its assist included).
    auto struck = [&](Vector2 p) -> std::optional<engine::RaycastHit> {
        const std::optional<TapStrike> strike = mLevel->ChooseTapAt(mView, p);
        if (!strike) return std::nullopt;
        return strike->hit;
    };
    auto unbroken = [](const engine::RaycastHit& hit) {
        auto part = hit.collider->GetComponent<BreakablePart>();
        return hit.collider->CompareTag("BreakablePart") && part && !part->broken();
    };
    auto wanted = [&](const std::optional<engine::RaycastHit>& hit) {
        if (!hit || !hit->collider) return false;
        return targetOnly ? Within(hit->collider->gameObject(), target) : unbroken(*hit);
    };
    // Where a stray blow loses the level, the person waits for flying pieces to pass.
    const bool careful = chain || rules.findCanShatter;
    auto never = [&](const std::optional<engine::RaycastHit>& hit) {
        if (!hit || !hit->collider) return false;
        if (rules.findCanShatter) return hit->collider->CompareTag("Treasure");
        if (chain) return unbroken(*hit) && !Within(hit->collider->gameObject(), target);
        return false;
    };

    // The middle of what is seen, and the seen points nearest it.
    Vector2 middle(0);
    for (const Vector2& p : seen.points) middle += p;
    middle /= float(seen.points.size());
    std::vector<Vector2> points = seen.points;
    std::sort(points.begin(), points.end(),
              [&](Vector2 a, Vector2 b) { return glm::length(a - middle) < glm::length(b - middle); });
    if (points.size() > kPointsWeighed) points.resize(kPointsWeighed);

    // Where a hand aiming at a point may land: the point, a ring at the full reach and one at half of it.
    std::vector<Vector2> hand = {Vector2(0)};
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.7853982f;
        hand.push_back(mReach * Vector2(std::cos(a), std::sin(a)));
    }
    for (int i = 0; i < 4; ++i) {
        const float a = 0.3926991f + float(i) * 1.5707963f;
        hand.push_back(0.5f * mReach * Vector2(std::cos(a), std::sin(a)));
    }

    std::optional<Vector2> best;
    float bestScore = 0;
    for (const Vector2& p : points) {
        int good = 0, bad = 0;
        for (const Vector2& h : hand) {
            const auto hit = struck(p + h);
            good += wanted(hit) ? 1 : 0;
            bad += never(hit) ? 1 : 0;
        }
        if (good == 0 || (patient && bad > 0)) continue;
        if (careful && FlyingNear(p)) continue;
        // A view still turning carries the piece on under the hand: where a stray blow loses, the person
        // taps only when the hand, landing where the piece was, still meets it and nothing else.
        if (careful && patient && mTurn > 0) {
            const auto here = struck(p);
            if (!here) continue;
            // The struck point as the turned view will show it, through this picture: the picture's content
            // moves by the difference, so what will lie under p lies that far back from p now.
            const Vector3 carried = glm::angleAxis(glm::radians(mTurn), Vector3(0, 1, 0)) * here->point;
            const Vector3 s = mView.WorldToScreenPoint(carried);
            const Vector2 from = p - (Vector2(s.x, s.y) - p);
            bool safe = wanted(struck(from));
            for (const Vector2& h : hand) safe = safe && !never(struck(from + h));
            if (!safe) continue;
        }
        const float score = float(good) - kRiskWeight * float(bad);
        if (!best || score > bestScore) {
            best = p;
            bestScore = score;
        }
    }
    return best;
}

std::optional<Vector2> PersonsEye::Aim(bool patient) const {
    const BreakableObject& object = *mLevel->breakableObject;
    const LevelTarget aimAt = RulesOf(Profile::currentLevel->info.kind).target;
    if (aimAt == LevelTarget::BlinkingPiece) {
        if (!object.chainPart || object.chainPart->broken()) return std::nullopt;
        const engine::GameObject& blinking = object.chainPart->gameObject();
        return AimAt(blinking, Look(blinking), patient);
    }

    std::vector<Ref<BreakablePart>> pieces;
    for (const auto& part : object.parts)
        if (part && !part->broken()) pieces.push_back(part);
    if (pieces.empty()) return std::nullopt;

    // Where on the picture the person strikes: in Bomb levels the bomb once it shows, until then the pieces
    // in front of where it lies; elsewhere the middle of what is left.
    std::optional<Vector3> towards;
    if (aimAt == LevelTarget::Bomb && mLevel->treasure && mLevel->treasure->bomb) {
        const engine::GameObject& bomb = mLevel->treasure->bomb->gameObject();
        if (auto point = AimAt(bomb, Look(bomb), patient)) return point;
        towards = bomb.transform().position();
    } else {
        engine::Bounds left;
        bool first = true;
        for (const auto& piece : pieces)
            if (auto renderer = piece->GetComponent<engine::MeshRenderer>()) {
                const engine::Bounds b = renderer->bounds();
                left = first ? b : engine::Bounds{glm::min(left.min, b.min), glm::max(left.max, b.max)};
                first = false;
            }
        if (!first) towards = left.Center();
    }
    const Vector3 middle = mView.WorldToScreenPoint(towards.value_or(object.transform().position()));
    auto order = [&](const Ref<BreakablePart>& piece) {
        const Vector3 s = mView.WorldToScreenPoint(piece->transform().position());
        return glm::length(Vector2(s.x, s.y) - Vector2(middle.x, middle.y));
    };
    std::sort(pieces.begin(), pieces.end(),
              [&](const auto& a, const auto& b) { return order(a) < order(b); });
    int looked = 0;
    for (const auto& piece : pieces) {
        if (++looked > kPiecesLooked) break;
        if (auto point = AimAt(piece->gameObject(), Look(piece->gameObject()), patient)) return point;
    }
    return std::nullopt;
}

}  // namespace brittle

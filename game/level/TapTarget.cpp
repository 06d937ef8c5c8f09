/*
 * Turns a touch into the thing it strikes, first by an exact ray and then by a search in screen
 * space. For the search, ChooseTap projects each candidate's corners into a convex outline,
 * measures the touch's distance to it and keeps the best within reach. It then casts a new ray
 * inside the chosen outline, because a strike needs a real hit on the collider and not just a 2D
 * point. The geometry helpers rely on outlines being convex and counter-clockwise, as ConvexHull2D
 * leaves them.
 */
#include "game/level/TapTarget.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "platform/device/Device.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/screen/Screen.h"

namespace brittle {

using engine::Vector2;
using engine::Vector3;

namespace {

// Outlines within this many pixels of each other count as equally near: the one nearer the camera wins.
constexpr float kTiePixels = 1.0f;
// How far inside its outline an assisted tap is cast, in pixels, so that the ray meets the piece.
constexpr float kInsetPixels = 1.5f;

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a. For o (0,0), a (1,0), b (0,1) it is 1, a counter-clockwise turn.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain: the convex hull, counter-clockwise, without repeated corners.
std::vector<Vector2> ConvexHull2D(std::vector<Vector2> points) {
    // The chain needs the points ordered by x, then y. Sorting also puts equal points side by
    // side, which std::unique needs to remove them.
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // One or two distinct points are returned as they are; the functions below treat them as a dot
    // or a segment.
    if (points.size() < 3) return points;
    std::vector<Vector2> hull(points.size() * 2);
    size_t k = 0;
    for (const Vector2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The lower chain is done; this walks back from the last point but one to build the upper
    // chain. `lower` keeps the popping from eating into the finished lower chain.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The walk back ends on the starting corner, which is now in the list twice. A square leaves k
    // at 5 and keeps 4 corners.
    hull.resize(k - 1);
    return hull;
}

Vector2 NearestOnSegment(Vector2 a, Vector2 b, Vector2 p) {
    const Vector2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // The clamp keeps the result between the ends of the segment. A segment of zero length, as a
    // one-point outline gives, yields `a` instead of a division by zero.
    const float t = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// In a counter-clockwise convex outline an inner point is never to the right of an edge. Points on
// an edge give 0 and count as inside; fewer than three corners enclose nothing.
bool Inside(const std::vector<Vector2>& outline, Vector2 p) {
    if (outline.size() < 3) return false;
    for (size_t i = 0; i < outline.size(); ++i)
        if (Cross(outline[i], outline[(i + 1) % outline.size()], p) < 0) return false;
    return true;
}

// The point of an outline nearest p (p itself inside it).
Vector2 NearestOnOutline(const std::vector<Vector2>& outline, Vector2 p) {
    if (outline.empty() || Inside(outline, p)) return p;
    Vector2 best = outline.front();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 q = NearestOnSegment(outline[i], outline[(i + 1) % outline.size()], p);
        if (const float d = glm::length(q - p); d < bestDistance) bestDistance = d, best = q;
    }
    return best;
}

// The mean of the corners, not the centre of area; for a convex outline it still lies within it.
Vector2 Centroid(const std::vector<Vector2>& outline) {
    Vector2 sum(0.0f);
    for (const Vector2& p : outline) sum += p;
    return outline.empty() ? sum : sum / float(outline.size());
}

// The corners that make an object's shape, in the world.
std::vector<Vector3> WorldCorners(const engine::GameObject& object) {
    std::vector<Vector3> corners;
    if (auto mesh = object.GetComponent<engine::MeshCollider>(); mesh && mesh->hasConvexHull()) {
        for (const Vector3& local : mesh->hullPoints())
            corners.push_back(object.transform().TransformPoint(local));
        return corners;
    }
    for (const auto& renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Bounds b = renderer->bounds();
        // The three low bits of i pick max or min for x, y and z: i = 5 (binary 101) is max x, min
        // y, max z.
        for (int i = 0; i < 8; ++i)
            corners.emplace_back(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                                 i & 4 ? b.max.z : b.min.z);
    }
    return corners;
}

// What the assist may pick by the level's kind.
std::vector<const engine::GameObject*> AssistCandidates(const TapRules& rules) {
    std::vector<const engine::GameObject*> candidates;
    if (rules.completed || !rules.object) return candidates;
    const LevelTarget target = RulesOf(rules.kind).target;
    if (target == LevelTarget::BlinkingPiece) {
        if (rules.object->chainPart && !rules.object->chainPart->broken())
            candidates.push_back(&rules.object->chainPart->gameObject());
        return candidates;
    }
    for (const auto& part : rules.object->parts)
        if (part && !part->broken() && part->gameObject().activeInHierarchy())
            candidates.push_back(&part->gameObject());
    if (target == LevelTarget::Bomb && rules.bomb && rules.bomb->activeInHierarchy())
        candidates.push_back(rules.bomb.Get());
    return candidates;
}

// The hit of a ray on this very object, if it meets it.
std::optional<engine::RaycastHit> HitOn(const engine::Ray& ray, const engine::GameObject& object,
                                        float maxDistance) {
    // Looks through all hits along the ray, not just the first, so a piece in front does not hide
    // the object asked for.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, maxDistance))
        if (hit.collider && &hit.collider->gameObject() == &object && hit.distance > 0) return hit;
    return std::nullopt;
}

}  // namespace

std::optional<engine::RaycastHit> ChooseTapTarget(const std::vector<engine::RaycastHit>& hits, LevelKind kind,
                                                  bool completed) {
    engine::RaycastHit kept;
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        const bool candidate =
            hit.collider->CompareTag("BreakablePart") || hit.collider->CompareTag("Bomb") ||
            (hit.collider->CompareTag("Treasure") && RulesOf(kind).findCanShatter && !completed);
        // Candidates at 5, 3 and 3 leave the first 3 kept: the second is not strictly smaller.
        if (candidate && (kept.distance == 0 || hit.distance < kept.distance)) kept = hit;
    }
    if (!(kept.distance > 0) || !kept.collider) return std::nullopt;
    return kept;
}

float TapAssistRadius() {
    const float perInch = engine::Screen::pixelsPerInch();
    // At 400 pixels per inch a phone reaches 7.5 / 25.4 * 400, about 118 pixels; a computer at 192
    // reaches 48.
    if (engine::Device::IsPhone()) return kTapAssistMillimetres / 25.4f * perInch;
    return kTapAssistPoints * perInch / 96.0f;
}

std::vector<Vector2> ScreenOutline(const engine::CameraView& view, const engine::GameObject& object) {
    std::vector<Vector2> points;
    for (const Vector3& corner : WorldCorners(object)) {
        const Vector3 s = view.WorldToScreenPoint(corner);
        // A single corner not beyond the near plane drops the whole outline, as its projection
        // could not be trusted. DistanceToOutline then gives infinity, so the assist cannot pick
        // the object.
        if (!(s.z > view.camera.nearClip)) return {};
        points.emplace_back(s.x, s.y);
    }
    return ConvexHull2D(std::move(points));
}

float DistanceToOutline(const std::vector<Vector2>& outline, Vector2 point) {
    // This test must come first: NearestOnOutline returns the point itself for an empty outline,
    // which would read as distance 0.
    if (outline.empty()) return std::numeric_limits<float>::infinity();
    return glm::length(NearestOnOutline(outline, point) - point);
}

std::optional<TapStrike> ChooseTap(const engine::CameraView& view, Vector2 screenPoint, const TapRules& rules,
                                   float maxDistance) {
    const engine::Ray ray = view.ScreenPointToRay(screenPoint);
    if (auto exact =
            ChooseTapTarget(engine::Physics::RaycastAll(ray, maxDistance), rules.kind, rules.completed))
        return TapStrike{*exact, false};
    if (!(rules.assistRadius > 0)) return std::nullopt;

    // The nearest outline within reach; as near, the piece nearer the camera.
    struct Pick {
        const engine::GameObject* object = nullptr;
        std::vector<Vector2> outline;
        float distance = 0, depth = 0;
    };
    std::optional<Pick> best;
    const Vector3 eye = view.camera.position;
    for (const engine::GameObject* candidate : AssistCandidates(rules)) {
        std::vector<Vector2> outline = ScreenOutline(view, *candidate);
        const float distance = DistanceToOutline(outline, screenPoint);
        if (!(distance <= rules.assistRadius)) continue;
        // Depth is measured to the object's position, not to its surface; it only settles near
        // ties.
        const float depth = glm::length(candidate->transform().position() - eye);
        // With the best at 10 pixels, a candidate at 8.9 wins at any depth, while one at 9.5 or
        // 10.6 wins only if it is nearer the camera.
        if (!best || distance < best->distance - kTiePixels ||
            (distance <= best->distance + kTiePixels && depth < best->depth))
            best = Pick{candidate, std::move(outline), distance, depth};
    }
    if (!best) return std::nullopt;

    // Cast just inside the outline at its point nearest the touch, then through its middle: the ray meets
    // the piece there even where others lie in front of it.
    const Vector2 edge = NearestOnOutline(best->outline, screenPoint);
    const Vector2 middle = Centroid(best->outline);
    const Vector2 inward = middle - edge;
    const float inwardLength = glm::length(inward);
    // When the middle is closer than the inset, the aim is the middle itself, which avoids
    // overshooting it and dividing by a length of zero.
    const Vector2 aim = inwardLength > kInsetPixels ? edge + inward / inwardLength * kInsetPixels : middle;
    // The middle is the second try if the ray near the edge slips past the collider; if both miss,
    // the tap strikes nothing.
    for (const Vector2& at : {aim, middle}) {
        if (auto hit = HitOn(view.ScreenPointToRay(at), *best->object, maxDistance))
            return TapStrike{*hit, true};
    }
    return std::nullopt;
}

}  // namespace brittle

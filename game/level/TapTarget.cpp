/*
 * Finds the struck collider in one pass over the ray's hits, so they need not be sorted.
 */
#include "game/level/TapTarget.h"

namespace brittle {

std::optional<engine::RaycastHit> ChooseTapTarget(const std::vector<engine::RaycastHit>& hits, LevelKind kind,
                                                  bool completed) {
    engine::RaycastHit kept;
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        const bool candidate =
            hit.collider->CompareTag("BreakablePart") || hit.collider->CompareTag("Bomb") ||
            (hit.collider->CompareTag("Treasure") && kind == LevelKind::Fragile && !completed);
        // Candidates at 2.0, 1.2 and 1.5 leave the second: 2.0 fills the empty slot, 1.2 is
        // nearer, 1.5 is not.
        if (candidate && (kept.distance == 0 || hit.distance < kept.distance)) kept = hit;
    }
    if (!(kept.distance > 0) || !kept.collider) return std::nullopt;
    return kept;
}

}  // namespace brittle

/*
 * Forwards the breaks of the gathered pieces and moves the blink along the chain with an index
 * that never goes back. Explode works on the gathered pieces, so it does nothing before Start has
 * run.
 */
#include "game/level/BreakableObject.h"

#include "game/level/BreakablePart.h"

namespace brittle {

void BreakableObject::Start() {
    parts = GetComponentsInChildren<BreakablePart>();
    for (const auto& part : parts) {
        part->OnBreak.Add(engine::Ref<engine::Object>(this),
                          [this](engine::Ref<BreakablePart> broken) { OnPartBreak.Invoke(broken); });
    }
}

void BreakableObject::Explode() {
    const engine::Vector3 center = transform().position();
    for (const auto& part : parts) {
        if (part) part->Explode(center);
    }
}

void BreakableObject::SwitchToNextChainPart() {
    if (chainPart) {
        chainPart->StopBlink();
        chainPart = {};
    }
    const auto count = int32_t(chainParts.size());
    while (mChainPartIndex < count) {
        // Advancing first turns the initial -1 into 0. From index 0 with piece 1 broken, the walk
        // stops at 2; once at count, further calls choose nothing.
        ++mChainPartIndex;
        if (mChainPartIndex == count) return;
        const auto& candidate = chainParts[size_t(mChainPartIndex)];
        if (candidate && !candidate->broken()) {
            chainPart = candidate;
            chainPart->StartBlink();
            return;
        }
    }
}

bool BreakableObject::IsAllChainPartsBroken() const {
    for (const auto& part : chainParts) {
        // Empty references count as broken.
        if (part && !part->broken()) return false;
    }
    return true;
}

}  // namespace brittle

/*
 * Gathers an object's pieces, turns their contacts into a graph of indices and passes their breaks
 * on. A piece's OnBreak leads to OnPartBreak and then to the search for pieces left hanging, whose
 * Loosen calls come back through the same handler. The chain methods work beside this, on
 * chainParts and an index that only moves forward.
 */
#include "game/level/BreakableObject.h"

#include <unordered_map>

#include "game/level/BreakablePart.h"

namespace brittle {

void BreakableObject::Start() {
    parts = GetComponentsInChildren<BreakablePart>();
    std::unordered_map<const BreakablePart*, size_t> index;
    for (size_t i = 0; i < parts.size(); ++i) index.emplace(parts[i].Get(), i);
    mContacts.assign(parts.size(), {});
    for (size_t i = 0; i < parts.size(); ++i) {
        // A neighbour that was not gathered into parts has no index and gets no contact.
        for (const auto& neighbour : parts[i]->neighbours)
            if (auto it = index.find(neighbour.Get()); it != index.end()) mContacts[i].push_back(it->second);
        parts[i]->OnBreak.Add(engine::Ref<engine::Object>(this), [this](engine::Ref<BreakablePart> broken) {
            OnPartBreak.Invoke(broken);
            DropLoosePieces();
        });
    }
}

void BreakableObject::DropLoosePieces() {
    if (!contactGraph || mDropping) return;
    // What still stands: every unbroken piece on the ground, and every unbroken piece touching one that
    // stands.
    std::vector<char> stands(parts.size(), 0);
    std::vector<size_t> todo;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] && !parts[i]->broken() && parts[i]->onGround) {
            stands[i] = 1;
            todo.push_back(i);
        }
    }
    // Support passes from piece i to the pieces it lists. With contacts 0-1-2 and only 0 on the
    // ground, breaking 1 leaves 0 standing, so 2 is dropped.
    while (!todo.empty()) {
        const size_t i = todo.back();
        todo.pop_back();
        for (size_t j : mContacts[i]) {
            if (stands[j] || !parts[j] || parts[j]->broken()) continue;
            stands[j] = 1;
            todo.push_back(j);
        }
    }
    // Dropping only what no longer stands changes nothing for what does: one look settles it.
    mDropping = true;
    for (size_t i = 0; i < parts.size(); ++i)
        if (!stands[i] && parts[i] && !parts[i]->broken()) parts[i]->Loosen();
    mDropping = false;
}

void BreakableObject::Explode() {
    const engine::Vector3 center = transform().position();
    // Keeping the earlier value means an explosion set off by a listener during a drop does not
    // clear the drop's own guard.
    const bool dropping = mDropping;
    mDropping = true;
    for (const auto& part : parts) {
        if (part) part->Explode(center);
    }
    mDropping = dropping;
}

void BreakableObject::SwitchToNextChainPart() {
    if (chainPart) {
        chainPart->StopBlink();
        chainPart = {};
    }
    const auto count = int32_t(chainParts.size());
    // With three chain pieces and piece 1 broken, successive calls move the index from -1 to 0, 2
    // and 3; further calls leave it at 3.
    while (mChainPartIndex < count) {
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
        if (part && !part->broken()) return false;
    }
    return true;
}

}  // namespace brittle

#pragma once
// BreakableObject: the root of a breakable object's template ("Objects/" + object id). When it starts it
// gathers its pieces (every active BreakablePart at or below its root, in hierarchy order) and relays each
// piece's first break through OnPartBreak, which the level and its progress indicator follow.
//
// The chain of a Chain level: chainParts in the order they must be broken; exactly one of them at a time
// (chainPart) blinks. The index walks
//   -1 (none chosen yet) -> each unbroken chain piece in turn (broken ones are skipped) -> chainParts.size()
//   (used up: no current piece).
//
// Pieces that hang in the air fall: with `contactGraph` set (the template gave every piece its neighbours
// and whether it stands on the ground), every break is followed, at once and inside the same break, by a
// look at what still holds: an unbroken piece with no way down to the ground through unbroken pieces
// comes loose (BreakablePart::Loosen) and is reported like any break. A group of pieces that hold each
// other but nothing below falls together. An explosion breaks everything anyway: it does not look.
//
// Content contract: chainParts and the pieces are live; every piece has a rigid body, and a chain piece a
// mesh renderer too.

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace brittle {

class BreakablePart;

class BreakableObject : public engine::Behaviour<BreakableObject> {
public:
    // Once per piece, when it first breaks (inside the break: a trigger callback of a physics step, or the
    // caller of Explode).
    engine::Event<engine::Ref<BreakablePart>> OnPartBreak;
    engine::Ref<engine::Transform> treasurePoint;  // where the treasure sits, inside the object
    engine::Ref<engine::Transform> bombPoint;      // where the bomb sits in Bomb levels, inside the object
    std::vector<engine::Ref<BreakablePart>> chainParts;  // set per template
    std::string hitSound;                                // the effect played for each tap on a piece
    std::vector<engine::Ref<BreakablePart>> parts;       // every piece; gathered when the object starts
    engine::Ref<BreakablePart> chainPart;                // the blinking chain piece, or none
    bool contactGraph = false;  // the pieces carry their contacts: pieces left hanging fall
    float radius = 0;           // of the object's bounding sphere as built, units

    // Breaks every piece with an explosion about the root's world position; pieces broken already are
    // thrown again but not reported again.
    void Explode();
    // Moves the blink to the next unbroken chain piece (none when the chain is used up).
    void SwitchToNextChainPart();
    // True when every chain piece is broken (true for an empty chain).
    bool IsAllChainPartsBroken() const;
    int chainPartIndex() const { return mChainPartIndex; }

protected:
    void Start() override;

private:
    void DropLoosePieces();

    int32_t mChainPartIndex = -1;
    bool mDropping = false;  // inside DropLoosePieces or Explode: breaks there start no look of their own
    std::vector<std::vector<size_t>> mContacts;  // per entry of parts: the indices of its neighbours
};

}  // namespace brittle

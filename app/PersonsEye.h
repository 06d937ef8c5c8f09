#pragma once
// PersonsEye: what a person playing the level sees in the frame just drawn, and where they would aim in it
// (the autoplay bot's --human mode). Called after a frame has run, it sees the world exactly as that frame
// drew it: the level camera where it stood, every piece where it was drawn.
//
// A piece is seen when one of its sample points (the corners of its hull, drawn a quarter of the way in
// towards its middle, and the middle itself) lies on screen, away from the interface, and the first drawn
// thing a ray from the camera through that point meets is the piece itself (no other piece, fallen piece,
// find or ground in front of it; a collider whose renderers are off is not drawn). A piece that is hidden
// everywhere, or off screen, is not seen, so it is not chosen.
//
// Of the seen points of the piece it picks, the person aims at the one with the most room around it: the
// taps a hand could land within its reach (a ring of points around it) strike what the person wants,
// by the level's own rule (Level::ChooseTapAt, the tap assist included). What the person wants, by kind:
//
//   kind      picks                                             wants a tap to strike   never
//   Regular   the seen piece nearest the middle of what is      any unbroken piece
//             left, on the picture
//   Time      as Regular, once the countdown is over            any unbroken piece
//   Chain     the blinking piece, when it is seen               the blinking piece      another unbroken
//                                                                                       piece
//   Bomb      the bomb once it is seen, else the seen piece     the bomb / any
//             nearest the bomb on the picture (digging to it)   unbroken piece
//   Fragile   as Regular, where the hand has room beside the    any unbroken piece      the gem
//             gem
//
// A point that reaches a "never" within the hand's reach is not aimed at while the person is patient: after
// kPatience seconds the least risky point is taken. Where a stray blow loses the level (Chain, Fragile), the
// person also waits while a knocked-off piece flies across the point: a blow on it would land beside the
// piece aimed at, and while the view turns it taps only where the piece, carried on by the turn, still
// lies under its hand.

#include <optional>

#include "platform/engine/Engine.h"
#include "platform/render/CameraMath.h"

namespace brittle {

class Level;

class PersonsEye {
public:
    // reach: how far from the aimed point, in pixels, a person's tap may land; reaction: seconds from this
    // frame to the tap; turn: degrees the view may turn about the object meanwhile (the view circles the
    // vertical axis through the origin).
    PersonsEye(const engine::Ref<Level>& level, float reach, float reaction, float turn);

    // The screen point (pixels from the bottom-left) the person aims at in this frame, or none when
    // nothing they want is seen. patient: whether a risky point is still refused.
    std::optional<engine::Vector2> Aim(bool patient) const;

    // Seconds a person waits for a better view before taking a risky point: a whole turn of the view.
    static constexpr float kPatience = 6.0f;

private:
    struct Seen;
    Seen Look(const engine::GameObject& target) const;
    std::optional<engine::Vector2> AimAt(const engine::GameObject& target, const Seen& seen,
                                         bool patient) const;
    bool FlyingNear(engine::Vector2 point) const;

    engine::Ref<Level> mLevel;
    engine::CameraView mView;  // the picture just drawn
    float mReach;
    float mReaction;
    float mTurn;
};

}  // namespace brittle

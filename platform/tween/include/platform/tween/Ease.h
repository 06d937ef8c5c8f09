#pragma once
// Easing curves of tweens: the standard polynomial formulas, t and the result in [0, 1].
//
//   Linear      t
//   InQuad      t²                          OutQuad     1 − (1 − t)²
//   InOutQuad   t < ½: 2t²    else 1 − (−2t + 2)² / 2
//   InCubic     t³                          OutCubic    1 − (1 − t)³
//   InOutCubic  t < ½: 4t³    else 1 − (−2t + 2)³ / 2

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };

// The eased value of t (t limited to [0, 1]).
float Evaluate(Ease ease, float t);

}  // namespace engine

#pragma once
// MissMark: the answer on screen to a tap that struck nothing. At each miss a copy of `source` (an inactive
// interface element under the same parent, with a canvas group) appears where the tap landed, grows a
// little and fades out over kSeconds of real time, then goes. The parent covers the screen and catches no
// pointer: the marks never stand in the way of a tap.

#include "platform/engine/Engine.h"

namespace brittle {

class MissMark : public engine::Behaviour<MissMark> {
public:
    static constexpr float kSeconds = 0.45f;
    static constexpr const char* kPrefix = "MissMark (";

    engine::Ref<engine::GameObject> source;

    // A mark at a screen point (pixels from the bottom-left).
    void Show(engine::Vector2 screenPoint);
    // The marks on screen now.
    int shown() const;

private:
    int mCount = 0;
};

}  // namespace brittle

#pragma once
// StuckHint: when a player has broken nothing for a while, the pieces that are left show themselves. After
// kIdleSeconds of game time without a break in a level that has started and is not decided, the rim light
// of every piece a tap should strike pulses (a bright rim that widens over the piece and fades back, every
// kPulseSeconds): every unbroken piece, and in a Chain level the blinking one alone. The next break, the
// level's result or the level's end puts every piece's own look back, and the wait starts again.
//
// The rim is drawn by every lit shader (opaque, see-through glass, the blinking piece), so it shows on
// every material. Pieces that share a material share its hinting copy, so they are still drawn together.
//
// On the level controller's object; it finds the level through Level::instance.

#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"

namespace engine {
class MeshRenderer;
}

namespace brittle {

class BreakablePart;

class StuckHint : public engine::Behaviour<StuckHint> {
public:
    static constexpr float kIdleSeconds = 4.0f;
    static constexpr float kPulseSeconds = 1.2f;
    // The rim at the pulse's height: colour (added light) and power (lower is wider).
    static inline const engine::Color kRimColor{1.6f, 1.25f, 0.3f, 1.0f};
    static constexpr float kRimPower = 0.7f;

    bool showing() const { return mShowing; }
    // The pulse now, 0 (the piece's own rim) to 1 (the hint's), 0 when not showing.
    float pulse() const { return mPulse; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Show();
    void Hide();
    void Apply(float pulse);

    engine::Ref<engine::Object> mWatched;  // the object whose breaks are followed
    double mLastBreak = -1;                // game time
    bool mShowing = false;
    double mShownAt = 0;
    float mPulse = 0;
    struct Hinted {
        engine::Ref<engine::MeshRenderer> renderer;
        std::shared_ptr<engine::Material>
            own;  // its material before the hint (none: its own copy was changed)
    };
    std::vector<Hinted> mHinted;
    // Each hinting material with the rim and power it had before.
    struct Rim {
        engine::Color color;
        float power;
    };
    std::map<std::shared_ptr<engine::Material>, Rim> mMaterials;
};

}  // namespace brittle

#include "game/level/Ground.h"

#include "game/profile/Profile.h"
#include "platform/render/MeshRenderer.h"

namespace brittle {

void Ground::Start() {
    if (Profile::currentLevel) {
        const LevelInfo& info = Profile::currentLevel->info;
        auto renderer = GetComponent<engine::MeshRenderer>();
        if (renderer && renderer->sharedMaterial()) {
            engine::Material& material = *renderer->sharedMaterial();
            material.SetColor("_Color", info.backColor);
            material.SetColor("_MaskColor", info.backColor);
            material.SetColor("_RimColor", info.rimColor);
        }
    } else {
        engine::Log::Warning("Ground: no current level; the ground keeps its colours");
    }
    // The turn from the count's last two bits: 90 degrees times a count that has grown into the hundreds
    // (a long session, hundreds of levels) is no longer a quarter turn in floats.
    transform().SetEulerAngles(engine::Vector3(0, float(index % 4) * 90.f, 0));
    ++index;
}

}  // namespace brittle

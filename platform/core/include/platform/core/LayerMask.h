#pragma once
// Layers: 32 numbered layers (0..31) that cameras and ray casts filter by. Built in: "Default" 0,
// "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5. The game registers more by name.
// The table is shared by every engine in the process.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);  // everything but "Ignore Raycast"

    // The layer of this name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it has none.
    static std::string LayerToName(int layer);
    // The bits of the named layers; unknown names are skipped.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Names the first free layer from 8 up and returns it; an existing name returns its layer; -1 (with an
    // error line) when every layer is taken.
    static int Register(std::string_view name);
    // Names a given layer; false (with an error line) when it is out of range or named otherwise already.
    static bool Register(std::string_view name, int layer);
};

}  // namespace engine

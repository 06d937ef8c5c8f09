/*
 * Keeps one process-wide table of 32-bit-mask layer names, where a layer's number is its index and
 * an empty string marks a free layer. Lookups, masks and both forms of registration work on that
 * table, which is filled with the built-in names on first use.
 */
#include "platform/core/LayerMask.h"

#include <array>

#include "platform/core/Log.h"

namespace engine {

namespace {
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 3,
    // the first gap in the built-in table.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[size_t(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[size_t(layer)];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        // Unknown names add no bit and raise no error. "Default" and "Water" give 1 | 16 = 17.
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

int LayerMask::Register(std::string_view name) {
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    // Automatic numbering starts at 8, so the gaps at 3, 6 and 7 can be filled only by the
    // overload that takes a layer.
    for (int i = 8; i < kLayerCount; ++i) {
        if (names[size_t(i)].empty()) {
            names[size_t(i)] = std::string(name);
            return i;
        }
    }
    Log::Error("Layers: no free layer left for \"{}\"", name);
    return -1;
}

bool LayerMask::Register(std::string_view name, int layer) {
    if (layer < 0 || layer >= kLayerCount || name.empty()) {
        Log::Error("Layers: cannot name layer {} \"{}\"", layer, name);
        return false;
    }
    auto& names = Names();
    // Repeating the same registration succeeds, but a name may not sit on two layers: "Water" on
    // layer 9 is refused because layer 4 has it.
    if (names[size_t(layer)] == name) return true;
    if (!names[size_t(layer)].empty() || NameToLayer(name) >= 0) {
        Log::Error("Layers: layer {} \"{}\" clashes with an existing name", layer, name);
        return false;
    }
    names[size_t(layer)] = std::string(name);
    return true;
}

}  // namespace engine

#pragma once
// Internal: the enabled cameras, lights, mesh renderers and particle effects of an engine, in the order they
// were enabled. Each component joins in OnEnable and leaves in OnDisable (which also runs before it is
// destroyed, and for every object when an engine ends), so the render system never walks the whole scene to
// find them. Each engine has its own (kept with the engine's state); code outside the renderer asks
// RenderQueries.h.

#include <algorithm>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleEffect;

namespace detail {

template <class T>
class EnabledList {
public:
    void Add(T* component) { mItems.emplace_back(component); }
    void Remove(T* component) {
        auto it = std::find(mItems.begin(), mItems.end(), Ref<T>(component));
        if (it != mItems.end()) mItems.erase(it);
    }
    // The members still alive, in enabling order.
    const std::vector<Ref<T>>& Live() {
        std::erase_if(mItems, [](const Ref<T>& r) { return !r; });
        return mItems;
    }

private:
    std::vector<Ref<T>> mItems;
};

struct RenderRegistry {
    EnabledList<Camera> cameras;
    EnabledList<Light> lights;
    EnabledList<MeshRenderer> renderers;
    EnabledList<ParticleEffect> particles;

    // The current engine's.
    static RenderRegistry& Get();
};

}  // namespace detail
}  // namespace engine

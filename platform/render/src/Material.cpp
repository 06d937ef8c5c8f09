/*
 * Looks up a material's values by property name, one map per kind of value; what was not set
 * yields the caller's fallback or, for a texture, an empty pointer.
 */
#include "platform/render/Material.h"

namespace engine {

Color Material::GetColor(const std::string& name, const Color& fallback) const {
    auto it = mColors.find(name);
    return it == mColors.end() ? fallback : it->second;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = mFloats.find(name);
    return it == mFloats.end() ? fallback : it->second;
}

Vector4 Material::GetVector(const std::string& name, const Vector4& fallback) const {
    auto it = mVectors.find(name);
    return it == mVectors.end() ? fallback : it->second;
}

const std::shared_ptr<Texture>& Material::GetTexture(const std::string& name) const {
    // Returned by reference, so the empty result has to outlive the call.
    static const std::shared_ptr<Texture> none;
    auto it = mTextures.find(name);
    return it == mTextures.end() ? none : it->second;
}

}  // namespace engine

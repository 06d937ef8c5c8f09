#pragma once
// A material: the name of a shader plus named properties ("_Color", "_RimColor", "_MaskColor",
// "_MainTex"...). A value type: copying gives an independent material, which is how a renderer gets its own
// copy while others keep sharing the original. Textures are shared between copies (they are assets, not
// material state).
//
// Property names match the shader's uniform names; a property the shader does not use is kept and ignored,
// and a uniform the material does not set takes the shader's default (see Shaders.h for each shader's
// properties).

#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/RenderResources.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string shader) : mShader(std::move(shader)) {}

    const std::string& Shader() const { return mShader; }
    void SetShader(std::string shader) { mShader = std::move(shader); }

    void SetColor(const std::string& name, const Color& value) { mColors[name] = value; }
    void SetFloat(const std::string& name, float value) { mFloats[name] = value; }
    void SetVector(const std::string& name, const Vector4& value) { mVectors[name] = value; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
        mTextures[name] = std::move(texture);
    }

    bool HasColor(const std::string& name) const { return mColors.count(name) != 0; }
    bool HasFloat(const std::string& name) const { return mFloats.count(name) != 0; }
    bool HasVector(const std::string& name) const { return mVectors.count(name) != 0; }
    bool HasTexture(const std::string& name) const { return mTextures.count(name) != 0; }

    // The value of a property, or the fallback when the material does not set it.
    Color GetColor(const std::string& name, const Color& fallback = Color(1, 1, 1, 1)) const;
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    Vector4 GetVector(const std::string& name, const Vector4& fallback = Vector4(0.0f)) const;
    // Null when the material has no such texture.
    const std::shared_ptr<Texture>& GetTexture(const std::string& name) const;

    // The shader's colour ("_Color"), for the common case.
    Color MainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& value) { SetColor("_Color", value); }

    const std::map<std::string, Color>& Colors() const { return mColors; }
    const std::map<std::string, float>& Floats() const { return mFloats; }
    const std::map<std::string, Vector4>& Vectors() const { return mVectors; }
    const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return mTextures; }

    // Drawn with both faces (ground planes, leaves, thin shards); back faces are culled otherwise.
    bool doubleSided = false;

    // The same shader, the same properties with the same values (the same textures), the same faces: two
    // such materials draw alike (the renderer draws a run of them in one call).
    bool operator==(const Material& other) const = default;

private:
    std::string mShader = "Lit";
    std::map<std::string, Color> mColors;
    std::map<std::string, float> mFloats;
    std::map<std::string, Vector4> mVectors;
    std::map<std::string, std::shared_ptr<Texture>> mTextures;
};

}  // namespace engine

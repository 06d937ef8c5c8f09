#pragma once
// The built-in shaders and the material properties each reads. A property a material does not set takes the
// default shown. Colours are straight alpha; every lit shader takes the frame's directional light, its shadow
// map and the ambient colour.
//
// clang-format off
// | shader   | properties (default)                                          | drawn                          |
// |----------|---------------------------------------------------------------|--------------------------------|
// | Lit      | _Color (white), _MainTex (white), _RimColor (black),          | opaque; blended after the      |
// |          | _RimPower (2.5)                                               | opaque items when _Color.a < 1 |
// | Ground   | as Lit, plus _MaskColor (the camera's background colour),     | opaque, receives shadows       |
// |          | _FadeStart (0.55): towards the edge of its uv square (distance |                                |
// |          | from uv (0.5, 0.5), 0.5 = the edge midpoints) the lit colour   |                                |
// |          | fades into _MaskColor, reaching it at the edge midpoints      |                                |
// | Blinking | as Lit, plus _Emission (1): that share of the colour is        | opaque                         |
// |          | _Color itself, unlit, so a blinking piece shows its colour    |                                |
// |          | as it is, in shadow, through glass or lit                     |                                |
// | Unlit    | _Color (white), _MainTex (white); times the vertex colour     | blended, after opaque items    |
//
// Lit light: albedo = _Color * _MainTex * vertex colour;
//   colour = albedo * (ambient + light * max(dot(N, L), 0) * shadow) + _RimColor * pow(1 - max(dot(N, V), 0), _RimPower)
// Internal shaders: the particle sprites, the interface overlay, the shadow depth pass and the full-screen copy.
// clang-format on

namespace engine {

inline constexpr const char* kBuiltInShaders[] = {"Lit", "Ground", "Blinking", "Unlit"};

}  // namespace engine

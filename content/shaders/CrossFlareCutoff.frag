// The glow's first pass: keeps the bright parts of the glow layers' picture (drawn on black), scaled down
// to the blur's resolution. _Lum scales the brightness; what stays below _LumCutoff goes black, and what
// rises above it is kept in proportion, so the brightest highlights flare most.
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
uniform float _Lum;
uniform float _LumCutoff;

void main() {
    vec4 c = texture(_MainTex, v_uv);
    float luminance = dot(c.rgb, vec3(0.299, 0.587, 0.114)) * _Lum;
    float keep = max(luminance - _LumCutoff, 0.0) / max(1.0 - _LumCutoff, 0.001);
    fragColor = vec4(c.rgb * _Lum * keep, 1.0);
}

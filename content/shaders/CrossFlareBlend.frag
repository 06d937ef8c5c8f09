// The glow's last pass: the camera's picture with both streaks of the cross added as light, screen-blended
// (1 - (1 - picture)(1 - glow)) so that a glowing find keeps its own shading under its flare instead of
// burning to a flat colour.
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
uniform sampler2D _BlurTexH;
uniform sampler2D _BlurTexV;

void main() {
    vec4 c = texture(_MainTex, v_uv);
    vec3 glow = min(texture(_BlurTexH, v_uv).rgb + texture(_BlurTexV, v_uv).rgb, vec3(1.0));
    fragColor = vec4(c.rgb + glow * (vec3(1.0) - c.rgb), c.a);
}

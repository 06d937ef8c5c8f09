// The glow's last pass: the camera's picture with both streaks of the cross added as light.
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
uniform sampler2D _BlurTexH;
uniform sampler2D _BlurTexV;

void main() {
    vec4 c = texture(_MainTex, v_uv);
    vec3 glow = texture(_BlurTexH, v_uv).rgb + texture(_BlurTexV, v_uv).rgb;
    fragColor = vec4(min(c.rgb + glow, vec3(1.0)), c.a);
}

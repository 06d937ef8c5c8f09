// One streak of the glow's cross: the bright parts smeared along a direction, both ways. _Off1 .. _Off4
// hold the eight steps along the direction (xy and zw each one step), _BlurOffset scales a step into
// texture units, and _Weight1, _Weight2 weigh the steps, nearest first.
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
uniform vec4 _Off1;
uniform vec4 _Off2;
uniform vec4 _Off3;
uniform vec4 _Off4;
uniform vec4 _BlurOffset;
uniform vec4 _Weight1;
uniform vec4 _Weight2;

vec3 Both(vec2 step) {
    vec2 d = step * _BlurOffset.xy;
    return texture(_MainTex, v_uv + d).rgb + texture(_MainTex, v_uv - d).rgb;
}

void main() {
    vec3 sum = texture(_MainTex, v_uv).rgb * 0.5;
    sum += Both(_Off1.xy) * _Weight1.x + Both(_Off1.zw) * _Weight1.y;
    sum += Both(_Off2.xy) * _Weight1.z + Both(_Off2.zw) * _Weight1.w;
    sum += Both(_Off3.xy) * _Weight2.x + Both(_Off3.zw) * _Weight2.y;
    sum += Both(_Off4.xy) * _Weight2.z + Both(_Off4.zw) * _Weight2.w;
    fragColor = vec4(sum, 1.0);
}

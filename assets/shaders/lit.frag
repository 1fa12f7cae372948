// One directional light with a filtered shadow map, plus an even ambient term.
//
// The shadow is the hardware's depth comparison with bilinear filtering, taken at the 3 x 3 texel
// centres around the point: a smooth edge about three texels wide, with no pattern of its own (the
// map has one level and is read with textureLod, as the lookups sit in a branch).
// A soft edge blends the surface's fully lit and fully shadowed colours, each as the screen shows
// it (clamped to white), rather than dimming the light before the clamp: where the light and the
// ambient together light a surface beyond white, dimming first would keep the strongest channel
// pinned at white while the others fall, a band of stronger colour around every shadow.
precision highp float;
precision highp sampler2DShadow;

in vec3 vNormal;
in vec4 vShadowPosition;
in vec2 vUv;
in vec4 vColor;

uniform vec4 uColor;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform float uShadowDepthBias;
uniform sampler2DShadow uShadowMap;

layout(location = 0) out vec4 fragColor;

float Visibility() {
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
  // Beyond the farthest caster a receiver compares as the farthest depth there is.
  float depth = min(p.z, 1.0) - uShadowDepthBias;
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      sum += textureLod(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, depth), 0.0);
    }
  }
  return sum / 9.0;
}

void main() {
  // A back face is drawn only for a double-sided material: it is lit as the front of its own side.
  vec3 n = gl_FrontFacing ? normalize(vNormal) : -normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec4 base = uColor * vColor;
  vec3 direct = uLightColor * diffuse;
  vec3 lit = min(base.rgb * (uAmbientColor + direct), 1.0);
  if (uShadowStrength > 0.0 && diffuse > 0.0) {
    vec3 shadowed = min(base.rgb * (uAmbientColor + direct * (1.0 - uShadowStrength)), 1.0);
    lit = mix(shadowed, lit, Visibility());
  }
  fragColor = vec4(lit, base.a);
}

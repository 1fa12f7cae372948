// One directional light with a filtered shadow map, plus an even ambient term.
//
// The shadow is the hardware's depth comparison with bilinear filtering, taken at the 3 x 3 texel
// centres around the point: a smooth edge about three texels wide, with no pattern of its own (the
// map has one level and is read with textureLod, as the lookups sit in a branch).
// Where the light and the ambient together light a surface beyond white, the colour rolls off
// smoothly towards white instead of being clipped channel by channel: clipping would keep the
// strongest channel pinned while the others fall in a shadow's soft edge, which shows as a
// coloured halo around every shadow.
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

// Linear up to kKnee, then an exponential shoulder that meets 1 only far above it, with the same
// slope at the knee.
vec3 RollOff(vec3 c) {
  const float kKnee = 0.7;
  vec3 over = max(c - kKnee, 0.0);
  vec3 rolled = kKnee + (1.0 - kKnee) * (1.0 - exp(-over / (1.0 - kKnee)));
  return mix(c, rolled, step(kKnee, c));
}

void main() {
  // A back face is drawn only for a double-sided material: it is lit as the front of its own side.
  vec3 n = gl_FrontFacing ? normalize(vNormal) : -normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  float shadow = uShadowStrength > 0.0 && diffuse > 0.0 ? mix(1.0, Visibility(), uShadowStrength) : 1.0;
  vec3 light = uAmbientColor + uLightColor * diffuse * shadow;
  vec4 base = uColor * vColor;
  fragColor = vec4(RollOff(base.rgb * light), base.a);
}

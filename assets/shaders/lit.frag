// One directional light with a filtered shadow map (taps 1.6 texels apart for a soft edge), plus an
// even ambient term.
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
uniform sampler2DShadow uShadowMap;

layout(location = 0) out vec4 fragColor;

float Visibility() {
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.6, p.z - 0.001));
    }
  }
  return sum / 9.0;
}

void main() {
  // A back face is drawn only for a double-sided material: it is lit as the front of its own side.
  vec3 n = gl_FrontFacing ? normalize(vNormal) : -normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  float shadow = uShadowStrength > 0.0 ? mix(1.0, Visibility(), uShadowStrength) : 1.0;
  vec3 light = uAmbientColor + uLightColor * diffuse * shadow;
  vec4 base = uColor * vColor;
  fragColor = vec4(base.rgb * light, base.a);
}

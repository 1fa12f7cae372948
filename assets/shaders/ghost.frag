// A see-through ghost in the material's colour: faint where the surface faces the camera, brighter
// and more solid towards its outline, so the missing part's shape reads without hiding what is behind.
precision highp float;

in vec3 vViewNormal;
in vec3 vViewPosition;

uniform vec4 uColor;

layout(location = 0) out vec4 fragColor;

void main() {
  float facing = abs(dot(normalize(vViewNormal), normalize(vViewPosition)));
  float rim = pow(1.0 - facing, 2.0);
  vec3 colour = uColor.rgb * (0.8 + 0.2 * facing) + vec3(0.35 * rim);
  fragColor = vec4(min(colour, vec3(1.0)), clamp(uColor.a + 0.5 * rim, 0.0, 1.0));
}

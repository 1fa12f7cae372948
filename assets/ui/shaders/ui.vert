// Canvas geometry, batched per canvas. A mesh vertex has no colour slot, so the colour comes in
// the normal (rgb) and its alpha in uv.x. An overlay canvas gives positions in screen pixels and
// uPixelToClip maps them to clip space (scale xy, offset zw); a camera canvas gives world positions.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform float uOverlay;
uniform vec4 uPixelToClip;

out vec4 vColor;

void main() {
  vColor = vec4(aNormal, aUv.x) * uColor;
  if (uOverlay > 0.5) {
    gl_Position = vec4(aPosition.xy * uPixelToClip.xy + uPixelToClip.zw, 0.0, 1.0);
  } else {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
  }
}

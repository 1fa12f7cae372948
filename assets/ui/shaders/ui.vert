// Canvas geometry, batched per canvas, coloured by its vertex colour. An overlay canvas gives positions in screen pixels and
// uPixelToClip maps them to clip space (scale xy, offset zw); a camera canvas gives world positions.
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform float uOverlay;
uniform vec4 uPixelToClip;

out vec4 vColor;

void main() {
  vColor = aColor * uColor;
  if (uOverlay > 0.5) {
    gl_Position = vec4(aPosition.xy * uPixelToClip.xy + uPixelToClip.zw, 0.0, 1.0);
  } else {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
  }
}

// Outline shell: the mesh grown by uOutlineWidth pixels on screen.
//
// Each vertex moves in clip space along the screen direction of its normal, by the same number
// of pixels wherever the object is, so the ring keeps its width at any distance. The mesh should
// carry one normal per corner position (the outline runner smooths hard edges), or the faces of
// a hard corner part and leave a gap. The shell is also pulled towards the eye by twice its width
// (in metres at the vertex's distance), so that the ground an object stands on does not cut the
// ring along the line where they touch. A width of 0 draws the mesh where it is.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;

uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform float uOutlineWidth;    // pixels
uniform vec4 uOutlineViewport;  // xy: the target's size in pixels

void main() {
  vec2 viewport = max(uOutlineViewport.xy, vec2(1.0));
  vec4 eye = uView * (uModel * vec4(aPosition, 1.0));
  vec4 clip = uProjection * eye;

  float metresPerPixel = 2.0 * abs(clip.w) / (abs(uProjection[1][1]) * viewport.y);
  float distanceToEye = length(eye.xyz);
  if (distanceToEye > 0.0) {
    float pull = min(2.0 * uOutlineWidth * metresPerPixel / distanceToEye, 0.5);
    eye.xyz *= 1.0 - pull;
    clip = uProjection * eye;
  }

  // The normal's direction on screen: the derivative of the projected point along the normal.
  vec3 worldNormal = uNormalMatrix * aNormal;
  vec4 clipNormal = uProjection * (uView * vec4(worldNormal, 0.0));
  vec2 screenDirection = (clipNormal.xy * clip.w - clip.xy * clipNormal.w) * viewport;
  float length2 = dot(screenDirection, screenDirection);
  if (length2 > 1e-12) {
    vec2 pixels = screenDirection * inversesqrt(length2) * uOutlineWidth;
    clip.xy += pixels * 2.0 / viewport * clip.w;
  }
  gl_Position = clip;
}

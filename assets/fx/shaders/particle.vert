// Particle quads, already placed in world space by the particle runner. A mesh vertex has no
// colour slot, so the particle's colour comes in the normal (rgb), and its alpha in 255 steps rides
// on the corner's u: uv.x = u + 2 * step.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uColor;

out vec4 vColor;
out vec2 vCorner;

void main() {
  float steps = floor(aUv.x * 0.5);
  vCorner = vec2(aUv.x - 2.0 * steps, aUv.y);
  vColor = vec4(aNormal, steps / 255.0) * uColor;
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}

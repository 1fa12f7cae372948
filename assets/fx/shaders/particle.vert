// Particle quads, already placed in world space by the particle runner: the particle's colour is
// the vertex colour, the quad's corner its uv.
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uColor;

out vec4 vColor;
out vec2 vCorner;

void main() {
  vCorner = aUv;
  vColor = aColor * uColor;
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}

// Ghosts of missing parts: the surface's normal and place as the camera sees them, for a glassy rim.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;

uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;

out vec3 vViewNormal;
out vec3 vViewPosition;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vViewNormal = mat3(uView) * (uNormalMatrix * aNormal);
  vViewPosition = (uView * world).xyz;
  gl_Position = uViewProjection * world;
}

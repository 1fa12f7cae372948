// Outline fill: the object's own surface, placed exactly as the lit pass places it, so that the
// fill passes the depth test where the object is seen.
layout(location = 0) in vec3 aPosition;

uniform mat4 uModel;
uniform mat4 uViewProjection;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
}

// Debug lines: world positions with a colour per end.
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;

uniform mat4 uViewProjection;

out vec4 vColor;

void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}

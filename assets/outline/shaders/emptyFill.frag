// Outline empty fill: leaves the object as it is, whatever the fill colour.
precision highp float;

layout(location = 0) out vec4 fragColor;

void main() {
  fragColor = vec4(0.0);
  discard;
}

// Canvas geometry: the vertex colour as it is (coverage and fill are in the geometry already).
precision mediump float;

in vec4 vColor;

layout(location = 0) out vec4 fragColor;

void main() {
  if (vColor.a <= 0.002) discard;
  fragColor = vColor;
}

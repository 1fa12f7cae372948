// A particle: a soft disc (uRound 1) or a plain square (uRound 0) in its colour.
precision highp float;

in vec4 vColor;
in vec2 vCorner;

uniform float uRound;

layout(location = 0) out vec4 fragColor;

void main() {
  vec2 d = vCorner * 2.0 - 1.0;
  float disc = clamp((1.0 - dot(d, d)) * 3.0, 0.0, 1.0);
  float alpha = vColor.a * mix(1.0, disc, uRound);
  if (alpha <= 0.004) discard;
  fragColor = vec4(vColor.rgb, alpha);
}

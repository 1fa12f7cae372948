// Outline colour fill: the fill colour over the object; its alpha says how much of it shows.
precision highp float;

uniform vec4 uColor;

layout(location = 0) out vec4 fragColor;

void main() { fragColor = uColor; }

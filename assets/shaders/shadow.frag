// Depth only: the shadow target has no colour.
precision highp float;

void main() {}

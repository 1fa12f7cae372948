// Lit surfaces: world position for the shadow map, world normal for the light, and the vertex
// colour, which tints the material's colour (white on meshes that have none of their own).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProjection;

out vec3 vNormal;
out vec4 vShadowPosition;
out vec2 vUv;
out vec4 vColor;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vShadowPosition = uLightViewProjection * world;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}

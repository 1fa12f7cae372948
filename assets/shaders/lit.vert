// Lit surfaces: world position for the shadow map, world normal for the light, and the vertex
// colour, which tints the material's colour (white on meshes that have none of their own). Many
// copies of one mesh are drawn at once with uInstanced on, each placed by its own aInstanceModel.
// The shadow map is looked up from a point uShadowNormalOffset out along the normal (the
// renderer sizes it to the map's texels), so that a surface never shadows itself.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aInstanceModel;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;
uniform bool uInstanced;

out vec3 vNormal;
out vec4 vShadowPosition;
out vec2 vUv;
out vec4 vColor;

void main() {
  mat4 model = uInstanced ? aInstanceModel : uModel;
  mat3 normalMatrix = uInstanced ? transpose(inverse(mat3(model))) : uNormalMatrix;
  vec4 world = model * vec4(aPosition, 1.0);
  vNormal = normalMatrix * aNormal;
  float normalLength = length(vNormal);
  vec3 offset = normalLength > 0.0 ? vNormal * (uShadowNormalOffset / normalLength) : vec3(0.0);
  vShadowPosition = uLightViewProjection * vec4(world.xyz + offset, 1.0);
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}

// Depth from the light: the renderer passes the light's matrices as the view. Many copies of one
// mesh are drawn at once with uInstanced on, each placed by its own aInstanceModel.
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aInstanceModel;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform bool uInstanced;

void main() {
  mat4 model = uInstanced ? aInstanceModel : uModel;
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}

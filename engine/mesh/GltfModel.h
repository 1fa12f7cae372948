// glTF 2.0 models (.glb and .gltf) read into one Mesh, through tinygltf.
//
// What is read: the default scene (else the first; else every node that is nobody's child) with
// each node's transform applied, so the mesh holds the whole model as it stands in its own space.
// Per triangle primitive: POSITION (VEC3 float), NORMAL (VEC3 float; flat normals are made when it
// is missing, as glTF asks), TEXCOORD_0 (VEC2: float, or normalised unsigned byte or short),
// COLOR_0 (VEC3 or VEC4: float, or normalised unsigned byte or short), and indices (unsigned byte,
// short or int) or none. Other primitive modes (points, lines, strips, fans) are skipped with a
// warning. Per material: baseColorFactor, alphaMode (BLEND is drawn see-through; OPAQUE and
// MASK are opaque) and doubleSided (both faces drawn, a back face lit as its own front, for
// leaves, flags and other thin open surfaces). Textures are not supported: a material with one is
// drawn in its base colour and a warning says so. Skins, morph targets, animations, cameras and
// lights are ignored.
//
// Primitives that share a material become one submesh, so a model of one material draws in one
// call. Submeshes follow the order of the file's materials; primitives without a material come
// last, as a white opaque submesh. Each submesh carries its material as a MeshSurface.
//
// Frames: glTF is right-handed (+y up, +z the model's front, -x its right); the engine is
// left-handed (+y up, +z forward, +x right). A point (x, y, z) of the file becomes (-x, y, z):
// up, forward and right all keep their meaning, and the mirror turns the handedness. A mirror
// also turns the sense of every triangle's corners, so each triangle's second and third corners
// are swapped: glTF's counter-clockwise front faces become our clockwise ones (a node whose
// transform mirrors by itself, with a negative determinant, is swapped the other way, as glTF
// asks). Normals are mirrored like points.
//
// Colours: glTF's base colour factors and vertex colours are linear; the engine's material and
// vertex colours are the display colours an artist picks (sRGB). Their red, green and blue are
// converted from linear to sRGB on load; alpha stays as it is. A model tool that writes colours
// picked in sRGB must write them linear, as glTF files have them.
//
// Errors: a file that cannot be used gives one error and no mesh, never a crash or an exception.
// The error names the file (by the label given), the place (a byte offset in a .glb container, or
// the glTF path such as "accessors[3]" or "meshes[0].primitives[1].indices") and what was expected.
// Every buffer view and accessor range, component type, element type and index is checked against
// the buffers before anything is read. External buffers of a .gltf are read only from the model's
// own folder and below.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/mesh/Mesh.h"

namespace engine {

/// The outcome of reading a model: a mesh, or no mesh and the error; warnings either way.
struct ModelRead {
  std::shared_ptr<Mesh> mesh;
  std::string error;
  std::vector<std::string> warnings;
};

/// Reads the .glb or .gltf file at `file` (chosen by its extension). `label` names the file in
/// the messages (the asset path, "models/wheel.glb"). Never throws.
ModelRead ReadGltfModel(const std::filesystem::path& file, std::string_view label);

/// Makes the asset cache load ".glb" and ".gltf" files as meshes through ReadGltfModel().
void RegisterGltfImporter();

}  // namespace engine

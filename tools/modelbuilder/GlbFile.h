// .glb files of models: written from a model's geometry, and read back by tinygltf into the same
// form, so that a model can be compared with its description and measured.
//
// What the builder writes: one scene with one node and one mesh of one primitive per surface
// (opaque first, then see-through), each with POSITION, NORMAL and COLOR_0 (float RGBA) and
// 16-bit indices (32-bit past 65,535 vertices). The opaque primitive's material is white, matte
// and not metallic; the see-through one's is the same with alpha mode BLEND. So the model's colours
// are its vertex colours, and the game draws it in one call per surface.
//
// The reader takes any triangle model a modelling tool exports (every mesh of every node, float or
// normalised-integer colours, 8/16/32-bit indices or none), puts primitives whose material blends
// on the see-through surface and the rest on the opaque one, and reports what it cannot read.
// Node transforms are not applied: a model's geometry sits in its meshes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/modelbuilder/ModelGeometry.h"

namespace modelbuilder {

/// The bytes of the .glb file of `geometry`; empty when tinygltf could not write it.
std::vector<unsigned char> GlbBytes(const ModelGeometry& geometry);
/// Writes the .glb file; false with `error` set when the file cannot be written.
bool WriteGlb(const ModelGeometry& geometry, const std::filesystem::path& file, std::string& error);

/// A model read from a .glb file, with what a game cares to know about it.
struct GlbModel {
  ModelGeometry geometry;
  int primitiveCount = 0;  // draw calls when every primitive has a material of its own
};

/// Reads a .glb file; nothing, with `error` naming the file and the reason, when it cannot.
std::optional<GlbModel> ReadGlb(const std::filesystem::path& file, std::string& error);
/// The same from bytes in memory; `name` stands for the file in errors.
std::optional<GlbModel> ReadGlb(const std::vector<unsigned char>& bytes, const std::string& name,
                                std::string& error);

}  // namespace modelbuilder

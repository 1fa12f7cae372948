// A model description: the source of one of the game's models, a JSON file of primitives that the
// model builder turns into a .glb file.
//
//   {"name": "Wheel", "shading": "flat",
//    "parts": [{"shape": "torus", "radius": 0.3, "tube": 0.07, "segments": 16, "color": "#23232B",
//               "position": [0, 0.07, 0]},
//              {"shape": "cylinder", "radius": 0.08, "height": 0.12, "color": "#FFC61A",
//               "position": [0, 0.07, 0], "shading": "smooth"}]}
//
// Every part is one primitive, centred on its position before it is turned and scaled:
//   box          size [x, y, z]
//   roundedBox   size, bevel (the radius of its rounded edges), segments
//   sphere       radius, segments (around; the rings follow from it)
//   hemisphere   radius, segments: the upper half of a sphere, closed below; its flat side on
//                the position
//   cylinder     radius, height (along y), segments; radiusTop makes a truncated cone
//   cone         radius, height, segments (tip up)
//   torus        radius (to the middle of the tube), tube (the tube's radius), segments; lies flat
//   capsule      radius, height (whole length, caps included), segments
//   wedge        size; a prism whose upper edge runs along x at the height size.y, at `apex` of
//                the way from -z (0, a ramp) to +z (1); 0.5 is a roof
// and every part may give: color ("#RRGGBB" or [r, g, b] in 0..1, as a colour picker shows it),
// opacity (below 1 puts the part on the model's see-through surface), position, rotation (degrees
// about x, y and z, applied z, then x, then y), scale (in the part's own axes), shading ("flat" or
// "smooth"; default: the model's, itself "flat" unless given) and a name. segments is 3 to 48.
// The frame is glTF's: right-handed, +y up, the front towards +z; models rest on y = 0.
//
// Parsing collects every error it finds, each naming the file and the place in it
// ("wheel.json: /parts/1/radius: expected a number above 0"), so a designer mends them in one go.
#pragma once

#include <filesystem>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modelbuilder {

enum class Shape { Box, RoundedBox, Sphere, Hemisphere, Cylinder, Cone, Torus, Capsule, Wedge };
enum class Shading { Flat, Smooth };

/// One primitive of a model, with its measures in metres (which ones a shape reads: see above).
struct Part {
  std::string name;
  Shape shape = Shape::Box;
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  float radiusTop = -1.0f;  // below 0: the same as radius
  float height = 1.0f;
  float bevel = 0.05f;
  float tube = 0.1f;
  float apex = 0.0f;
  int segments = 12;
  glm::vec3 color{1.0f};  // as authored (sRGB), 0..1
  float opacity = 1.0f;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // degrees
  glm::vec3 scale{1.0f};
  Shading shading = Shading::Flat;
  std::string where;  // the part's place in its file ("/parts/3"), for messages
};

struct ModelDescription {
  std::string name;
  std::vector<Part> parts;
};

/// A description, or the errors that kept it from being one (never both).
struct ParseResult {
  std::optional<ModelDescription> model;
  std::vector<std::string> errors;
};

/// Parses the text of a description; `fileName` names it in the errors and gives the model its
/// default name (the file's stem).
ParseResult ParseDescription(std::string_view text, const std::string& fileName);
/// Reads and parses a description file.
ParseResult ReadDescription(const std::filesystem::path& file);

}  // namespace modelbuilder

/*
 * Turns the JSON text of a model into a checked ModelDescription or a list of errors, each with
 * its file and place. ReadDescription loads a file and passes its text to ParseDescription, which
 * parses it and lets a Reader walk the root object and then its parts. The Reader stores a value
 * only once it passes its checks and otherwise records an error and reads on, so one run can
 * report several mistakes. A single error withholds the whole model.
 */
#include "tools/modelbuilder/ModelDescription.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace modelbuilder {
namespace {

using nlohmann::json;

struct ShapeInfo {
  Shape shape;
  const char* name;
  std::set<std::string> keys;  // the measures it reads
};

// Serves both the shape lookup and the key checks; a new shape needs a row here and a case in
// ShapeOf. The table is built once and stays constant, so the pointer ReadPart keeps into it
// remains valid.
const std::vector<ShapeInfo>& Shapes() {
  static const std::vector<ShapeInfo> shapes = {
      {Shape::Box, "box", {"size"}},
      {Shape::RoundedBox, "roundedBox", {"size", "bevel", "segments"}},
      {Shape::Sphere, "sphere", {"radius", "segments"}},
      {Shape::Hemisphere, "hemisphere", {"radius", "segments"}},
      {Shape::Cylinder, "cylinder", {"radius", "radiusTop", "height", "segments"}},
      {Shape::Cone, "cone", {"radius", "height", "segments"}},
      {Shape::Torus, "torus", {"radius", "tube", "segments"}},
      {Shape::Capsule, "capsule", {"radius", "height", "segments"}},
      {Shape::Wedge, "wedge", {"size", "apex"}},
  };
  return shapes;
}

const std::set<std::string> kCommonPartKeys = {"name",     "shape",    "color", "opacity",
                                               "position", "rotation", "scale", "shading"};
const std::set<std::string> kModelKeys = {"name", "about", "shading", "parts"};

// Reads one description, noting each error with its place.
class Reader {
 public:
  explicit Reader(std::string fileName) : fileName_(std::move(fileName)) {}

  // An empty place means the root and prints as "/". Parts count from 0, so "/parts/2/size" is in
  // the third part.
  void Error(const std::string& where, const std::string& what) {
    errors_.push_back(fileName_ + ": " + (where.empty() ? "/" : where) + ": " + what);
  }

  std::vector<std::string> TakeErrors() { return std::move(errors_); }

  // Leaves out untouched when the key is missing or its value is refused, so the defaults of Part
  // survive. The upper limit is included, the lower one only with minIncluded: opacity refuses 0
  // but takes 1.
  void Number(const json& object, const std::string& where, const char* key, float& out, float min,
              bool minIncluded, float max) {
    if (!object.contains(key)) return;
    const json& value = object[key];
    const std::string place = where + "/" + key;
    if (!value.is_number()) {
      Error(place, "expected a number");
      return;
    }
    const float v = value.get<float>();
    if (v < min || (!minIncluded && v == min) || v > max) {
      std::ostringstream range;
      range << "expected a number " << (minIncluded ? "from " : "above ") << min << " to " << max
            << ", found " << v;
      Error(place, range.str());
      return;
    }
    out = v;
  }

  // Fills out only after all three numbers pass, so a bad entry cannot leave it half changed.
  // ReadPart sets positive for size alone; position, rotation and scale may be negative.
  void Vector(const json& object, const std::string& where, const char* key, glm::vec3& out, bool positive) {
    if (!object.contains(key)) return;
    const json& value = object[key];
    const std::string place = where + "/" + key;
    if (!value.is_array() || value.size() != 3 ||
        !std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); })) {
      Error(place, "expected an array of three numbers");
      return;
    }
    glm::vec3 v{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    if (positive && (v.x <= 0 || v.y <= 0 || v.z <= 0)) {
      Error(place, "expected three numbers above 0");
      return;
    }
    out = v;
  }

  void Color(const json& object, const std::string& where, glm::vec3& out) {
    if (!object.contains("color")) return;
    const json& value = object["color"];
    const std::string place = where + "/color";
    if (value.is_string()) {
      const std::string text = value.get<std::string>();
      const bool hex = text.size() == 7 && text[0] == '#' &&
                       std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(c); });
      if (!hex) {
        Error(place, "expected \"#RRGGBB\", found \"" + text + "\"");
        return;
      }
      // Each pass takes two hex digits: "#FF8000" gives 255, 128 and 0, and so 1, about 0.502 and
      // 0. The values stay in sRGB here; AddPart makes them linear.
      for (int i = 0; i < 3; ++i) out[i] = std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f;
      return;
    }
    glm::vec3 rgb = out;
    const bool ok =
        value.is_array() && value.size() == 3 && std::all_of(value.begin(), value.end(), [](const json& v) {
          return v.is_number() && v.get<float>() >= 0.0f && v.get<float>() <= 1.0f;
        });
    if (!ok) {
      Error(place, "expected \"#RRGGBB\" or an array of three numbers from 0 to 1");
      return;
    }
    for (int i = 0; i < 3; ++i) rgb[i] = value[i].get<float>();
    out = rgb;
  }

  // Gives no value for a missing key and for a wrong one, but the wrong one also leaves an error.
  // Callers can use their default in both cases.
  std::optional<Shading> ShadingOf(const json& object, const std::string& where) {
    if (!object.contains("shading")) return std::nullopt;
    const json& value = object["shading"];
    if (value == "flat") return Shading::Flat;
    if (value == "smooth") return Shading::Smooth;
    Error(where + "/shading", "expected \"flat\" or \"smooth\"");
    return std::nullopt;
  }

  std::optional<Part> ReadPart(const json& object, const std::string& where, Shading modelShading) {
    if (!object.is_object()) {
      Error(where, "expected an object (a part)");
      return std::nullopt;
    }
    // The list may already hold errors of earlier parts, so only growth from this count condemns
    // this part.
    const std::size_t errorsBefore = errors_.size();
    Part part;
    part.where = where;
    part.shading = modelShading;
    const ShapeInfo* info = nullptr;
    if (!object.contains("shape") || !object["shape"].is_string()) {
      Error(where + "/shape", "expected the name of a shape (" + ShapeNames() + ")");
    } else {
      const std::string name = object["shape"].get<std::string>();
      for (const ShapeInfo& s : Shapes()) {
        if (name == s.name) info = &s;
      }
      if (!info) Error(where + "/shape", "unknown shape \"" + name + "\" (" + ShapeNames() + ")");
    }
    for (const auto& [key, value] : object.items()) {
      if (kCommonPartKeys.count(key)) continue;
      if (info && info->keys.count(key)) continue;
      // Tells a misplaced measure from a misspelt key: on a sphere, "bevel" is reported as
      // something a sphere does not have, "colour" as unknown.
      if (info && AnyShapeReads(key)) {
        Error(where + "/" + key, std::string("a ") + info->name + " has no \"" + key + "\"");
      } else {
        Error(where + "/" + key, "unknown key \"" + key + "\"");
      }
    }
    if (object.contains("name")) {
      if (object["name"].is_string()) {
        part.name = object["name"].get<std::string>();
      } else {
        Error(where + "/name", "expected a string");
      }
    }
    if (info) part.shape = info->shape;
    // The measures are read whatever the shape. One that the shape does not take was reported in
    // the loop above, so the part is dropped at the end anyway.
    Vector(object, where, "size", part.size, true);
    Number(object, where, "radius", part.radius, 0.0f, false, 10.0f);
    Number(object, where, "radiusTop", part.radiusTop, 0.0f, true, 10.0f);
    Number(object, where, "height", part.height, 0.0f, false, 10.0f);
    Number(object, where, "bevel", part.bevel, 0.0f, true, 10.0f);
    Number(object, where, "tube", part.tube, 0.0f, false, 10.0f);
    Number(object, where, "apex", part.apex, 0.0f, true, 1.0f);
    Number(object, where, "opacity", part.opacity, 0.0f, false, 1.0f);
    if (object.contains("segments")) {
      const json& value = object["segments"];
      // The integer test comes first, so 12.0 is refused although its value is whole.
      if (!value.is_number_integer() || value.get<int>() < 3 || value.get<int>() > 48) {
        Error(where + "/segments", "expected a whole number from 3 to 48");
      } else {
        part.segments = value.get<int>();
      }
    }
    Color(object, where, part.color);
    Vector(object, where, "position", part.position, false);
    Vector(object, where, "rotation", part.rotation, false);
    Vector(object, where, "scale", part.scale, false);
    // A negative scale is allowed and mirrors the part, but 0 would leave AddPart with a matrix
    // that has no inverse.
    if (part.scale.x == 0 || part.scale.y == 0 || part.scale.z == 0)
      Error(where + "/scale", "a scale of 0 flattens the part");
    if (auto shading = ShadingOf(object, where)) part.shading = *shading;
    // Runs after both reads, so a description that gives only one of the two is checked against
    // the default of the other.
    if (info && info->shape == Shape::Torus && part.tube >= part.radius)
      Error(where + "/tube", "the tube must be thinner than the radius");
    if (errors_.size() != errorsBefore) return std::nullopt;
    return part;
  }

  // Reading stops early only if the root is no object or there is no filled parts array. Each part
  // starts from the model's shading, which is flat if none is given.
  std::optional<ModelDescription> ReadModel(const json& root, const std::string& stem) {
    if (!root.is_object()) {
      Error("", "expected an object with \"parts\"");
      return std::nullopt;
    }
    for (const auto& [key, value] : root.items()) {
      if (!kModelKeys.count(key)) Error("/" + key, "unknown key \"" + key + "\"");
    }
    ModelDescription model;
    model.name = stem;
    if (root.contains("name")) {
      if (root["name"].is_string() && !root["name"].get<std::string>().empty()) {
        model.name = root["name"].get<std::string>();
      } else {
        Error("/name", "expected a string that is not empty");
      }
    }
    if (root.contains("about") && !root["about"].is_string()) Error("/about", "expected a string");
    const Shading shading = ShadingOf(root, "").value_or(Shading::Flat);
    if (!root.contains("parts") || !root["parts"].is_array() || root["parts"].empty()) {
      Error("/parts", "expected an array of at least one part");
      return std::nullopt;
    }
    const json& parts = root["parts"];
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (auto part = ReadPart(parts[i], "/parts/" + std::to_string(i), shading))
        model.parts.push_back(*part);
    }
    if (!errors_.empty()) return std::nullopt;
    return model;
  }

 private:
  static std::string ShapeNames() {
    std::string names;
    for (const ShapeInfo& s : Shapes()) names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
  }
  static bool AnyShapeReads(const std::string& key) {
    return std::any_of(Shapes().begin(), Shapes().end(),
                       [&](const ShapeInfo& s) { return s.keys.count(key) > 0; });
  }

  std::string fileName_;
  std::vector<std::string> errors_;
};

// "line 3, column 7" for a byte offset into the text (nlohmann counts bytes read).
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// The file name is not opened here. It labels the errors, and its stem names a model that gives no
// name: "crate.json" becomes "crate".
ParseResult ParseDescription(std::string_view text, const std::string& fileName) {
  ParseResult result;
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 2: ...".
    const auto colon = what.find(": ", what.find("parse error"));
    // The detail is cut so that it keeps its leading colon and joins straight on to "not JSON".
    result.errors.push_back(fileName + ": " + LineAndColumn(text, e.byte) + ": not JSON" +
                            (colon == std::string::npos ? "" : what.substr(colon)));
    return result;
  }
  Reader reader(fileName);
  result.model = reader.ReadModel(root, std::filesystem::path(fileName).stem().string());
  result.errors = reader.TakeErrors();
  if (!result.errors.empty()) result.model.reset();
  return result;
}

ParseResult ReadDescription(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as stored, so reported places match the file. An empty file is
  // reported by ParseDescription as not JSON.
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, {file.string() + ": cannot be read"}};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseDescription(text.str(), file.string());
}

}  // namespace modelbuilder

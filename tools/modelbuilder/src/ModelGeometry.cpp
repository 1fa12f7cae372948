/*
 * Turns a ModelDescription into two triangle surfaces, one opaque and one see-through, and can
 * compare two such results. BuildGeometry sends each part to AddPart, which gets a loose triangle
 * list from ShapeOf, then places, colours and shades it and appends it to one of the surfaces.
 * Weld merges equal vertices once all parts are in. The shapes built here wind their triangles so
 * that the cross product of the edges points outward, and AddPart keeps the winding intact when a
 * part is mirrored.
 */
#include "tools/modelbuilder/ModelGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <map>

#include "engine/mesh/Mesh.h"

namespace modelbuilder {
namespace {

constexpr float kTau = glm::two_pi<float>();

// A shape in its own space before it is placed: a triangle list with a normal per corner.
struct Corner {
  glm::vec3 position;
  glm::vec3 normal;
};
using Soup = std::vector<Corner>;  // three corners per triangle

// Copies a shared vertex for each triangle that uses it; Weld can join the copies again after
// placement.
Soup FromMesh(const engine::Mesh& mesh) {
  Soup soup;
  soup.reserve(mesh.Indices().size());
  for (std::uint32_t index : mesh.Indices()) {
    const engine::MeshVertex& v = mesh.Vertices()[index];
    soup.push_back({v.position, v.normal});
  }
  return soup;
}

Soup EngineShape(engine::MeshShape shape, const Part& part) {
  auto mesh = engine::Mesh::MakeShape(engine::MeshShape::None, part.size);
  // The measures are handed over whatever the shape, and all are set before Build runs and the
  // vertices are read.
  mesh->shape = shape;
  mesh->radius = part.radius;
  mesh->height = part.height;
  mesh->cornerRadius = part.bevel;
  mesh->tubeRadius = part.tube;
  mesh->segments = part.segments;
  mesh->Build();
  return FromMesh(*mesh);
}

// Adds the triangle a, b, c of a convex shape facing away from the shape's inner point `inside`.
void ConvexTriangle(Soup& soup, glm::vec3 inside, Corner a, Corner b, Corner c) {
  // The cross product shows which way the triangle faces. If that is towards inside, two corners
  // swap, each with its normal, and the winding reverses. Callers can thus pass corners in either
  // order, as long as inside really lies within the convex shape.
  const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
  if (glm::dot(face, (a.position + b.position + c.position) / 3.0f - inside) < 0.0f) std::swap(b, c);
  soup.insert(soup.end(), {a, b, c});
}

glm::vec3 Around(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

// A cylinder whose top radius differs from its bottom one (the engine's cylinder has one radius).
Soup Frustum(float bottom, float top, float height, int segments) {
  Soup soup;
  const float h = height / 2;
  const glm::vec3 inside{0.0f};
  // The side leans, so its normal tilts by the change of radius per height. Bottom 0.5, top 0.25
  // and height 1 give 0.25, so the normal at angle 0 is (1, 0.25, 0) normalized, about (0.97,
  // 0.24, 0). A wider top tilts it downward.
  const float slope = (bottom - top) / height;
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
    const glm::vec3 n0 = glm::normalize(Around(a0) + glm::vec3(0, slope, 0));
    const glm::vec3 n1 = glm::normalize(Around(a1) + glm::vec3(0, slope, 0));
    const Corner b0{Around(a0) * bottom - glm::vec3(0, h, 0), n0},
        b1{Around(a1) * bottom - glm::vec3(0, h, 0), n1};
    const Corner t0{Around(a0) * top + glm::vec3(0, h, 0), n0}, t1{Around(a1) * top + glm::vec3(0, h, 0), n1};
    // Each side strip is a quad cut in two. An end of radius 0 is a single point, so the triangle
    // with two corners there and that end's cap are left out.
    if (bottom > 0) ConvexTriangle(soup, inside, b0, b1, t1);
    if (top > 0) ConvexTriangle(soup, inside, b0, t1, t0);
    // The caps have corners of their own with upright normals, which keeps the rim a hard edge
    // under smooth shading.
    if (bottom > 0)
      ConvexTriangle(soup, inside, {{0, -h, 0}, {0, -1, 0}}, {b0.position, {0, -1, 0}},
                     {b1.position, {0, -1, 0}});
    if (top > 0)
      ConvexTriangle(soup, inside, {{0, h, 0}, {0, 1, 0}}, {t0.position, {0, 1, 0}},
                     {t1.position, {0, 1, 0}});
  }
  return soup;
}

// The upper half of a sphere with its flat side at y = 0.
Soup Hemisphere(float radius, int segments) {
  Soup soup;
  // The dome spans a quarter circle, so it gets a quarter of the segments: 16 give 4 rings.
  // Without the minimum, 3 segments would give 0 rings and no dome.
  const int rings = std::max(2, segments / 4);
  const glm::vec3 inside{0.0f, radius * 0.3f, 0.0f};
  auto point = [&](int column, int ring) {
    const float latitude = glm::half_pi<float>() * ring / rings;  // 0 at the rim, up to the pole
    const glm::vec3 n =
        Around(kTau * column / segments) * std::cos(latitude) + glm::vec3(0, std::sin(latitude), 0);
    return Corner{n * radius, n};
  };
  for (int ring = 0; ring < rings; ++ring) {
    for (int c = 0; c < segments; ++c) {
      const Corner a = point(c, ring), b = point(c + 1, ring), d = point(c, ring + 1),
                   e = point(c + 1, ring + 1);
      ConvexTriangle(soup, inside, a, b, e);
      // In the last ring d and e meet at the pole, so this triangle would have no area.
      if (ring + 1 < rings) ConvexTriangle(soup, inside, a, e, d);
    }
  }
  for (int c = 0; c < segments; ++c) {
    const glm::vec3 down{0, -1, 0};
    ConvexTriangle(soup, inside, {{0, 0, 0}, down}, {point(c, 0).position, down},
                   {point(c + 1, 0).position, down});
  }
  return soup;
}

// A prism along x: its cross-section is the triangle (z = -d, y = 0), (z = +d, y = 0) and the
// upper edge at y = size.y, z = -d + apex * 2d.
Soup Wedge(glm::vec3 size, float apex) {
  Soup soup;
  const glm::vec3 h = size / 2.0f;
  // Slides the upper edge along z: with size.z 2, an apex of 0 gives -1, 0.5 gives 0 and 1 gives
  // 1.
  const float topZ = -h.z + apex * size.z;
  // The centroid of the cross-section, which lies inside it for any apex. The section runs from
  // -h.y to h.y, so a size.y of 3 puts the centroid at 1 - 1.5 = -0.5.
  const glm::vec3 inside{0.0f, size.y / 3.0f - h.y, (-h.z + h.z + topZ) / 3.0f};
  auto corner = [&](float x, int which) -> glm::vec3 {
    if (which == 0) return {x, -h.y, -h.z};
    if (which == 1) return {x, -h.y, h.z};
    return {x, h.y, topZ};
  };
  auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // The normals are not known yet; ConvexTriangle needs only positions, and the last loop fills
    // them in once the winding is settled.
    ConvexTriangle(soup, inside, {a, {}}, {b, {}}, {c, {}});
  };
  face(corner(-h.x, 0), corner(-h.x, 1), corner(-h.x, 2));
  face(corner(h.x, 0), corner(h.x, 1), corner(h.x, 2));
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const glm::vec3 a = corner(-h.x, i), b = corner(-h.x, j), c = corner(h.x, j), d = corner(h.x, i);
    // A side of no width (a ramp's upright face when apex is 0 or 1 keeps its width; none vanish,
    // but guard against a zero-area face all the same).
    if (glm::length(glm::cross(b - a, d - a)) < 1e-9f) continue;
    face(a, b, c);
    face(a, c, d);
  }
  // Flat by nature: every corner takes its face's normal.
  for (std::size_t t = 0; t < soup.size(); t += 3) {
    const glm::vec3 n = glm::normalize(
        glm::cross(soup[t + 1].position - soup[t].position, soup[t + 2].position - soup[t].position));
    for (int k = 0; k < 3; ++k) soup[t + k].normal = n;
  }
  return soup;
}

Soup ShapeOf(const Part& part) {
  switch (part.shape) {
    case Shape::Box:
      return EngineShape(engine::MeshShape::Box, part);
    case Shape::RoundedBox:
      return EngineShape(engine::MeshShape::RoundedBox, part);
    case Shape::Sphere:
      return EngineShape(engine::MeshShape::Sphere, part);
    case Shape::Hemisphere:
      return Hemisphere(part.radius, part.segments);
    case Shape::Cylinder:
      // A negative radiusTop, or one equal to radius, means straight sides, which the engine's
      // cylinder covers. ReadPart refuses negative values, so a description cannot set one.
      if (part.radiusTop >= 0.0f && part.radiusTop != part.radius)
        return Frustum(part.radius, part.radiusTop, part.height, part.segments);
      return EngineShape(engine::MeshShape::Cylinder, part);
    case Shape::Cone:
      return EngineShape(engine::MeshShape::Cone, part);
    case Shape::Torus:
      return EngineShape(engine::MeshShape::Torus, part);
    case Shape::Capsule:
      return EngineShape(engine::MeshShape::Capsule, part);
    case Shape::Wedge:
      return Wedge(part.size, part.apex);
  }
  return {};
}

// Rotation applied z, then x, then y (degrees), as the engine turns its objects.
glm::mat4 Placement(const Part& part) {
  // Each call multiplies on the right, so the last acts first: scale, turn, then move. Without
  // rotation, scale 2 and position (1, 0, 0) take the point (0.5, 0, 0) to (1, 0, 0) and then to
  // (2, 0, 0).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), part.position);
  m = glm::rotate(m, glm::radians(part.rotation.y), {0, 1, 0});
  m = glm::rotate(m, glm::radians(part.rotation.x), {1, 0, 0});
  m = glm::rotate(m, glm::radians(part.rotation.z), {0, 0, 1});
  return glm::scale(m, part.scale);
}

void AddPart(ModelSurface& surface, const Part& part) {
  const Soup soup = ShapeOf(part);
  const glm::mat4 placement = Placement(part);
  // The inverse transpose keeps normals perpendicular to their surface under an uneven scale,
  // where the plain matrix would tilt them.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  // An odd number of negative scale factors, as in (-1, 1, 1), mirrors the part and reverses its
  // winding; two of them only turn it.
  const bool mirrored = glm::determinant(glm::mat3(placement)) < 0.0f;
  const glm::vec4 color{LinearFromSrgb(part.color.r), LinearFromSrgb(part.color.g),
                        LinearFromSrgb(part.color.b), part.opacity};
  for (std::size_t t = 0; t + 2 < soup.size(); t += 3) {
    Corner corners[3];
    for (int k = 0; k < 3; ++k) {
      corners[k].position = glm::vec3(placement * glm::vec4(soup[t + k].position, 1.0f));
      corners[k].normal = glm::normalize(normalMatrix * soup[t + k].normal);
    }
    // Must come before face is computed, or the flat normals of a mirrored part would point
    // inward.
    if (mirrored) std::swap(corners[1], corners[2]);
    const glm::vec3 face =
        glm::cross(corners[1].position - corners[0].position, corners[2].position - corners[0].position);
    if (glm::length(face) < 1e-12f) continue;  // no area (a pole's sliver): nothing to see
    if (part.shading == Shading::Flat) {
      for (Corner& c : corners) c.normal = glm::normalize(face);
    }
    // The surface may already hold other triangles, so the new indices start at its size before
    // the corners are added.
    const auto base = static_cast<std::uint32_t>(surface.vertices.size());
    // Smooth parts share a corner between the triangles that meet there; flat ones cannot.
    for (const Corner& c : corners) surface.vertices.push_back({c.position, c.normal, color});
    surface.indices.insert(surface.indices.end(), {base, base + 1, base + 2});
  }
}

// Merges corners that are equal in every attribute, so that smooth parts keep their vertex count.
void Weld(ModelSurface& surface) {
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> remap(surface.vertices.size());
  // Rounds to steps of 0.00001: 0.5 and 0.500001 both become 50000 and count as equal. Normal and
  // colour belong to the key, so hard edges and colour changes keep separate vertices.
  auto key = [](const ModelVertex& v) {
    auto q = [](float f) { return static_cast<long long>(std::lround(f * 1e5f)); };
    return std::array<long long, 10>{q(v.position.x), q(v.position.y), q(v.position.z), q(v.normal.x),
                                     q(v.normal.y),   q(v.normal.z),   q(v.color.r),    q(v.color.g),
                                     q(v.color.b),    q(v.color.a)};
  };
  std::map<std::array<long long, 10>, std::uint32_t> seen;
  for (std::size_t i = 0; i < surface.vertices.size(); ++i) {
    // The number offered is the place a new vertex would take. A repeat leaves the entry alone and
    // gets the number of the first one seen, so vertices keep their order of first appearance.
    auto [it, added] = seen.emplace(key(surface.vertices[i]), static_cast<std::uint32_t>(vertices.size()));
    if (added) vertices.push_back(surface.vertices[i]);
    remap[i] = it->second;
  }
  for (std::uint32_t& index : surface.indices) index = remap[index];
  surface.vertices = std::move(vertices);
}

glm::vec3 Bound(const ModelGeometry& g, bool upper) {
  bool any = false;
  glm::vec3 result{0.0f};
  for (const ModelSurface* s : {&g.opaque, &g.seeThrough}) {
    for (const ModelVertex& v : s->vertices) {
      // The first vertex replaces the starting zero; otherwise the bounds of a model away from the
      // origin would stretch back to it. Without vertices the result stays zero.
      result = !any ? v.position : (upper ? glm::max(result, v.position) : glm::min(result, v.position));
      any = true;
    }
  }
  return result;
}

}  // namespace

glm::vec3 ModelGeometry::Min() const { return Bound(*this, false); }
glm::vec3 ModelGeometry::Max() const { return Bound(*this, true); }

float LinearFromSrgb(float value) {
  // The sRGB curve is straight near black and a power above that: 0.5 becomes about 0.214.
  return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

ModelGeometry BuildGeometry(const ModelDescription& model) {
  ModelGeometry geometry;
  geometry.name = model.name;
  for (const Part& part : model.parts)
    AddPart(part.opacity < 1.0f ? geometry.seeThrough : geometry.opaque, part);
  // Runs after the loop, so equal corners of different parts in the same surface merge too.
  Weld(geometry.opaque);
  Weld(geometry.seeThrough);
  return geometry;
}

// Reports the first difference only. Triangles and vertices must come in the same order, since
// indices are compared exactly and vertices by position in the list; the count check before the
// loop keeps its reads within both lists. The tolerance is inclusive and applies to each
// component, and a NaN fails it and is reported. The model names are not compared.
std::string CompareGeometry(const ModelGeometry& expected, const ModelGeometry& actual, float tolerance) {
  auto near = [tolerance](glm::vec4 a, glm::vec4 b) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.z - b.z) <= tolerance && std::abs(a.w - b.w) <= tolerance;
  };
  const std::pair<const char*, std::pair<const ModelSurface*, const ModelSurface*>> surfaces[] = {
      {"opaque", {&expected.opaque, &actual.opaque}},
      {"see-through", {&expected.seeThrough, &actual.seeThrough}}};
  for (const auto& [label, pair] : surfaces) {
    const ModelSurface& e = *pair.first;
    const ModelSurface& a = *pair.second;
    const std::string where = std::string("the ") + label + " surface: ";
    if (e.TriangleCount() != a.TriangleCount())
      return where + std::to_string(a.TriangleCount()) + " triangles, expected " +
             std::to_string(e.TriangleCount());
    if (e.vertices.size() != a.vertices.size())
      return where + std::to_string(a.vertices.size()) + " vertices, expected " +
             std::to_string(e.vertices.size());
    if (e.indices != a.indices) return where + "the triangles join other vertices";
    for (std::size_t i = 0; i < e.vertices.size(); ++i) {
      const ModelVertex &ev = e.vertices[i], &av = a.vertices[i];
      if (!near(glm::vec4(ev.position, 0), glm::vec4(av.position, 0)))
        return where + "vertex " + std::to_string(i) + " is elsewhere";
      if (!near(glm::vec4(ev.normal, 0), glm::vec4(av.normal, 0)))
        return where + "vertex " + std::to_string(i) + " has another normal";
      if (!near(ev.color, av.color)) return where + "vertex " + std::to_string(i) + " has another colour";
    }
  }
  return "";
}

}  // namespace modelbuilder

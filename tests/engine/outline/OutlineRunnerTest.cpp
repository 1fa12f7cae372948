/*
 * Checks which draws the outline asks for, in what order and with what state, without a GL
 * context. The fixture's Draw passes a RecordingDrawer to the runner, which fills it with one
 * record per call, and returns the list. Tests change the outline or its renderers, draw again and
 * compare the records. For the fixture as set up these are mark, ring, fill and one stencil clear.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/outline/Outline.h"
#include "engine/outline/OutlineRunner.h"
#include "engine/outline/OutlineTypes.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// What the runner asked to draw, without a GL context; a stencil clear has no mesh.
struct DrawCall {
  // Borrowed, like the shader: compare these pointers freely, but follow them only while the mesh
  // is still held elsewhere.
  const Mesh* mesh;
  const Shader* shader;
  glm::vec4 color;
  float width;
  DrawState state;
  std::uint32_t clearedBits = 0;
  glm::ivec4 clearedRect{0};
};

class RecordingDrawer : public PassDrawer {
 public:
  void DrawMesh(const Mesh& mesh, const Material& material, const glm::mat4&,
                const DrawState& state) override {
    // The material's values are copied, so later changes to it don't alter the record. The -1
    // tells a material without a width from one whose width is 0, as the mark's is.
    calls.push_back(
        {&mesh, material.shader.get(), material.color, material.GetFloat("uOutlineWidth", -1.0f), state});
  }
  void ClearStencil(std::uint32_t bits, glm::ivec4 rect) override {
    calls.push_back({nullptr, nullptr, glm::vec4(0.0f), 0.0f, DrawState{}, bits, rect});
  }
  std::vector<DrawCall> calls;
};

// Recognised by its effect on the stencil: Replace writes the reference value wherever the draw
// passes.
bool Marks(const DrawCall& c) {
  return c.state.stencil.enabled && c.state.stencil.pass == StencilOp::Replace;
}
bool Clears(const DrawCall& c) { return c.mesh == nullptr && c.clearedBits != 0; }

class OutlineDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOutlineTypes();
    SceneObject* item = engine.Create("Item");
    renderer = item->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::MakeShape(MeshShape::Box);
    outline = item->AddComponent<Outline>();
    outline->AddRenderer(*renderer);
    outline->front.color = {1, 0, 1, 1};
    outline->front.width = 5.0f;
    colorFill = engine.GetAssets().Load<Shader>(Outline::kColorFillShader);
    outline->front.fill.shader = colorFill;
    outline->front.fill.SetColor({0, 1, 0, 0.5f});
    runner = engine.GetWorld().FindService<OutlineRunner>();
    // A fatal failure in SetUp keeps the test body from running, so Draw can use the pointer
    // unchecked.
    ASSERT_TRUE(runner);
  }

  // A fresh drawer per call keeps counts from adding up. No engine step is taken, so changed
  // fields must show in the very next draw.
  std::vector<DrawCall> Draw() {
    RecordingDrawer drawer;
    runner->Draw(RenderView{nullptr, glm::mat4(1), glm::mat4(1), {0, 0, 540, 960}}, drawer);
    return drawer.calls;
  }

  TestEngine engine;
  MeshRenderer* renderer = nullptr;
  Outline* outline = nullptr;
  OutlineRunner* runner = nullptr;
  std::shared_ptr<Shader> colorFill;
};

TEST_F(OutlineDrawing, MarksThenRingsThenFillsThenClearsTheStencilBit) {
  const std::vector<DrawCall> calls = Draw();
  ASSERT_EQ(calls.size(), 4u);
  const DrawCall &mark = calls[0], &ring = calls[1], &fill = calls[2];

  EXPECT_TRUE(Marks(mark));
  EXPECT_EQ(mark.mesh, renderer->mesh.get());
  EXPECT_FALSE(mark.state.depthTest);  // the whole silhouette, seen or hidden
  EXPECT_FALSE(mark.state.colorWrite);
  EXPECT_EQ(mark.width, 0.0f);

  // Passes where the mark's bit is not set, which keeps the ring outside the silhouette.
  EXPECT_EQ(ring.state.stencil.func, CompareFunc::NotEqual);
  EXPECT_TRUE(ring.state.depthTest);
  EXPECT_TRUE(ring.state.colorWrite);
  EXPECT_EQ(ring.color, outline->front.color);
  EXPECT_EQ(ring.width, 5.0f);
  EXPECT_NE(ring.mesh, renderer->mesh.get());  // the copy with smoothed normals
  // Equal indices show that the copy has the same triangles and wasn't built as some other shape.
  EXPECT_EQ(ring.mesh->Indices(), renderer->mesh->Indices());

  EXPECT_EQ(fill.shader, colorFill.get());
  EXPECT_EQ(fill.color, glm::vec4(0, 1, 0, 0.5f));
  EXPECT_EQ(fill.mesh, renderer->mesh.get());
  EXPECT_EQ(fill.state.blend, BlendMode::Alpha);
  EXPECT_TRUE(fill.state.depthTest);

  // One clear of the bit over the silhouette's screen box and the ring around it: the unit box at
  // the origin spans the middle half of the 540 x 960 view (identity matrices).
  const DrawCall& clear = calls.back();
  ASSERT_TRUE(Clears(clear));
  EXPECT_EQ(clear.clearedBits, OutlineRunner::kStencilBit);
  // With identity matrices x = -0.5 lands at (-0.5 + 1) / 2 * 540 = 135 and x = 0.5 at 405;
  // likewise y runs from 240 to 720. The 5 is the ring's width, which the clear must cover on all
  // sides.
  EXPECT_LE(clear.clearedRect.x, 135 - 5);
  EXPECT_LE(clear.clearedRect.y, 240 - 5);
  EXPECT_GE(clear.clearedRect.x + clear.clearedRect.z, 405 + 5);
  EXPECT_GE(clear.clearedRect.y + clear.clearedRect.w, 720 + 5);
  // At most 286 pixels, so clearing the whole view, 540 wide, would fail.
  EXPECT_LE(clear.clearedRect.z, 270 + 2 * 8) << "no more than the box, the ring and a pixel";
  for (const DrawCall& c : calls) {
    if (!c.state.stencil.enabled) continue;
    // With both masks limited to this one bit, the other stencil bits are neither changed nor able
    // to affect the outline.
    EXPECT_EQ(c.state.stencil.writeMask, OutlineRunner::kStencilBit);
    EXPECT_EQ(c.state.stencil.readMask, OutlineRunner::kStencilBit);
  }
}

TEST_F(OutlineDrawing, WhatIsDrawnFollowsTheWidthColourAndFillShader) {
  // A visible ring costs three calls: mark, ring and clear. A fill that shows adds one. Without a
  // ring nothing is marked, so there is nothing to clear either, and a fill alone is a single
  // call.
  const struct {
    const char* name;
    float width;
    float alpha;
    const char* fill;
    std::size_t draws;
  } cases[] = {
      {"ring and fill", 5, 1, Outline::kColorFillShader, 4},
      {"ring only", 5, 1, nullptr, 3},
      {"ring and the empty fill, which shows nothing", 5, 1, Outline::kEmptyFillShader, 3},
      {"no width: fill only", 0, 1, Outline::kColorFillShader, 1},
      {"invisible ring: fill only", 5, 0, Outline::kColorFillShader, 1},
      {"no ring and the empty fill: nothing", 0, 1, Outline::kEmptyFillShader, 0},
      {"negative width set by code", -2, 1, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    outline->front.width = c.width;
    outline->front.color.a = c.alpha;
    outline->front.fill.shader = c.fill ? engine.GetAssets().Load<Shader>(c.fill) : nullptr;
    EXPECT_EQ(Draw().size(), c.draws);
  }
}

TEST_F(OutlineDrawing, SkipsRenderersThatCannotBeSeenAndOutlinesThatAreOff) {
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"renderer disabled", [this] { renderer->SetEnabled(false); }},
      {"renderer without a mesh", [this] { renderer->mesh = nullptr; }},
      {"outline disabled", [this] { outline->SetEnabled(false); }},
      {"no renderers", [this] { outline->ClearRenderers(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept because one of the changes drops the renderer's mesh, and the next case needs it back.
    auto mesh = renderer->mesh;
    c.change();
    EXPECT_TRUE(Draw().empty());
    renderer->SetEnabled(true);
    renderer->mesh = mesh;
    outline->SetEnabled(true);
    // In the cases that left the list alone the renderer is still on it. The count of 4 below
    // shows that adding it again causes no second set of draws.
    outline->AddRenderer(*renderer);
    EXPECT_EQ(Draw().size(), 4u);
  }
}

TEST_F(OutlineDrawing, ADestroyedRendererIsSkippedAndTheOthersStillDrawn) {
  auto* other = engine.Create("Other")->AddComponent<MeshRenderer>();
  other->mesh = Mesh::MakeShape(MeshShape::Sphere);
  outline->AddRenderer(*other);
  EXPECT_EQ(Draw().size(), 7u) << "marks, rings and fills of both, one clear";
  // The fixture's renderer pointer must not be used from here on.
  engine.GetWorld().Destroy(*renderer);
  engine.Step(1);
  const std::vector<DrawCall> calls = Draw();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls.front().mesh, other->mesh.get());
  // The destroyed renderer is gone from the outline's own list too, not just passed over while
  // drawing.
  EXPECT_EQ(outline->Renderers().size(), 1u);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(OutlineDrawing, EveryRendererIsMarkedBeforeAnyRingIsDrawn) {
  // Otherwise the ring of one part would cover a neighbouring part of the same object.
  auto* other = engine.Create("Other")->AddComponent<MeshRenderer>();
  other->mesh = Mesh::MakeShape(MeshShape::Sphere);
  outline->AddRenderer(*other);
  const std::vector<DrawCall> calls = Draw();
  ASSERT_EQ(calls.size(), 7u);
  // The two marks may come in either order, as neither mesh is checked; what counts is that the
  // first ring is the third call.
  EXPECT_TRUE(Marks(calls[0]) && calls[0].width == 0.0f);
  EXPECT_TRUE(Marks(calls[1]) && calls[1].width == 0.0f);
  EXPECT_EQ(calls[2].width, 5.0f);
}

TEST_F(OutlineDrawing, TheSmoothedCopyIsKeptUntilTheMeshChanges) {
  const Mesh* first = Draw()[1].mesh;
  EXPECT_EQ(Draw()[1].mesh, first);
  // Replaces the contents of the same Mesh object, so a cache that compared just the mesh's
  // address would miss the change.
  renderer->mesh->SetGeometry(Mesh::MakeShape(MeshShape::Sphere)->Vertices(),
                              Mesh::MakeShape(MeshShape::Sphere)->Indices());
  const Mesh* rebuilt = Draw()[1].mesh;
  // Compares contents, not addresses, because a rebuilt copy may sit where the old one was. A
  // stale copy would still have the box's indices.
  EXPECT_EQ(rebuilt->Indices(), renderer->mesh->Indices());
}

}  // namespace
}  // namespace engine

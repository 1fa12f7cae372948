/*
 * Checks how an Outline keeps its list of renderers, reads its settings from scene JSON and joins
 * the world's OutlineRunner. Tests build objects in code or from JSON in a TestEngine that is new
 * for each test, so counts and logs start afresh. The list holds weak handles, and LiveRenderers
 * turns it into raw pointers without the dead ones. Where a test destroys an object, it steps the
 * engine before checking the result.
 */
#include <gtest/gtest.h>

#include "engine/outline/Outline.h"
#include "engine/outline/OutlineRunner.h"
#include "engine/outline/OutlineTypes.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

class OutlineComponent : public ::testing::Test {
 protected:
  void SetUp() override { RegisterOutlineTypes(); }

  // The returned pointer belongs to the new object, so it must not be followed once that object
  // has been destroyed.
  MeshRenderer* MakeRenderer(const std::string& name) {
    auto* r = engine.Create(name)->AddComponent<MeshRenderer>();
    r->mesh = Mesh::MakeShape(MeshShape::Box);
    return r;
  }

  TestEngine engine;
};

TEST_F(OutlineComponent, KeepsEachRendererOnceInTheOrderAdded) {
  auto* outline = engine.Create("Item")->AddComponent<Outline>();
  MeshRenderer* a = MakeRenderer("A");
  MeshRenderer* b = MakeRenderer("B");
  outline->AddRenderer(*a);
  outline->AddRenderer(*b);
  outline->AddRenderer(*a);
  // ASSERT rather than EXPECT, because the next lines index the list. Adding a, b, a must leave
  // two entries, with a still first.
  ASSERT_EQ(outline->Renderers().size(), 2u);
  EXPECT_EQ(outline->Renderers()[0].Get(), a);
  EXPECT_EQ(outline->Renderers()[1].Get(), b);

  outline->RemoveRenderer(*a);
  outline->RemoveRenderer(*a);  // no longer there: nothing happens
  EXPECT_EQ(outline->LiveRenderers(), std::vector<MeshRenderer*>{b});
  outline->ClearRenderers();
  EXPECT_TRUE(outline->Renderers().empty());
}

TEST_F(OutlineComponent, ADestroyedRendererReadsAsEmptyAndIsDropped) {
  auto* outline = engine.Create("Item")->AddComponent<Outline>();
  MeshRenderer* a = MakeRenderer("A");
  MeshRenderer* b = MakeRenderer("B");
  outline->AddRenderer(*a);
  outline->AddRenderer(*b);
  a->Owner().Destroy();
  engine.Step(1);

  // The dead entry keeps its slot: two handles are listed while only one renderer is live.
  ASSERT_EQ(outline->Renderers().size(), 2u);
  EXPECT_FALSE(outline->Renderers()[0]);  // a weak handle, not a dangling pointer
  EXPECT_EQ(outline->LiveRenderers(), std::vector<MeshRenderer*>{b});
  // Holds whether or not this add already swept the dead slot: after the drop only B and C remain,
  // so slot 0 is filled again.
  outline->AddRenderer(*MakeRenderer("C"));
  outline->DropDestroyedRenderers();
  EXPECT_EQ(outline->Renderers().size(), 2u);
  EXPECT_TRUE(outline->Renderers()[0]);
}

// Adding must not search the list: many renderers, some listed twice, some destroyed on the way.
TEST_F(OutlineComponent, ManyRenderersAreEachKeptOnceAndTheDeadAreDroppedAsTheListGrows) {
  auto* outline = engine.Create("Item")->AddComponent<Outline>();
  std::vector<MeshRenderer*> made;
  for (int i = 0; i < 2000; ++i) made.push_back(MakeRenderer("R" + std::to_string(i)));
  for (MeshRenderer* r : made) outline->AddRenderer(*r);
  // The second pass offers the same 2000 renderers again and must leave the size at 2000.
  for (MeshRenderer* r : made) outline->AddRenderer(*r);
  EXPECT_EQ(outline->Renderers().size(), made.size());
  for (int i = 0; i < 1000; ++i) made[static_cast<std::size_t>(i)]->Owner().Destroy();
  engine.Step(1);
  for (int i = 0; i < 3000; ++i) outline->AddRenderer(*MakeRenderer("S" + std::to_string(i)));
  // Without any sweeping the list would hold 2000 + 3000 = 5000 handles. Anything below that shows
  // dead ones went during the adds, with no call to DropDestroyedRenderers.
  EXPECT_LT(outline->Renderers().size(), 5000u) << "dead handles must not pile up while adding";
  EXPECT_EQ(outline->LiveRenderers().size(), 4000u);
  // 1000 survivors plus 3000 new ones make 4000. The first survivor must lead, so sweeping may not
  // reorder the list.
  EXPECT_EQ(outline->LiveRenderers().front(), made[1000]);
}

TEST_F(OutlineComponent, FieldsLoadFromDataWithTheRendererReference) {
  // The reference 2 names the MeshRenderer by its id within the same data, and must resolve to
  // that very component.
  auto roots = engine.LoadSceneJson(R"({"objects": [{"name": "Item", "components": [
      {"type": "MeshRenderer", "id": 2, "mesh": "meshes/box.json"},
      {"type": "Outline", "renderers": [{"ref": 2}],
       "front": {"color": [1, 0.5, 0, 1], "width": 6,
                 "fill": {"shader": "outline/shaders/colorFill.json", "color": [0, 1, 0, 0.4]}}}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* outline = roots[0]->GetComponent<Outline>();
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->LiveRenderers(), std::vector<MeshRenderer*>{roots[0]->GetComponent<MeshRenderer>()});
  EXPECT_EQ(outline->front.color, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(outline->front.width, 6.0f);
  ASSERT_TRUE(outline->front.fill.shader);
  // Equality here means the path in the data and the constant lead to one shared asset, not two
  // loads of the same file.
  EXPECT_EQ(outline->front.fill.shader, engine.GetAssets().Load<Shader>(Outline::kColorFillShader));
  EXPECT_EQ(outline->front.fill.color, glm::vec4(0, 1, 0, 0.4f));
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(OutlineComponent, AWidthOutOfRangeIsClampedWithAWarning) {
  // The widths are text because they are spliced into the JSON. They show the range 0 to 64: -3
  // becomes 0, 500 becomes 64 and 2.5 passes unchanged.
  const struct {
    const char* name;
    const char* width;
    float expected;
  } cases[] = {{"negative", "-3", 0.0f}, {"huge", "500", 64.0f}, {"in range", "2.5", 2.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A warning left from an earlier case would make the "in range" case fail, as that one expects
    // none.
    engine.Log().Clear();
    auto roots = engine.LoadSceneJson(std::string(R"({"objects": [{"name": "Item", "components": [)") +
                                      R"({"type": "Outline", "front": {"width": )" + c.width + "}}]}]}");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->GetComponent<Outline>()->front.width, c.expected);
    // The comparison is true for the two clamped cases and false for 2.5, so it also checks that a
    // valid width stays silent.
    EXPECT_EQ(engine.Log().Contains(LogLevel::Warning, "clamped"), c.expected != 2.5f);
  }
}

TEST_F(OutlineComponent, AnInstantiatedCopyOutlinesTheCopysOwnRenderers) {
  auto roots = engine.LoadSceneJson(R"({"objects": [{"name": "Item", "components": [
      {"type": "MeshRenderer", "id": 2, "mesh": "meshes/box.json"},
      {"type": "Outline", "renderers": [{"ref": 2}], "front": {"width": 3}}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  // The reference has to be remapped while copying; kept as it was, the copy would outline the
  // original's renderer.
  SceneObject* copy = engine.GetWorld().Instantiate(*roots[0]);
  auto* outline = copy->GetComponent<Outline>();
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->front.width, 3.0f);
  EXPECT_EQ(outline->LiveRenderers(), std::vector<MeshRenderer*>{copy->GetComponent<MeshRenderer>()});
}

TEST_F(OutlineComponent, BothFillShadersLoadByTheirPaths) {
  for (const char* path :
       {Outline::kColorFillShader, Outline::kEmptyFillShader, OutlineRunner::kShellShader}) {
    SCOPED_TRACE(path);
    auto shader = engine.GetAssets().Load<Shader>(path);
    ASSERT_TRUE(shader);
    EXPECT_FALSE(shader->VertexSource().empty());
    EXPECT_FALSE(shader->FragmentSource().empty());
  }
  // Two paths must give two assets, or the two fills would draw alike.
  EXPECT_NE(engine.GetAssets().Load<Shader>(Outline::kColorFillShader),
            engine.GetAssets().Load<Shader>(Outline::kEmptyFillShader));
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(OutlineComponent, EnabledOutlinesJoinTheWorldsRunnerAndDisabledOnesLeave) {
  auto* a = engine.Create("A")->AddComponent<Outline>();
  auto* b = engine.Create("B")->AddComponent<Outline>();
  // No test code creates the runner: enabling the outlines must have brought it into the world.
  OutlineRunner* runner = engine.GetWorld().FindService<OutlineRunner>();
  ASSERT_TRUE(runner);
  EXPECT_EQ(runner->OutlineCount(), 2);
  a->SetEnabled(false);
  // Switching off the component and deactivating its whole object are separate routes, and both
  // must take the outline out of the count.
  b->Owner().SetActive(false);
  EXPECT_EQ(runner->OutlineCount(), 0);
  a->SetEnabled(true);
  // Only a returns; b's object is still inactive, so the count is 1 and falls to 0 once a is
  // destroyed.
  EXPECT_EQ(runner->OutlineCount(), 1);
  a->Owner().Destroy();
  engine.Step(1);
  EXPECT_EQ(runner->OutlineCount(), 0);
}

}  // namespace
}  // namespace engine

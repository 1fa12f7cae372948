/*
 * Checks materials both as assets shared by path and as private copies. Loading a path twice gives
 * the same object, while Clone() and a renderer's Materials() or GetMaterial() split off copies
 * that can be changed alone. Sharing is tested by comparing pointers, and independence by changing
 * a copy and reading the original again. The last tests follow the same rules through instantiated
 * objects and scene files.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

class Materials : public ::testing::Test {
 protected:
  void SetUp() override { RegisterRenderTypes(); }
  TestEngine engine;
};

TEST_F(Materials, FilesShareOneMaterialPerPathWithItsShader) {
  auto red = engine.GetAssets().Load<Material>("materials/red.json");
  ASSERT_TRUE(red);
  EXPECT_EQ(red, engine.GetAssets().Load<Material>("materials/red.json"));
  ASSERT_TRUE(red->shader);
  EXPECT_EQ(red->shader->AssetPath(), "shaders/lit.json");
  // Finding a uniform's name shows that the shader's source text was really loaded, not just its
  // path recorded.
  EXPECT_NE(red->shader->FragmentSource().find("uShadowMap"), std::string::npos);
  EXPECT_GT(red->color.r, 0.5f);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(Materials, PropertiesReadBackAndFallBackWhenMissing) {
  Material m;
  m.SetFloat("uGloss", 0.25f);
  m.SetFloat("uGloss", 0.5f);
  m.SetVector("uTint", {1, 0, 0, 1});
  // Setting the same name twice overwrites the entry, so there is one float and it holds the later
  // value.
  EXPECT_EQ(m.floats.size(), 1u);
  EXPECT_EQ(m.GetFloat("uGloss"), 0.5f);
  EXPECT_EQ(m.GetFloat("uMissing", 7.0f), 7.0f);
  // Floats and vectors are looked up separately: uTint exists only as a vector, and asking for
  // uGloss as a vector gives the fallback.
  EXPECT_FALSE(m.HasFloat("uTint"));
  EXPECT_EQ(m.GetVector("uTint"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(m.GetVector("uGloss", glm::vec4(2)), glm::vec4(2));
}

TEST_F(Materials, CloneIsAnIndependentCopy) {
  auto red = engine.GetAssets().Load<Material>("materials/red.json");
  // Changed before cloning, so the copy has to take the current values; reading the file again
  // would lose them.
  red->SetFloat("uGloss", 0.3f);
  red->doubleSided = true;
  auto copy = red->Clone();
  EXPECT_NE(copy, red);
  EXPECT_TRUE(copy->doubleSided);
  // The shader is not duplicated: copy and original point to the same one.
  EXPECT_EQ(copy->shader, red->shader);
  EXPECT_EQ(copy->color, red->color);
  EXPECT_EQ(copy->GetFloat("uGloss"), 0.3f);
  // The copy has no path, since it no longer stands for the file; its name still tells where it
  // came from.
  EXPECT_TRUE(copy->AssetPath().empty());
  EXPECT_EQ(copy->Name(), "materials/red.json (copy)");
  copy->color = {0, 1, 0, 1};
  copy->SetFloat("uGloss", 0.9f);
  EXPECT_GT(red->color.r, 0.5f);
  EXPECT_EQ(red->GetFloat("uGloss"), 0.3f);
}

TEST_F(Materials, RendererCopiesAreMadeOnceAndTouchOnlyThatRenderer) {
  auto shared = engine.GetAssets().Load<Material>("materials/red.json");
  auto* a = engine.Create("A")->AddComponent<MeshRenderer>();
  auto* b = engine.Create("B")->AddComponent<MeshRenderer>();
  // The same material fills both slots, which shows below that copies are made per slot and not
  // per distinct material.
  a->SetSharedMaterials({shared, shared});
  b->SetSharedMaterial(shared);

  auto& own = a->Materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], shared);
  EXPECT_NE(own[0], own[1]);  // one copy per slot
  // Holds the pointer by value, because own refers to the renderer's list and that list is
  // replaced further down.
  const auto firstCopy = own[0];
  EXPECT_EQ(a->Materials()[0], firstCopy);  // made on first use only
  // Materials() puts the copies into the slots themselves, so the shared getters return them too
  // from then on.
  EXPECT_EQ(a->SharedMaterials()[0], firstCopy);
  EXPECT_EQ(a->GetMaterial(), firstCopy);

  firstCopy->color = {0, 0, 1, 1};
  EXPECT_EQ(b->SharedMaterial(), shared);
  EXPECT_GT(shared->color.r, 0.5f);

  a->SetSharedMaterial(shared);  // shared again until the next Materials()
  EXPECT_EQ(a->SharedMaterial(), shared);
  // Assigning a material also ends the renderer's claim to own its slot, so the next GetMaterial()
  // copies again and does not hand out the shared one.
  EXPECT_NE(a->GetMaterial(), shared);
}

TEST_F(Materials, AnInstantiatedRendererMakesItsOwnCopy) {
  auto shared = engine.GetAssets().Load<Material>("materials/blue.json");
  SceneObject* original = engine.Create("Original");
  auto* renderer = original->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(shared);
  // Gives the original a private copy before it is cloned; with a plain shared material the
  // clone's case would not differ from the test above.
  const auto originalCopy = renderer->GetMaterial();
  SceneObject* clone = engine.GetWorld().Instantiate(*original);
  auto* cloned = clone->GetComponent<MeshRenderer>();
  EXPECT_EQ(cloned->SharedMaterial(), originalCopy);  // the data field is copied as it is
  // If the clone took over the claim of ownership along with the pointer, recolouring one object
  // would recolour the other.
  EXPECT_NE(cloned->GetMaterial(), originalCopy);     // but the copy is not the clone's own
}

TEST_F(Materials, SceneFilesNameMeshesAndMaterialsByPath) {
  auto roots = engine.LoadSceneJson(R"({"objects": [{"name": "Crate", "components": [
      {"type": "MeshRenderer", "mesh": "meshes/box.json", "materials": ["materials/green.json"],
       "castShadows": false}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* r = roots[0]->GetComponent<MeshRenderer>();
  // Stops the test on a null component or mesh, since both are dereferenced below.
  ASSERT_TRUE(r && r->mesh);
  EXPECT_EQ(r->SourceMesh(), r->mesh);
  EXPECT_EQ(r->mesh->Bounds().Size(), glm::vec3(1));
  ASSERT_EQ(r->SharedMaterials().size(), 1u);
  // Pointer equality shows that the scene file's path goes through the same shared assets as a
  // direct Load().
  EXPECT_EQ(r->SharedMaterial(), engine.GetAssets().Load<Material>("materials/green.json"));
  EXPECT_FALSE(r->castShadows);
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
}  // namespace engine

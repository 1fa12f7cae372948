// The effect templates under assets/fx: they load without complaint and play as they promise.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/assets/Assets.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::ParticleSystem;

class EffectTemplates : public ::testing::Test {
 protected:
  // The engine member already exists when this body runs. The types are registered here, before a
  // test loads a template that uses them.
  EffectTemplates() {
    engine::RegisterRenderTypes();
    engine::RegisterFxTypes();
  }
  // Returns the particle system on the template's root object, or null if loading, instantiating
  // or finding it fails. Tests assert on the result before using it.
  ParticleSystem* Spawn(const char* path) {
    std::shared_ptr<engine::Template> effect = engine.GetAssets().LoadTemplate(path);
    if (!effect || !effect->Root()) return nullptr;
    engine::SceneObject* object = engine.GetWorld().Instantiate(*effect);
    return object ? object->GetComponent<ParticleSystem>() : nullptr;
  }
  engine::TestEngine engine;
};

TEST_F(EffectTemplates, TheMergeBurstFlashesOnceAndDestroysItself) {
  engine.GetScene();
  ParticleSystem* fx = Spawn("fx/mergeBurst.json");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->stopAction, engine::StopAction::Destroy);
  EXPECT_FALSE(fx->looping);
  ASSERT_TRUE(fx->material);
  // The effect destroys its own object during the steps below, leaving fx dangling. The Ref can
  // still be tested afterwards and then reads as false.
  engine::Ref<engine::SceneObject> object(&fx->Owner());
  engine.Step();
  EXPECT_EQ(fx->AliveCount(), 30);
  engine.StepSeconds(1.0);
  EXPECT_FALSE(object) << "gone once its short run and its particles are over";
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(engine.Log().Lines().empty()) << engine.Log().Lines().front().text;
}

TEST_F(EffectTemplates, TheConfettiShowerKeepsFallingInSeveralColoursAndSpins) {
  engine.GetScene();
  ParticleSystem* fx = Spawn("fx/confetti.json");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->facing, engine::ParticleFacing::Tumble);
  fx->GetTransform().SetPosition({0, 5, 0});
  engine.StepSeconds(6.0);
  EXPECT_TRUE(fx->IsPlaying());
  EXPECT_GT(fx->AliveCount(), 100);
  std::set<std::tuple<float, float, float>> colours;
  int falling = 0, spinning = 0;
  for (const engine::Particle& p : fx->Particles()) {
    // The set keeps each distinct colour once, so its size is the number of different start
    // colours among the living particles.
    colours.insert({p.startColor.r, p.startColor.g, p.startColor.b});
    falling += p.velocity.y < 0.0f ? 1 : 0;
    spinning += p.angularVelocity >= 180.0f ? 1 : 0;
  }
  EXPECT_GE(colours.size(), 4u);
  // Comparing with the number alive requires every particle to fall, and the next line requires
  // each to spin at 180 or more.
  EXPECT_EQ(falling, fx->AliveCount());
  EXPECT_EQ(spinning, fx->AliveCount());
  EXPECT_TRUE(engine.Log().Lines().empty()) << engine.Log().Lines().front().text;
}

}  // namespace

/*
 * Pins the values a new ShakeConfig starts with and shows that iterating a CameraShakeCollection
 * walks its shakes list in insertion order, through const access as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cameras/CameraShakeCollection.h"
#include "base/cameras/ShakeConfig.h"

namespace {

using Tovik::Base::CameraShakeCollection;
using Tovik::Base::ShakeConfig;

TEST(ShakeConfigDefaults, NewRecordHasTheStoredDefaults) {
  const ShakeConfig config;
  EXPECT_EQ(config.key, "");
  EXPECT_FLOAT_EQ(config.fullDuration, 1.0f);
  EXPECT_EQ(config.fullStrength, glm::vec3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(config.vibrato, 90);
  EXPECT_FLOAT_EQ(config.randomness, 90.0f);
  EXPECT_TRUE(config.fadeOut);
}

TEST(CameraShakeCollectionOrder, WalkingTheCollectionWalksTheListInOrder) {
  CameraShakeCollection collection;
  // "Hit" appears twice on purpose: keys need not be unique here, and walking must neither merge
  // nor sort them.
  for (const char* key : {"Hit", "Quake", "Hit"}) collection.shakes.push_back(ShakeConfig{.key = key});
  std::vector<std::string> walked;
  for (const ShakeConfig& config : collection) walked.push_back(config.key);
  EXPECT_EQ(walked, (std::vector<std::string>{"Hit", "Quake", "Hit"}));
  const CameraShakeCollection& constant = collection;
  EXPECT_EQ(std::distance(constant.begin(), constant.end()), 3);
}

}  // namespace

#include "engine/core/Random.h"

#include <random>

namespace engine::Random {
namespace {
std::mt19937& Engine() {
  static std::mt19937 engine(5489u);
  return engine;
}
}  // namespace

void Seed(std::uint32_t seed) { Engine().seed(seed); }

float Value() {
  // 2^24 + 1 equally likely steps from 0 to 1, so that both ends can come up exactly.
  constexpr std::uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<std::uint32_t> draw(0, kSteps);
  return static_cast<float>(draw(Engine())) / static_cast<float>(kSteps);
}

float Range(float min, float max) { return min + (max - min) * Value(); }

int Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> draw(min, max - 1);
  return draw(Engine());
}

}  // namespace engine::Random

// The catalogue's contact sheet: every composite finished, half built and empty (its ghosts), then
// the items of its chains, one row per composite, drawn off-screen into catalogue-sheet.png in the
// test's temporary folder for designers to look at. The test checks that every cell shows
// something: no model fails to draw and no empty composite is a hole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/items/ItemComplex.h"
#include "engine/testing/OffscreenGl.h"
#include "tests/game/items/ItemTestWorld.h"

namespace {

constexpr float kCell = 2.4f;  // metres between items on the sheet
constexpr int kColumns = 8;    // three views of the composite, then up to five chain items
constexpr int kPixelsPerCell = 200;
const glm::vec4 kBackdrop{0.62f, 0.76f, 0.88f, 1.0f};

struct Row {
  std::string composite;
  std::vector<std::string> items;  // every chain step of every part
};

std::vector<Row> ReadRows() {
  const char* assets = std::getenv("M3D_ASSETS");
  std::ifstream in(std::filesystem::path(assets ? assets : "assets") / "items" / "catalogue.json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::vector<Row> rows;
  for (const auto& c : doc.at("composites")) {
    Row row{c.at("template"), {}};
    for (const auto& p : c.at("parts"))
      for (const auto& step : p.at("chain")) row.items.push_back(step);
    rows.push_back(row);
  }
  return rows;
}

class CatalogueSheet : public itemtest::ItemWorld {
 protected:
  /// Places the template's item at the sheet cell, held still (no gravity, no physics moves).
  AItem* Place(const std::string& path, int column, int row) {
    auto t = engine.GetAssets().LoadTemplate(path);
    const glm::vec3 at{(column - (kColumns - 1) * 0.5f) * kCell, -row * kCell, 0.0f};
    engine::SceneObject* object = engine.GetWorld().Instantiate(*t, at, engine::Math::FromEuler({0, 0, 0}));
    if (auto* body = object->GetComponent<engine::RigidBody>()) body->SetKinematic(true);
    return object->GetComponent<AItem>();
  }
  /// Shows the first `shown` slots as present and the rest as ghosts (a picture, not a merge).
  static void ShowParts(ItemComplex& composite, std::size_t shown) {
    for (std::size_t i = 0; i < composite.Children().size(); ++i) {
      composite.Children()[i].child->SetActive(i < shown);
      if (i < composite.Ghosts().size()) composite.Ghosts()[i]->SetActive(i >= shown);
    }
  }
};

}  // namespace

TEST_F(CatalogueSheet, EveryCompositeAndItemOfTheCatalogueIsDrawnAndEmptySlotsShowGhosts) {
  auto window = engine::testing::OpenOffscreenGl();
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
  const std::vector<Row> rows = ReadRows();
  ASSERT_FALSE(rows.empty());
  Load({});
  engine.GetWorld().FindObject("Floor")->SetActive(false);

  struct Cell {
    std::string label;
    glm::vec3 middle;  // where the item shows, in the world
  };
  std::vector<Cell> cells;
  std::vector<std::pair<ItemComplex*, std::size_t>> composites;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int view = 0; view < 3; ++view) {
      auto* composite = dynamic_cast<ItemComplex*>(Place(rows[r].composite, view, r));
      ASSERT_TRUE(composite) << rows[r].composite;
      composites.emplace_back(composite, view);
      cells.push_back({rows[r].composite + (view == 0   ? " finished"
                                            : view == 1 ? " half built"
                                                        : " empty"),
                       composite->GetTransform().Position() + glm::vec3(0.0f, 0.4f, 0.0f)});
    }
    for (int i = 0; i < static_cast<int>(rows[r].items.size()) && 3 + i < kColumns; ++i) {
      AItem* item = Place(rows[r].items[i], 3 + i, r);
      ASSERT_TRUE(item) << rows[r].items[i];
      // A loose item hangs its model from the middle of the model's box.
      cells.push_back({rows[r].items[i], item->GetTransform().Position()});
    }
  }
  engine.Step(1);  // composites set up their slots and ghosts
  for (auto [composite, view] : composites) {
    const std::size_t slots = composite->Children().size();
    ShowParts(*composite, view == 0 ? slots : view == 1 ? slots / 2 : 0);
  }

  // A long lens from the front, a little above, so the sheet is nearly flat.
  // The rows, seen from above at `pitch`, come closer together on the picture than the columns.
  const float pitch = 30.0f;
  const int width = kColumns * kPixelsPerCell;
  const int height = static_cast<int>(rows.size() * kPixelsPerCell * std::cos(glm::radians(pitch)));
  engine::Camera* camera = engine::Camera::Main();
  camera->targetTexture = std::make_shared<engine::RenderTexture>(width, height, 24);
  camera->clearColor = kBackdrop;
  camera->fieldOfView = 12.0f;
  const float rowCount = static_cast<float>(rows.size());
  const float distance = 1.05f * (rowCount * kCell * 0.5f * std::cos(glm::radians(pitch))) /
                         std::tan(glm::radians(camera->fieldOfView * 0.5f));
  const glm::vec3 middle{0.0f, -(rowCount - 1.0f) * kCell * 0.5f + 0.5f, 0.0f};
  const glm::quat look = engine::Math::FromEuler({pitch, 0.0f, 0.0f});
  camera->GetTransform().SetPositionAndRotation(middle - look * glm::vec3(0, 0, distance), look);
  engine::SceneObject* sun = engine.GetWorld().CreateObject("Sun");
  sun->GetTransform().SetRotation(engine::Math::FromEuler({50.0f, -30.0f, 0.0f}));
  auto* light = sun->AddComponent<engine::Light>();
  light->shadows = false;

  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  engine.Step(1);
  engine::RenderTexture::SetActive(camera->targetTexture);
  engine::Picture picture(width, height);
  ASSERT_TRUE(picture.ReadPixels(0, 0, width, height));
  engine::RenderTexture::SetActive(nullptr);
  renderer.DetachContext();
  const std::string file = ::testing::TempDir() + "catalogue-sheet.png";
  picture.WritePng(file);
  std::cout << "the catalogue's contact sheet: " << file << "\n";

  // Around each item's place on the picture, something other than the backdrop.
  const int reach = kPixelsPerCell / 3;
  for (const Cell& cell : cells) {
    const glm::vec3 at = camera->WorldToScreenPoint(cell.middle);
    const int cx = static_cast<int>(at.x), cy = height - 1 - static_cast<int>(at.y);
    int drawn = 0;
    for (int y = std::max(0, cy - reach); y < std::min(height, cy + reach); ++y) {
      for (int x = std::max(0, cx - reach); x < std::min(width, cx + reach); ++x) {
        drawn += glm::length(glm::vec3(picture.Pixel(x, y) - kBackdrop)) > 0.08f;
      }
    }
    EXPECT_GT(drawn, reach * reach / 20) << cell.label << " is not drawn";
  }
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

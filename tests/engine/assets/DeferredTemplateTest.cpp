// Deferred templates: a list of templates loads without reading them; each is read, once and
// shared, when first used, with its errors logged then and naming its file; a listed file that
// does not exist is an error of the list's own load.
#include <gtest/gtest.h>

#include "AssetFiles.h"
#include "engine/assets/Assets.h"
#include "engine/testing/TestEngine.h"

namespace {

using assettest::Holder;
using assettest::Roster;

class DeferredTemplates : public ::testing::Test {
 protected:
  DeferredTemplates() {
    assettest::RegisterTypes();
    files.Write("items/a.json", R"({"name": "A", "components": [{"type": "Holder", "count": 1}]})");
    files.Write("items/b.json", R"({"name": "B", "components": [{"type": "Holder", "count": 2}]})");
    files.Write("items/broken.json", R"({"name": "Broken", "components": [{"type": "Holder", "count": "many"}]})");
    files.Write("items/plain.json", R"({"name": "Plain"})");
  }
  assettest::TempAssets files;
};

TEST_F(DeferredTemplates, AListLoadsWithoutReadingItsTemplatesAndEachIsReadOnFirstUse) {
  files.Write("rosters/r.json", R"({"type": "Roster", "entries": ["items/a.json", "items/b.json", "items/./a.json"]})");
  engine::TestEngine engine(files.Root());
  auto roster = engine.GetAssets().Load<Roster>("rosters/r.json");
  ASSERT_NE(roster, nullptr);
  ASSERT_EQ(roster->entries.size(), 3u);
  for (const auto& entry : roster->entries) EXPECT_FALSE(entry.Shared()->IsRead()) << entry.Shared()->Path();
  EXPECT_EQ(roster->entries[0].Shared(), roster->entries[2].Shared()) << "one template per path";

  ASSERT_NE(roster->entries[1].Get(), nullptr);
  EXPECT_EQ(roster->entries[1]->count, 2);
  EXPECT_FALSE(roster->entries[0].Shared()->IsRead()) << "reading one reads no other";
  // A template loaded at once by another file is the same one, read then.
  auto a = engine.GetAssets().LoadTemplate("items/a.json");
  EXPECT_EQ(a, roster->entries[0].Shared());
  EXPECT_TRUE(a->IsRead());
  EXPECT_EQ(roster->entries[0]->count, 1);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(DeferredTemplates, ErrorsComeWhenTheyAreFoundAndNameTheFile) {
  struct Case {
    const char* name;
    const char* entry;
    const char* atLoad;   // the error of the list's load, or null
    const char* atRead;   // the error of the first Get, or null
  };
  const Case cases[] = {
      {"a file that does not exist", "items/none.json",
       "Assets::LoadTemplate(): items/none.json not found in", nullptr},
      {"a path outside the assets", "../x.json", "\"../x.json\" is not a path inside the assets folder", nullptr},
      {"a damaged template", "items/broken.json", nullptr,
       "items/broken.json at /components/0/count: expected an integer, got a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assettest::TempAssets folder;
    folder.Write("rosters/r.json", std::string(R"({"type": "Roster", "entries": [")") + c.entry + R"("]})");
    folder.Write("items/broken.json", R"({"name": "Broken", "components": [{"type": "Holder", "count": "many"}]})");
    engine::TestEngine engine(folder.Root());
    auto roster = engine.GetAssets().Load<Roster>("rosters/r.json");
    ASSERT_NE(roster, nullptr);
    std::vector<std::string> errors = engine.Errors();
    if (c.atLoad) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.atLoad), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find("rosters/r.json at /entries/0"), std::string::npos) << errors[0];
      ASSERT_EQ(roster->entries.size(), 1u);
      EXPECT_EQ(roster->entries[0].Get(), nullptr);
      continue;
    }
    EXPECT_TRUE(errors.empty()) << errors[0];
    // The bad count is kept at its default, as in a template loaded at once.
    ASSERT_NE(roster->entries[0].Get(), nullptr);
    errors = engine.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.atRead), std::string::npos) << errors[0];
    roster->entries[0].Get();
    EXPECT_EQ(engine.Errors().size(), 1u) << "read once, reported once";
  }
}

TEST_F(DeferredTemplates, ARootWithoutTheComponentAndATemplateOutlivingItsCacheReadAsNone) {
  files.Write("rosters/r.json", R"({"type": "Roster", "entries": ["items/plain.json", "items/a.json"]})");
  std::shared_ptr<Roster> roster;
  {
    engine::TestEngine engine(files.Root());
    roster = engine.GetAssets().Load<Roster>("rosters/r.json");
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->entries[0].Get(), nullptr) << "a root without a Holder";
    EXPECT_TRUE(roster->entries[0].Shared()->IsRead());
  }
  // Its cache has gone: never read now, and nothing is touched.
  EXPECT_EQ(roster->entries[1].Get(), nullptr);
}

}  // namespace

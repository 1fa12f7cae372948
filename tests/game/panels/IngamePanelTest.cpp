/*
 * Raises progress and level start records on the central bus and checks what the in-game panel
 * makes of them in its bar, label and pack dots. The usual path is to boot the UI scene, show the
 * panel through the UI manager, raise a record, then step the engine so the bar's tween can carry
 * the fill to the new value. The listener count ties this to the panel's life: it must be
 * subscribed once while shown and not at all once hidden or destroyed.
 */
#include <gtest/gtest.h>

#include "game/panels/GameDonePanel.h"
#include "game/panels/IngamePanel.h"
#include "tests/game/panels/PanelWorld.h"

namespace {

using Tovik::Base::CentralBus;

class IngamePanelProgress : public paneltest::PanelWorld {
 protected:
  float Fill(const IngamePanel& panel) const { return panel.progress->fill->FillAmount(); }
  // Counts listeners on the whole bus, not those of one panel, so the expected 1 and 0 also rely
  // on nothing else in the scene listening for this record.
  std::size_t Listeners() const { return CentralBus::Bus().ListenerCount<ProgressEvent>(); }
  void Progress(float value) {
    ProgressEvent e;
    e.value = value;
    CentralBus::Raise(e);
  }
};

TEST_F(IngamePanelProgress, TheBarGlidesToTheProgressOfEachEventWhileShown) {
  Tovik::Base::UiManager& ui = Boot();
  IngamePanel* panel = ui.ShowPanel<IngamePanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->progress.Get(), nullptr);
  EXPECT_EQ(Fill(*panel), 0.0f);

  Progress(0.5f);
  engine.Step(6);  // 0.1 s of the 0.2 s fill: half way, on a linear ease
  // The target is 0.5 and half the fill time has passed, so 0.5 * 0.1 / 0.2 = 0.25. One frame at
  // 60 a second moves the fill by about 0.042, so the tolerance forgives a tween that starts a
  // frame late.
  EXPECT_NEAR(Fill(*panel), 0.25f, 0.05f);
  engine.StepSeconds(0.2);
  EXPECT_NEAR(Fill(*panel), 0.5f, 1e-4f);

  // From where it is to the next value; past 1 is clamped.
  Progress(1.5f);
  engine.StepSeconds(0.25);
  EXPECT_NEAR(Fill(*panel), 1.0f, 1e-4f);
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(IngamePanelProgress, ProgressRaisedWhileTheDonePanelIsCurrentDoesNotReachTheBar) {
  Tovik::Base::UiManager& ui = Boot();
  IngamePanel* panel = ui.ShowPanel<IngamePanel>();
  Progress(0.25f);
  engine.StepSeconds(0.3);
  ASSERT_NEAR(Fill(*panel), 0.25f, 1e-4f);

  ASSERT_NE(ui.ShowPanel<GameDonePanel>(), nullptr);
  EXPECT_FALSE(panel->Owner().ActiveSelf());
  EXPECT_EQ(Listeners(), 0u);
  Progress(0.9f);
  engine.StepSeconds(0.3);
  EXPECT_NEAR(Fill(*panel), 0.25f, 1e-4f);

  // Shown again for the next level, the bar starts from 0 and listens again.
  ui.ShowPanel<IngamePanel>();
  // Time passes before the next record so that a 0.9 remembered from the hidden spell, or a tween
  // left running, would show up in the fill.
  engine.StepSeconds(0.3);
  EXPECT_NEAR(Fill(*panel), 0.0f, 1e-4f);
  Progress(0.6f);
  engine.StepSeconds(0.3);
  EXPECT_NEAR(Fill(*panel), 0.6f, 1e-4f);
}

TEST_F(IngamePanelProgress, ShowingThePanelTwiceInARowLeavesOneSubscription) {
  Tovik::Base::UiManager& ui = Boot();
  ui.ShowPanel<IngamePanel>();
  IngamePanel* panel = ui.ShowPanel<IngamePanel>();
  EXPECT_EQ(Listeners(), 1u);
  // Show() again without a Hide() in between does not subscribe a second time either.
  panel->Show();
  EXPECT_EQ(Listeners(), 1u);
  Progress(0.4f);
  engine.StepSeconds(0.3);
  EXPECT_NEAR(Fill(*panel), 0.4f, 1e-4f);
}

TEST_F(IngamePanelProgress, APanelDestroyedWhileShownLeavesTheBus) {
  Tovik::Base::UiManager& ui = Boot();
  IngamePanel* panel = ui.ShowPanel<IngamePanel>();
  ASSERT_EQ(Listeners(), 1u);
  panel->Owner().Destroy();
  // The count is read after a full frame, by which time a queued destruction has been carried out.
  engine.Step();
  EXPECT_EQ(Listeners(), 0u);
  Progress(0.5f);  // would reach a dead panel if it had stayed subscribed
  engine.Step();
}

TEST_F(IngamePanelProgress, APanelWithoutItsBarDropsProgressWithAnError) {
  engine.LoadSceneJson(paneltest::kUiScene);
  engine::SceneObject* object = engine.Create("Bare");
  // Added by hand to an empty object, the panel gets no bar reference, unlike one made from the
  // screen templates.
  IngamePanel* panel = object->AddComponent<IngamePanel>();
  engine.Step();
  panel->Show();
  Progress(0.5f);
  EXPECT_TRUE(engine.Log().Contains(engine::LogLevel::Error,
                                    "IngamePanel::ProgressUpdated(): Bare has no progress bar"));
  panel->Hide();
  EXPECT_EQ(Listeners(), 0u);
}

TEST_F(IngamePanelProgress, TheBarsTweenIsPreparedPausedAndKept) {
  Tovik::Base::UiManager& ui = Boot();
  IngamePanel* panel = ui.ShowPanel<IngamePanel>();
  panel->Hide();
  // A bar made from the template, never shown: its tween waits, paused, and moves nothing.
  engine::SceneObject* copy = engine.GetWorld().Instantiate(panel->progress->Owner());
  IngameProgressBar* bar = copy->GetComponent<IngameProgressBar>();
  const float before = bar->fill->FillAmount();
  engine.StepSeconds(0.5);
  EXPECT_TRUE(bar->fillTween.IsActive());
  EXPECT_FALSE(bar->fillTween.IsPlaying());
  EXPECT_EQ(bar->fill->FillAmount(), before);
  // After a progress it stays alive, complete, for the next one.
  bar->UpdateProgress(0.7f);
  engine.StepSeconds(0.3);
  EXPECT_TRUE(bar->fillTween.IsActive());
  EXPECT_TRUE(bar->fillTween.IsComplete());
  EXPECT_NEAR(bar->fill->FillAmount(), 0.7f, 1e-4f);
}

TEST_F(IngamePanelProgress, TheLevelsPacksShowAsDotsMarkedDoneCurrentAndAhead) {
  Tovik::Base::UiManager& ui = Boot();
  IngamePanel* panel = ui.ShowPanel<IngamePanel>();
  ASSERT_NE(panel, nullptr);
  // Taken from the panel so that the last case, held + 3, exceeds the dots whatever their number.
  // The marks of the other cases need at least three.
  const int held = static_cast<int>(panel->packDots.size());
  struct Case {
    const char* name;
    int packs;
    int pack;
    int shown;
    const char* marks;  // per shown dot: d done, c current, a ahead
  };
  const Case cases[] = {
      {"three packs, the second in play", 3, 1, 3, "dca"},
      {"three packs, the first", 3, 0, 3, "caa"},
      {"past the list every dot is done", 3, 4, 3, "ddd"},
      {"a lone pack needs no dots", 1, 0, 0, ""},
      {"more packs than dots show the dots there are", held + 3, 0, held, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The level start brings the number of packs and the progress record the index of the one in
    // play. With 3 packs and index 1, dot 0 is done, dot 1 current and dot 2 ahead. All cases
    // share one panel, so dots must also go away and come back between them.
    CentralBus::Raise(LevelStartEvent{{}, 7, c.packs});
    ProgressEvent progress;
    progress.pack = c.pack;
    CentralBus::Raise(progress);
    engine.Step(1);
    EXPECT_EQ(panel->levelLabel->text, "LEVEL 7");
    EXPECT_EQ(panel->PacksShown(), c.shown);
    for (int i = 0; i < held; ++i) {
      const engine::Image& dot = *panel->packDots[static_cast<std::size_t>(i)];
      EXPECT_EQ(dot.Owner().ActiveSelf(), i < c.shown) << "dot " << i;
      // Hidden dots have no colour to check, and a case with null marks checks only how many dots
      // show.
      if (!c.marks || i >= c.shown) continue;
      const glm::vec4 expected = c.marks[i] == 'd'   ? panel->dotDone
                                 : c.marks[i] == 'c' ? panel->dotCurrent
                                                     : panel->dotAhead;
      EXPECT_EQ(dot.color, expected) << "dot " << i;
    }
  }
}

TEST_F(IngamePanelProgress, ANewLevelEmptiesTheBarAtOnce) {
  Tovik::Base::UiManager& ui = Boot();
  IngamePanel* panel = ui.ShowPanel<IngamePanel>();
  Progress(1.0f);
  engine.StepSeconds(0.3);
  ASSERT_NEAR(Fill(*panel), 1.0f, 1e-4f);
  CentralBus::Raise(LevelStartEvent{{}, 2, 2});
  // Read without stepping a frame, so the fill has to be set during the raise itself; a tween to 0
  // would still read 1 here.
  EXPECT_EQ(Fill(*panel), 0.0f) << "no glide back from the last level's full bar";
}

}  // namespace

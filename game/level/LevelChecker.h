// LevelChecker: proves, from a level template alone, that the level can be played to its end.
//
// The checker reads the level's items (the items in play of the template: Level::ItemsInPlay) and,
// through the game's own item code, what each can do: its kind, its result template (followed to
// every template a merge can make), a composite's part slots (GetChildrenData(false)) and which
// sorts match (AItem::KindsMatch). A merge is modelled as the merge sequence plays it: either input
// may run it, the result is the runner's result template, else the other's, else the runner
// itself; a composite result collects every input kind and carried part that has a slot (as
// ItemComplex::Init does), and a pair whose result would hold more parts of a kind than slots,
// either way round, is refused (as AItem::CanBeMerged does); a result that is complete and has no
// result of its own is finished, and only a merge that is not finished counts towards a pack's
// goal (it raises MergeEvent).
//
// A level can end when some order of merges leaves nothing but finished composites (a finished
// item that is no composite stays in play for ever, so that order is a dead end). Items that can
// never meet (no chain of merges joins their kinds) are searched apart, and each search memoises
// the states it has seen, so the proof is exhaustive and fast for levels of a few dozen items.
// Each pack's goal must be reachable by merges among the pack's own items (Pack::items): the most
// counted merges they allow is found the same way. A failure names the reason:
//   "the part <item> has no slot in <composite>"         a part whose composite takes no such part
//   "<item> has no partner"                             an item that merges with no other item
//   "no order of merges ends the level: <items> are left" the best order still leaves items
//   "pack <n> asks for <g> merges; its items allow <m>"   a goal its own items cannot reach
//   "pack <n> lists <item> that pack <m> lists too", "pack <n> lists an object that is no item"
//   "the search gave up after <n> states"                 too large to prove (never in shipped levels)
// The same proof serves a level in play (CanFinish): from live items, each with the parts it holds,
// it tells whether the level can still end, and whether it still can after a given merge, so a
// bot (or a hint) can keep clear of merges that leave the level stuck, such as a third wheel put on
// a bicycle. Main thread only; the templates are read, never instantiated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class AItem;
class Level;
class LevelGenerator;

struct LevelCheck {
  std::string name;                  // the level template's path
  bool canEnd = false;               // every check passed
  std::vector<std::string> reasons;  // why not, one line each
  int items = 0;                     // items in play at the start
  int composites = 0;                // finished composites at the end
  int merges = 0;                    // merges of the whole level
  int countedMerges = 0;             // of those, the ones that count towards goals (not finishing one)
  std::vector<int> packGoals;        // each pack's goal
  std::vector<int> packReachable;    // the most counted merges each pack's items allow
};

class LevelChecker {
 public:
  /// States a single search may visit before it gives up.
  static constexpr std::size_t kStateBudget = 2'000'000;

  /// Checks one level template; `name` names it in the report.
  static LevelCheck Check(const Level& level, const std::string& name);
  /// Checks every template the generator lists, in playing order.
  static std::vector<LevelCheck> CheckAll(const LevelGenerator& generator);
  /// Whether the items (live ones, each with the parts it holds now) can still be merged down to
  /// nothing but finished composites.
  static bool CanFinish(const std::vector<const AItem*>& items);
  /// Whether they still can after the merge that `runner` runs with `other` (both among items).
  static bool CanFinishAfter(const std::vector<const AItem*>& items, const AItem& runner, const AItem& other);

  /// One line for a level: "levels/Level3.json: 9 items, 2 composites, 7 merges (5 counted), packs
  /// 3 2: can end", or the reasons it cannot.
  static std::string Describe(const LevelCheck& check);
};

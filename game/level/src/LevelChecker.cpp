#include "game/level/LevelChecker.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/SceneObject.h"
#include "game/items/AItem.h"
#include "game/level/Level.h"
#include "game/level/LevelGenerator.h"

namespace {

// What one sort of item can do, read once from a representative item (a level item or a template).
struct Sort {
  const AItem* item = nullptr;
  int kind = -1;
  int result = -1;  // index of the result's sort, -1 for none
  bool composite = false;
  std::vector<int> slots;  // slot kinds, sorted
  std::string name;
};

// An item in a state of play: its sort and, for a composite, the kinds of its present parts.
struct Piece {
  int sort = 0;
  std::vector<int> parts;  // sorted
  bool operator==(const Piece&) const = default;
  bool operator<(const Piece& other) const { return std::tie(sort, parts) < std::tie(other.sort, other.parts); }
};

using State = std::vector<Piece>;  // sorted

std::string Key(const State& state) {
  std::string key;
  for (const Piece& p : state) {
    key.push_back(static_cast<char>(p.sort & 0xff));
    key.push_back(static_cast<char>(p.sort >> 8));
    key.push_back(static_cast<char>(p.parts.size()));
    for (int k : p.parts) {
      key.push_back(static_cast<char>(k & 0xff));
      key.push_back(static_cast<char>(k >> 8));
    }
  }
  return key;
}

// A kind's name for messages: its file's name without the folder and ".json".
std::string KindName(const ItemData& kind, const std::string& fallback) {
  const std::string& path = kind.AssetPath();
  if (path.empty()) return fallback;
  const std::size_t slash = path.find_last_of('/');
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
  return name;
}

// The sorts of a level and everything its merges can make, and which sorts merge.
class Model {
 public:
  int SortOf(const AItem& item) {
    const bool composite = item.IsComposite();
    std::vector<int> slots;
    if (composite) {
      for (const auto& kind : item.GetChildrenData(false)) slots.push_back(KindOf(kind.get()));
      std::sort(slots.begin(), slots.end());
    }
    const void* resultTemplate = item.GetResult().Shared().get();
    const auto signature = std::make_tuple(KindOf(item.Data().get()), resultTemplate, composite, slots);
    if (auto found = bySignature_.find(signature); found != bySignature_.end()) return found->second;
    const int index = static_cast<int>(sorts.size());
    bySignature_.emplace(signature, index);
    Sort sort;
    sort.item = &item;
    sort.kind = std::get<0>(signature);
    sort.composite = composite;
    sort.slots = slots;
    sort.name = KindName(*item.Data(), item.Owner().Name());
    sorts.push_back(sort);
    if (const AItem* result = item.GetResult().Get()) {
      const int r = SortOf(*result);
      sorts[static_cast<std::size_t>(index)].result = r;
    }
    return index;
  }

  // Call once every sort is known.
  void Finish() {
    const std::size_t n = sorts.size();
    merges_.assign(n * n, false);
    for (std::size_t a = 0; a < n; ++a)
      for (std::size_t b = 0; b < n; ++b)
        merges_[a * n + b] = AItem::KindsMatch(*sorts[a].item, *sorts[b].item);
    meets_.assign(n * n, false);
    for (std::size_t b = 0; b < n; ++b) {
      std::vector<bool> seen(n, false);
      for (int t = static_cast<int>(b); t >= 0 && !seen[static_cast<std::size_t>(t)];
           t = sorts[static_cast<std::size_t>(t)].result) {
        seen[static_cast<std::size_t>(t)] = true;
        for (std::size_t a = 0; a < n; ++a)
          if (CanMerge(static_cast<int>(a), t)) meets_[a * n + b] = true;
      }
    }
    group.resize(n);
    std::iota(group.begin(), group.end(), 0);
    for (std::size_t a = 0; a < n; ++a) {
      if (sorts[a].result >= 0) Join(static_cast<int>(a), sorts[a].result);
      for (std::size_t b = 0; b < n; ++b)
        if (CanMerge(static_cast<int>(a), static_cast<int>(b)))
          Join(static_cast<int>(a), static_cast<int>(b));
    }
  }

  bool CanMerge(int a, int b) const { return merges_[static_cast<std::size_t>(a) * sorts.size() + b]; }
  /// Whether `a` can merge with `b` or with something `b` turns into by its results.
  bool CanMeet(int a, int b) const { return meets_[static_cast<std::size_t>(a) * sorts.size() + b]; }
  int Group(int sort) {
    while (group[static_cast<std::size_t>(sort)] != sort) sort = group[static_cast<std::size_t>(sort)];
    return sort;
  }

  struct Outcome {
    Piece piece;
    bool finished = false;
    bool overflows = false;  // more parts of a kind than slots: the game refuses the pair
  };

  // What a merge makes when `runner` runs it with `other` (the merge sequence and the composite's
  // collection of parts, on sorts).
  Outcome Merge(const Piece& runner, const Piece& other) const {
    const Sort& r = sorts[static_cast<std::size_t>(runner.sort)];
    const Sort& o = sorts[static_cast<std::size_t>(other.sort)];
    Outcome out;
    const int made = r.result >= 0 ? r.result : o.result;
    const bool itself = made < 0;
    out.piece.sort = itself ? runner.sort : made;
    const Sort& m = sorts[static_cast<std::size_t>(out.piece.sort)];
    if (m.composite) {
      auto add = [&](int kind) {
        if (std::binary_search(m.slots.begin(), m.slots.end(), kind)) out.piece.parts.push_back(kind);
      };
      if (itself) out.piece.parts = runner.parts;
      add(r.kind);
      add(o.kind);
      if (!itself)
        for (int k : runner.parts) add(k);
      for (int k : other.parts) add(k);
      std::sort(out.piece.parts.begin(), out.piece.parts.end());
      const auto& parts = out.piece.parts;
      out.overflows = std::any_of(m.slots.begin(), m.slots.end(), [&](int k) {
        return std::count(parts.begin(), parts.end(), k) > std::count(m.slots.begin(), m.slots.end(), k);
      });
    }
    const bool complete =
        !m.composite ||
        (out.piece.parts.size() == m.slots.size() && std::all_of(m.slots.begin(), m.slots.end(), [&](int k) {
           return std::binary_search(out.piece.parts.begin(), out.piece.parts.end(), k);
         }));
    out.finished = complete && m.result < 0;
    return out;
  }

  std::string Describe(const Piece& p) const {
    const Sort& s = sorts[static_cast<std::size_t>(p.sort)];
    if (!s.composite) return s.name;
    return s.name + " (" + std::to_string(p.parts.size()) + " of " + std::to_string(s.slots.size()) +
           " parts)";
  }

  /// A live item as a piece: its sort and the kinds of the parts it holds.
  Piece PieceOf(const AItem& item) {
    Piece piece{SortOf(item), {}};
    if (item.IsComposite())
      for (const auto& kind : item.GetChildrenData(true)) piece.parts.push_back(KindOf(kind.get()));
    std::sort(piece.parts.begin(), piece.parts.end());
    return piece;
  }

  std::vector<Sort> sorts;
  std::vector<int> group;

 private:
  int KindOf(const ItemData* kind) {
    auto [it, added] = kinds_.emplace(kind, static_cast<int>(kinds_.size()));
    return it->second;
  }
  void Join(int a, int b) { group[static_cast<std::size_t>(Group(a))] = Group(b); }

  std::map<const ItemData*, int> kinds_;
  std::map<std::tuple<int, const void*, bool, std::vector<int>>, int> bySignature_;
  std::vector<bool> merges_;
  std::vector<bool> meets_;
};

// One move from a state: the pair's places and what it makes.
struct Move {
  std::size_t a, b;
  Model::Outcome outcome;
};

std::vector<Move> Moves(const Model& model, const State& state, bool skipDeadEnds) {
  std::vector<Move> moves;
  for (std::size_t i = 0; i < state.size(); ++i) {
    if (i > 0 && state[i] == state[i - 1]) continue;  // the same pairs as the piece before
    for (std::size_t j = i + 1; j < state.size(); ++j) {
      if (j > i + 1 && state[j] == state[j - 1]) continue;
      if (!model.CanMerge(state[i].sort, state[j].sort)) continue;
      // The sorts merge, but the pieces' parts may not fit: the game refuses a pair that would
      // overflow its result either way round (AItem::CanBeMerged).
      const Model::Outcome outcomes[2] = {model.Merge(state[i], state[j]), model.Merge(state[j], state[i])};
      if (outcomes[0].overflows || outcomes[1].overflows) continue;
      for (int round = 0; round < 2; ++round) {
        if (round == 1 && state[i] == state[j]) break;
        Model::Outcome out = outcomes[round];
        // A finished item that is no composite stays in play for ever: the level cannot end.
        if (skipDeadEnds && out.finished && !model.sorts[static_cast<std::size_t>(out.piece.sort)].composite)
          continue;
        const bool same = std::any_of(moves.begin(), moves.end(), [&](const Move& m) {
          return m.a == i && m.b == j && m.outcome.piece == out.piece && m.outcome.finished == out.finished;
        });
        if (!same) moves.push_back({i, j, std::move(out)});
      }
    }
  }
  // Finishing a composite first, then merges of two of a sort (chains), then the rest.
  std::stable_sort(moves.begin(), moves.end(), [&](const Move& x, const Move& y) {
    auto rank = [&](const Move& m) {
      return m.outcome.finished ? 0 : (state[m.a].sort == state[m.b].sort ? 1 : 2);
    };
    return rank(x) < rank(y);
  });
  return moves;
}

State After(const State& state, const Move& move) {
  State next;
  next.reserve(state.size());
  for (std::size_t k = 0; k < state.size(); ++k)
    if (k != move.a && k != move.b) next.push_back(state[k]);
  if (!move.outcome.finished)
    next.insert(std::upper_bound(next.begin(), next.end(), move.outcome.piece), move.outcome.piece);
  return next;
}

// The search for an order of merges that leaves nothing (finished composites leave play).
class EndSearch {
 public:
  explicit EndSearch(const Model& model) : model_(model) {}

  bool Solve(const State& state) {
    if (state.empty()) return true;
    if (++visited_ > LevelChecker::kStateBudget) {
      gaveUp_ = true;
      return false;
    }
    const std::string key = Key(state);
    if (failed_.count(key)) return false;
    // An item that nothing left, nor anything it turns into, merges with can never go.
    for (const Piece& p : state) {
      const bool partner = std::any_of(state.begin(), state.end(), [&](const Piece& q) {
        return &q != &p && model_.CanMeet(p.sort, q.sort);
      });
      if (!partner) {
        failed_.insert(key);
        return false;
      }
    }
    for (const Move& move : Moves(model_, state, true)) {
      if (Solve(After(state, move))) {
        ++merges;
        if (!move.outcome.finished) ++counted;
        return true;
      }
      if (gaveUp_) return false;
    }
    failed_.insert(key);
    return false;
  }

  bool GaveUp() const { return gaveUp_; }
  std::size_t Visited() const { return visited_; }

  int merges = 0;   // of the order found
  int counted = 0;  // of those, the ones that do not finish an item

 private:
  const Model& model_;
  std::unordered_set<std::string> failed_;
  std::size_t visited_ = 0;
  bool gaveUp_ = false;
};

// For a level that cannot end: the fewest items some order of merges leaves (finished composites
// leave play; an order that finishes an item that is no composite is not taken).
class LeftoverSearch {
 public:
  explicit LeftoverSearch(const Model& model) : model_(model) {}

  const State& Least(const State& state) {
    const std::string key = Key(state);
    if (auto known = best_.find(key); known != best_.end()) return known->second;
    State least = state;
    if (++visited_ <= LevelChecker::kStateBudget) {
      for (const Move& move : Moves(model_, state, true)) {
        const State& left = Least(After(state, move));
        if (left.size() < least.size()) least = left;
      }
    }
    return best_.emplace(key, std::move(least)).first->second;
  }

 private:
  const Model& model_;
  std::unordered_map<std::string, State> best_;
  std::size_t visited_ = 0;
};

// The most merges that count towards a goal (those that finish nothing) a state allows.
class CountSearch {
 public:
  explicit CountSearch(const Model& model) : model_(model) {}

  int Most(const State& state) {
    if (state.size() < 2) return 0;
    if (++visited_ > LevelChecker::kStateBudget) {
      gaveUp_ = true;
      return 0;
    }
    const std::string key = Key(state);
    if (auto known = best_.find(key); known != best_.end()) return known->second;
    int most = 0;
    for (const Move& move : Moves(model_, state, false)) {
      most = std::max(most, (move.outcome.finished ? 0 : 1) + Most(After(state, move)));
      if (gaveUp_) return most;
    }
    best_.emplace(key, most);
    return most;
  }
  bool GaveUp() const { return gaveUp_; }
  std::size_t Visited() const { return visited_; }

 private:
  const Model& model_;
  std::unordered_map<std::string, int> best_;
  std::size_t visited_ = 0;
  bool gaveUp_ = false;
};

// Splits pieces into the groups of sorts that can meet.
std::map<int, State> ByGroup(Model& model, const std::vector<int>& sorts) {
  std::map<int, State> groups;
  for (int s : sorts) groups[model.Group(s)].push_back(Piece{s, {}});
  for (auto& [g, state] : groups) std::sort(state.begin(), state.end());
  return groups;
}

std::string Join(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
  return text;
}

}  // namespace

LevelCheck LevelChecker::Check(const Level& level, const std::string& name) {
  LevelCheck check;
  check.name = name;
  Model model;
  const std::vector<AItem*> items = level.ItemsInPlay();
  std::vector<int> sorts;
  for (const AItem* item : items) sorts.push_back(model.SortOf(*item));
  model.Finish();
  check.items = static_cast<int>(items.size());

  // Parts whose composite takes no such part.
  for (const Sort& s : model.sorts) {
    if (s.result < 0) continue;
    const Sort& r = model.sorts[static_cast<std::size_t>(s.result)];
    if (r.composite && r.kind != s.kind && !std::binary_search(r.slots.begin(), r.slots.end(), s.kind))
      check.reasons.push_back("the part " + s.name + " has no slot in " + r.name);
  }
  // Items with nothing to merge with.
  for (std::size_t i = 0; i < items.size(); ++i) {
    bool partner = false;
    for (std::size_t j = 0; j < items.size() && !partner; ++j)
      partner = j != i && model.CanMeet(sorts[i], sorts[j]);
    if (!partner) check.reasons.push_back(items[i]->Owner().Name() + " has no partner");
  }

  // The whole level, one group of items that can meet at a time.
  std::vector<std::string> left;
  for (auto& [group, state] : ByGroup(model, sorts)) {
    EndSearch search(model);
    if (search.Solve(state)) {
      check.merges += search.merges;
      check.countedMerges += search.counted;
      check.composites += search.merges - search.counted;
      continue;
    }
    if (search.GaveUp()) {
      check.reasons.push_back("the search gave up after " + std::to_string(search.Visited()) + " states");
      continue;
    }
    LeftoverSearch leftovers(model);
    for (const Piece& p : leftovers.Least(state)) left.push_back(model.Describe(p));
  }
  if (!left.empty())
    check.reasons.push_back("no order of merges ends the level: " + Join(left) + " are left");

  // Each pack's goal, from the pack's own items.
  std::map<const AItem*, std::size_t> listedBy;
  for (std::size_t k = 0; k < level.packs.size(); ++k) {
    const Pack& pack = level.packs[k];
    const std::string packName = "pack " + std::to_string(k + 1);
    std::vector<int> packSorts;
    for (const auto& ref : pack.items) {
      const AItem* item = ref.Get();
      const auto at = std::find(items.begin(), items.end(), item);
      if (!item || at == items.end()) {
        check.reasons.push_back(packName + " lists an object that is no item in play");
        continue;
      }
      if (auto [it, added] = listedBy.emplace(item, k); !added) {
        check.reasons.push_back(packName + " lists " + item->Owner().Name() + " that pack " +
                                std::to_string(it->second + 1) + " lists too");
        continue;
      }
      packSorts.push_back(sorts[static_cast<std::size_t>(at - items.begin())]);
    }
    int most = 0;
    for (auto& [group, state] : ByGroup(model, packSorts)) {
      CountSearch search(model);
      most += search.Most(state);
      if (search.GaveUp())
        check.reasons.push_back(packName + ": the search gave up after " + std::to_string(search.Visited()) +
                                " states");
    }
    check.packGoals.push_back(pack.merges);
    check.packReachable.push_back(most);
    if (most < pack.merges)
      check.reasons.push_back(packName + " asks for " + std::to_string(pack.merges) +
                              " merges; its items allow " + std::to_string(most));
  }
  check.canEnd = check.reasons.empty();
  return check;
}

namespace {

// Whether every group of pieces that can meet can be merged down to nothing.
bool Finishes(Model& model, const State& pieces) {
  std::map<int, State> groups;
  for (const Piece& p : pieces) groups[model.Group(p.sort)].push_back(p);
  for (auto& [group, state] : groups) {
    std::sort(state.begin(), state.end());
    if (!EndSearch(model).Solve(state)) return false;
  }
  return true;
}

}  // namespace

bool LevelChecker::CanFinish(const std::vector<const AItem*>& items) {
  Model model;
  State pieces;
  for (const AItem* item : items) pieces.push_back(model.PieceOf(*item));
  model.Finish();
  return Finishes(model, pieces);
}

bool LevelChecker::CanFinishAfter(const std::vector<const AItem*>& items, const AItem& runner,
                                  const AItem& other) {
  Model model;
  State pieces;
  std::size_t r = items.size(), o = items.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    pieces.push_back(model.PieceOf(*items[i]));
    if (items[i] == &runner) r = i;
    if (items[i] == &other) o = i;
  }
  model.Finish();
  if (r == items.size() || o == items.size() || r == o) return false;
  const Model::Outcome out = model.Merge(pieces[r], pieces[o]);
  if (out.finished && !model.sorts[static_cast<std::size_t>(out.piece.sort)].composite) return false;
  State after;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (i != r && i != o) after.push_back(pieces[i]);
  if (!out.finished) after.push_back(out.piece);
  return Finishes(model, after);
}

std::vector<LevelCheck> LevelChecker::CheckAll(const LevelGenerator& generator) {
  std::vector<LevelCheck> checks;
  for (const auto& fab : generator.levels) {
    const std::string name = fab.Shared() ? fab.Shared()->Path() : std::string("(no template)");
    if (const Level* level = fab.Get()) {
      checks.push_back(Check(*level, name));
    } else {
      LevelCheck missing;
      missing.name = name;
      missing.reasons.push_back("the template holds no level");
      checks.push_back(missing);
    }
  }
  return checks;
}

std::string LevelChecker::Describe(const LevelCheck& check) {
  std::string line = check.name + ": " + std::to_string(check.items) + " items, " +
                     std::to_string(check.composites) + " composites, " + std::to_string(check.merges) +
                     " merges (" + std::to_string(check.countedMerges) + " counted), packs";
  for (int goal : check.packGoals) line += " " + std::to_string(goal);
  if (check.packGoals.empty()) line += " none";
  if (check.canEnd) return line + ": can end";
  line += ": CANNOT END";
  for (const std::string& reason : check.reasons) line += "\n  " + reason;
  return line;
}

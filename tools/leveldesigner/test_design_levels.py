#!/usr/bin/env python3
"""Tests of the level designer on the level checker's small catalogue (tests/game/level/checker-assets):
two spokes make a wheel, two wheels and a crate make a cart. Run by ctest."""
import json
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import design_levels  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
FIXTURE = os.path.join(ROOT, "tests", "game", "level", "checker-assets")


def recipes(levels, **extra):
    f = tempfile.NamedTemporaryFile("w", suffix=".json", delete=False)
    json.dump(dict({"catalogue": "items/catalogue.json", "seed": 3, "levels": levels}, **extra), f)
    f.close()
    return f.name


def items_of(level):
    return next(c for c in level["children"] if c["name"] == "Items")["children"]


class DesignedLevels(unittest.TestCase):
    def test_chain_depth_and_count_decide_the_starting_items(self):
        cases = [
            # composites of the recipe, the starting templates (by file name) and the packs' goals
            ("parts as they are", [{"name": "Cart"}], {"wheel": 2, "crate": 1}, [1]),
            ("wheels from spokes", [{"name": "Cart", "depth": 2}], {"spoke": 4, "crate": 1}, [3]),
            ("deeper than the chain", [{"name": "Cart", "depth": 5}], {"spoke": 4, "crate": 1}, [3]),
            ("two carts and a stand", [{"name": "Cart", "count": 2, "stand": True}],
             {"wheel": 4, "crate": 2, "cart": 2}, [4]),
            ("two packs", [{"name": "Cart"}, {"name": "Cart", "depth": 2}],
             {"wheel": 2, "crate": 2, "spoke": 4}, [1, 3]),
        ]
        for name, composites, wanted, goals in cases:
            with self.subTest(name):
                files = design_levels.design(FIXTURE, recipes([{"composites": composites}]))
                level = files["Level1.json"]
                counts = {}
                for item in items_of(level):
                    key = os.path.splitext(os.path.basename(item["template"]))[0]
                    counts[key] = counts.get(key, 0) + 1
                self.assertEqual(counts, wanted)
                packs = level["components"][0]["packs"]
                self.assertEqual([p["merges"] for p in packs], goals)
                listed = sorted(r["ref"] for p in packs for r in p["items"])
                self.assertEqual(listed, sorted(i["id"] for i in items_of(level)))

    def test_items_start_apart_above_the_board(self):
        files = design_levels.design(FIXTURE, recipes([{"composites": [{"name": "Cart", "depth": 2, "count": 9}]}]))
        level = files["Level1.json"]
        size = level["children"][0]["components"][0]["size"]
        places = [i["position"] for i in items_of(level)]
        self.assertEqual(len(places), 45)
        for x, y, z in places:
            self.assertLess(abs(x), size[0] / 2)
            self.assertLess(abs(z), size[1] / 2)
            self.assertGreater(y, 0.5)
        for i, a in enumerate(places):
            for b in places[i + 1:]:
                self.assertGreater(sum((p - q) ** 2 for p, q in zip(a, b)), 0.9 ** 2, (a, b))

    def test_the_same_recipe_makes_the_same_level(self):
        path = recipes([{"composites": [{"name": "Cart", "depth": 2}]}, {"composites": [{"name": "Cart"}]}])
        self.assertEqual(design_levels.design(FIXTURE, path), design_levels.design(FIXTURE, path))

    def test_recipe_errors_name_the_place(self):
        cases = [
            ("an unknown composite", [{"composites": [{"name": "Spaceship"}]}],
             "at /levels/0/composites/0: no composite \"Spaceship\" in the catalogue (it has: Cart)"),
            ("a level without composites", [{"composites": []}], "at /levels/0: no composites"),
            ("a count of nothing", [{"composites": [{"name": "Cart", "count": 0}]}],
             "at /levels/0/composites/0: depth and count must be at least 1"),
        ]
        for name, levels, message in cases:
            with self.subTest(name):
                with self.assertRaises(design_levels.DesignError) as raised:
                    design_levels.design(FIXTURE, recipes(levels))
                self.assertIn(message, str(raised.exception))

    def test_a_missing_catalogue_is_named(self):
        with self.assertRaises(design_levels.DesignError) as raised:
            design_levels.design(FIXTURE, recipes([{"composites": [{"name": "Cart"}]}], catalogue="items/none.json"))
        self.assertIn("the catalogue", str(raised.exception))
        self.assertIn("none.json: cannot be read", str(raised.exception))


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The level designer: writes the level templates and the level generator from short recipes.

A recipe file lists the levels in playing order; each level names the composites to build, how
deep down their merge chains the parts start, how many of each, and a seed for the layout:

    {"catalogue": "items/catalogue.json", "seed": 11,
     "levels": [
       {"composites": [{"name": "Bicycle", "depth": 2}]},
       {"composites": [{"name": "Snowman", "depth": 1, "stand": true},
                       {"name": "Bicycle", "depth": 2, "count": 2}], "seed": 5}]}

For each composite the level holds, per part slot, 2^(d-1) items of the chain entry d steps below
the part (d = min(depth, chain length)), so that pairs of them merge up into the part; with
"stand" the composite itself lies in the tray too, empty, showing its ghost slots. A part entry's
"depth" overrides the composite's for that part. The catalogue (assets/items/catalogue.json) says
what each composite is made of:
    {"composites": [{"name": "Bicycle", "template": "items/bicycle.json",
       "parts": [{"kind": "items/kinds/wheel.json", "count": 2,
                  "chain": ["items/parts/spoke.json", "items/parts/wheel.json"]}, ...]}, ...]}

Each composite of a level is one pack, in the recipe's order, whose goal is the number of merges
its own items make that count towards a goal (every merge but the one that finishes it). The
board grows with the number of items (between the sizes below), and the items start in layers
above it, on a shuffled grid, so that they drop into the tray and settle into a pile.

    python3 tools/leveldesigner/design_levels.py                  # write assets/levels
    python3 tools/leveldesigner/design_levels.py --check          # fail if they are not up to date
    python3 tools/leveldesigner/design_levels.py --assets DIR --recipes FILE --out levels

Then prove them with `merge3d --check-levels`. Errors name the recipe file, the level and the entry.
"""
import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Board sizes, metres: the smallest and largest inner areas, and the portrait shape (width / depth).
MIN_AREA, MAX_AREA = 16.0, 64.0
AREA_PER_ITEM = 0.95
BOARD_SHAPE = 0.66
CELL = 1.25         # grid spacing of the starting places, metres
WALL_CLEARANCE = 0.7
FIRST_LAYER = 0.9   # height of the lowest starting layer above the floor, metres
LAYER_STEP = 1.4

CONFETTI = {"name": "Confetti", "active": False, "position": [0, 5, 0],
            "components": [{"type": "ConfettiHat"}],
            "children": [{"name": "Confetti Shower", "template": "fx/confetti.json"}]}


class DesignError(Exception):
    pass


def load_json(path, what):
    try:
        with open(path) as f:
            return json.load(f)
    except OSError as e:
        raise DesignError(f"{what} {path}: cannot be read ({e.strerror})")
    except json.JSONDecodeError as e:
        raise DesignError(f"{what} {path}: not JSON at line {e.lineno}, column {e.colno}: {e.msg}")


class Catalogue:
    def __init__(self, assets, path):
        self.assets = assets
        data = load_json(os.path.join(assets, path), "the catalogue")
        self.composites = {}
        for i, c in enumerate(data.get("composites", [])):
            where = f"the catalogue {path} at /composites/{i}"
            for key in ("name", "template", "parts"):
                if key not in c:
                    raise DesignError(f"{where}: no \"{key}\"")
            for j, part in enumerate(c["parts"]):
                if not part.get("chain"):
                    raise DesignError(f"{where}/parts/{j}: no \"chain\"")
                for t in part["chain"] + [c["template"]]:
                    if not os.path.isfile(os.path.join(assets, t)):
                        raise DesignError(f"{where}/parts/{j}: the template {t} does not exist")
            self.composites[c["name"]] = c
        self._names = {}

    def get(self, name, where):
        if name not in self.composites:
            known = ", ".join(sorted(self.composites)) or "none"
            raise DesignError(f"{where}: no composite \"{name}\" in the catalogue (it has: {known})")
        return self.composites[name]

    def template_name(self, template):
        """The root object's name of an item template, for the objects made from it."""
        if template not in self._names:
            data = load_json(os.path.join(self.assets, template), "the item template")
            self._names[template] = data.get("name", os.path.splitext(os.path.basename(template))[0])
        return self._names[template]


def level_items(catalogue, level, where):
    """The packs of a level: per composite of the recipe, the templates of its starting items."""
    packs = []
    for i, entry in enumerate(level.get("composites", [])):
        at = f"{where}/composites/{i}"
        composite = catalogue.get(entry.get("name"), at)
        depth = int(entry.get("depth", 1))
        count = int(entry.get("count", 1))
        if depth < 1 or count < 1:
            raise DesignError(f"{at}: depth and count must be at least 1")
        templates = []
        for _ in range(count):
            if entry.get("stand", False):
                templates.append(composite["template"])
            for part in composite["parts"]:
                chain = part["chain"]
                d = min(int(part.get("depth", entry.get("partDepth", {}).get(part["kind"], depth))), len(chain))
                start = chain[len(chain) - d]
                templates += [start] * (2 ** (d - 1) * int(part.get("count", 1)))
        packs.append({"name": composite["name"], "templates": templates, "composites": count})
    if not packs:
        raise DesignError(f"{where}: no composites")
    return packs


def board_size(items):
    area = min(MAX_AREA, max(MIN_AREA, items * AREA_PER_ITEM))
    width = math.sqrt(area * BOARD_SHAPE)
    return [round(width, 2), round(area / width, 2)]


def starting_places(rng, size, count):
    """Places above the board on a shuffled grid, layer after layer, with a little jitter."""
    cols = max(1, int((size[0] - 2 * WALL_CLEARANCE) // CELL) + 1)
    rows = max(1, int((size[1] - 2 * WALL_CLEARANCE) // CELL) + 1)
    x0 = -(cols - 1) * CELL / 2
    z0 = -(rows - 1) * CELL / 2
    places = []
    layer = 0
    while len(places) < count:
        cells = [(c, r) for c in range(cols) for r in range(rows)]
        rng.shuffle(cells)
        for c, r in cells:
            if len(places) == count:
                break
            jitter = CELL * 0.2
            places.append([round(x0 + c * CELL + rng.uniform(-jitter, jitter), 3),
                           round(FIRST_LAYER + layer * LAYER_STEP, 3),
                           round(z0 + r * CELL + rng.uniform(-jitter, jitter), 3)])
        layer += 1
    return places


def design_level(catalogue, level, number, seed, where):
    rng = random.Random(seed * 1000 + number)
    packs = level_items(catalogue, level, where)
    total = sum(len(p["templates"]) for p in packs)
    size = level.get("board") or board_size(total)
    places = starting_places(rng, size, total)
    rng.shuffle(places)
    # Lower places first for the stands, so that empty composites rest near the floor.
    places.sort(key=lambda p: p[1])

    children = []
    level_packs = []
    next_id = 100
    counts = {}
    order = []
    for pack in packs:
        ids = []
        for template in pack["templates"]:
            name = catalogue.template_name(template)
            counts[name] = counts.get(name, 0) + 1
            order.append((next_id, template, f"{name} {counts[name]}"))
            ids.append(next_id)
            next_id += 1
        # Every merge of the pack counts but the one that finishes each composite.
        level_packs.append({"merges": len(ids) - 2 * pack["composites"], "items": [{"ref": i} for i in ids]})
    # Stands (empty composites) take the lowest places; the rest are mixed over the layers.
    stands = [o for o in order if any(o[1] == c["template"] for c in catalogue.composites.values())]
    loose = [o for o in order if o not in stands]
    rng.shuffle(loose)
    for (item_id, template, name), place in zip(stands + loose, places):
        children.append({"id": item_id, "name": name, "template": template, "position": place,
                         "rotation": [rng.randrange(-40, 41, 10), rng.randrange(0, 360, 15),
                                      rng.randrange(-40, 41, 10)]})
    children.sort(key=lambda c: c["id"])

    return {
        "id": 1,
        "name": f"Level {number}",
        "components": [{"type": "Level", "packs": level_packs}],
        "children": [
            {"id": 2, "name": "Board", "template": "levels/Board.json",
             "components": [{"type": "Board", "size": size}]},
            {"id": 3, "name": "Items", "children": children},
            dict(CONFETTI, id=4),
        ],
    }


def design(assets, recipes_path, catalogue_path=None):
    recipes = load_json(recipes_path, "the recipes")
    catalogue = Catalogue(assets, catalogue_path or recipes.get("catalogue", "items/catalogue.json"))
    seed = int(recipes.get("seed", 1))
    files = {}
    for i, level in enumerate(recipes.get("levels", [])):
        number = i + 1
        where = f"the recipes {recipes_path} at /levels/{i}"
        files[f"Level{number}.json"] = design_level(catalogue, level, number, int(level.get("seed", seed)), where)
    if not files:
        raise DesignError(f"the recipes {recipes_path}: no levels")
    return files


def text(data):
    return json.dumps(data, indent=1) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description="Writes level templates from recipes.")
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--recipes", default=os.path.join(HERE, "recipes.json"))
    parser.add_argument("--out", default="levels", help="folder under the assets folder")
    parser.add_argument("--catalogue", help="the catalogue's path under the assets folder (default: the recipes')")
    parser.add_argument("--check", action="store_true", help="fail when the files differ from the recipes")
    args = parser.parse_args(argv)
    try:
        files = design(args.assets, args.recipes, args.catalogue)
    except DesignError as e:
        print(f"design_levels: {e}", file=sys.stderr)
        return 1
    generator = {"type": "LevelGenerator", "testLevel": {"use": False, "value": f"{args.out}/Level1.json"},
                 "levels": [f"{args.out}/{name}" for name in files]}
    files["LevelGenerator.json"] = generator
    out = os.path.join(args.assets, args.out)
    stale = []
    for name, data in files.items():
        path = os.path.join(out, name)
        wanted = text(data)
        current = open(path).read() if os.path.isfile(path) else None
        if current == wanted:
            continue
        if args.check:
            stale.append(path)
        else:
            os.makedirs(out, exist_ok=True)
            with open(path, "w") as f:
                f.write(wanted)
    if stale:
        print("design_levels: not what the recipes make (run tools/leveldesigner/design_levels.py): " +
              ", ".join(stale), file=sys.stderr)
        return 1
    print(f"design_levels: {len(files) - 1} levels in {out}" + (" are up to date" if args.check else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

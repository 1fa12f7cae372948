#!/usr/bin/env python3
"""Writes the item catalogue: the kinds (assets/items/kinds), the part and chain item templates
(assets/items/parts), the composite templates (assets/items/<composite>.json) and the list the
level design tool reads (assets/items/catalogue.json).

Every item shows a model of assets/models by the same name. A composite holds one part item per
slot, placed where the part belongs on the finished thing, and an invisible box (its "Bounds") that
gives the body something to stand on and the finger something to hit while slots are empty; it is
a finger backing, so a finger's ray goes through it to an item seen behind or beside it. A part
may grow from a chain of plain merges: two of chain[i] make one chain[i + 1], and the last one of
the chain is the part itself. No two kinds share a result unless they are parts of one composite,
so nothing merges by accident.

The templates are data like any other; this script only saves writing sixty of them by hand. Run it
from the repository root after changing the recipe below: python3 tools/make_items.py
"""
import json
import os
import struct

ITEMS = "assets/items"

# Composite: (slug, name, bounds [x, y, z], parts). A part: (slug, name, slot placements, chain); a
# placement is (position, rotation in degrees[, name]) in the models' frame (glTF's: +y up, front
# towards +z, resting on y = 0), and the chain lists the smaller items the part grows from,
# smallest first.
COMPOSITES = [
    ("bicycle", "Bicycle", [1.6, 1.0, 0.3], [
        ("frame", "Frame", [((0, 0.25, 0), None)], []),
        ("wheel", "Wheel", [((0.45, 0.35, 0), (90, 0, 0), "FrontWheel"), ((-0.45, 0.35, 0), (90, 0, 0), "BackWheel")],
         ["bolt"]),
        ("seat", "Seat", [((-0.12, 0.78, 0), None)], []),
    ]),
    ("snowman", "Snowman", [0.86, 1.64, 0.86], [
        ("snowBody", "Snow Body", [((0, 0, 0), None)], ["snowflake"]),
        ("snowHead", "Snow Head", [((0, 0.8, 0), None)], []),
        ("hat", "Hat", [((0, 1.31, 0), None)], []),
    ]),
    ("house", "House", [1.2, 1.3, 1.0], [
        ("walls", "Walls", [((0, 0, 0), None)], ["brick"]),
        ("roof", "Roof", [((0, 0.7, 0), None)], []),
        ("door", "Door", [((0, 0.06, 0.42), None)], []),
        ("chimney", "Chimney", [((0.3, 0.86, -0.2), None)], []),
    ]),
    ("car", "Car", [1.36, 0.78, 1.0], [
        ("carBody", "Car Body", [((0, 0.14, 0), None)], []),
        ("cabin", "Cabin", [((-0.08, 0.44, 0), None)], []),
        ("axle", "Axle", [((0.4, 0, 0), None), ((-0.4, 0, 0), None)], ["tyre"]),
    ]),
    ("rocket", "Rocket", [0.94, 1.6, 0.94], [
        ("fins", "Fins", [((0, 0, 0), None)], []),
        ("fuselage", "Fuselage", [((0, 0.3, 0), None)], ["fuelTank"]),
        ("noseCone", "Nose Cone", [((0, 1.12, 0), None)], []),
    ]),
    ("tree", "Tree", [1.2, 1.4, 0.9], [
        ("trunk", "Trunk", [((0, 0, 0), None)], []),
        ("crown", "Crown", [((0, 0.5, 0), None)], ["leaf", "branch"]),
        ("apple", "Apple", [((-0.3, 0.98, 0.25), None), ((0.3, 1.02, 0.2), None)], []),
    ]),
    ("robot", "Robot", [0.82, 1.46, 0.45], [
        ("robotLegs", "Robot Legs", [((0, 0, 0), None)], []),
        ("robotTorso", "Robot Torso", [((0, 0.38, 0), None)], []),
        ("robotHead", "Robot Head", [((0, 0.94, 0), None)], ["gear"]),
        ("robotArm", "Robot Arm", [((0.34, 0.46, 0), None), ((-0.34, 0.46, 0), None)], []),
    ]),
    ("lamp", "Lamp", [0.74, 1.1, 0.74], [
        ("lampBase", "Lamp Base", [((0, 0, 0), None)], []),
        ("lampPole", "Lamp Pole", [((0, 0.14, 0), None)], []),
        ("lampShade", "Lamp Shade", [((0, 0.72, 0), None)], []),
    ]),
    ("cake", "Cake", [1.12, 1.0, 1.12], [
        ("cakeTier", "Cake Tier", [((0, 0, 0), None)], ["slice"]),
        ("cakeTop", "Cake Top", [((0, 0.33, 0), None)], []),
        ("candle", "Candle", [((-0.13, 0.6, 0), None), ((0.13, 0.6, 0), None)], []),
    ]),
    ("boat", "Boat", [1.26, 1.34, 0.55], [
        ("hull", "Hull", [((0, 0, 0), None)], ["plank"]),
        ("mast", "Mast", [((0, 0.3, 0), None)], []),
        ("sail", "Sail", [((0.33, 0.36, 0), None)], []),
        ("lifebuoy", "Lifebuoy", [((-0.36, 0.33, 0), None)], []),
    ]),
    ("flowerPot", "Flower Pot", [0.7, 1.1, 0.7], [
        ("pot", "Pot", [((0, 0, 0), None)], []),
        ("flower", "Flower", [((-0.1, 0.36, 0), (0, 0, 12)), ((0.1, 0.36, 0), (0, 0, -12))], ["seed", "sprout"]),
    ]),
    ("castle", "Castle", [1.6, 1.2, 0.6], [
        ("castleWall", "Castle Wall", [((0, 0, 0), None)], []),
        ("tower", "Tower", [((-0.52, 0, 0), None), ((0.52, 0, 0), None)], ["stone"]),
        ("banner", "Banner", [((0, 0.54, 0), None)], []),
    ]),
    ("train", "Train", [1.36, 1.15, 0.62], [
        ("boiler", "Boiler", [((0.22, 0, 0), None)], []),
        ("cab", "Cab", [((-0.42, 0, 0), None)], []),
        ("funnel", "Funnel", [((0.42, 0.55, 0), None)], []),
    ]),
    ("iceCream", "Ice Cream", [0.5, 1.2, 0.5], [
        ("cone", "Cone", [((0, 0, 0), None)], ["waffle"]),
        ("scoop", "Scoop", [((0, 0.44, 0), None), ((0, 0.76, 0), None)], []),
    ]),
    ("windmill", "Windmill", [1.5, 1.75, 0.9], [
        ("millTower", "Mill Tower", [((0, 0, 0), None)], []),
        ("millCap", "Mill Cap", [((0, 0.88, 0), None)], []),
        ("sails", "Sails", [((0, 1.0, 0.38), (90, 0, 0))], ["blade"]),
    ]),
]

# Loose items show their model at least this wide (metres) in play, larger than in its slot on
# the composite where the model is small, so that a finger finds it in a pile on a phone; they
# hold it around its middle (see loose_template).
MIN_LOOSE_SIZE = 0.62

PART_MASS = 1.0
CHAIN_MASS = 0.6
COMPOSITE_MASS = 2.0
ANGULAR_DAMPING = 0.3
GHOST_MATERIAL = "items/materials/ghost.json"  # how an empty slot shows its missing part

# A placement is in the model's own frame (glTF's: +x right, front towards +z). The importer
# mirrors x to reach the engine's left-handed frame, where the camera looks along +z from -z, so
# each part is also turned half round (about y) to show its front: together that mirrors z.
def engine_position(p):
    return [p[0], p[1], -p[2] if p[2] else 0]


def engine_rotation(r):
    r = r or (0, 0, 0)
    return [r[0], 180 - r[1], -r[2] if r[2] else 0]


def model_bounds(slug):
    """The box around a model's vertices, (min, max), in the model's own frame, from its .glb."""
    with open(os.path.join("assets", "models", slug + ".glb"), "rb") as f:
        data = f.read()
    length = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + length])
    low, high = [float("inf")] * 3, [float("-inf")] * 3
    for mesh in doc["meshes"]:
        for primitive in mesh["primitives"]:
            accessor = doc["accessors"][primitive["attributes"]["POSITION"]]
            low = [min(low[i], accessor["min"][i]) for i in range(3)]
            high = [max(high[i], accessor["max"][i]) for i in range(3)]
    return low, high


def kind_path(slug):
    return f"items/kinds/{slug}.json"


def part_path(slug):
    return f"items/parts/{slug}.json"


def model_components(slug):
    return [{"type": "MeshRenderer", "mesh": f"models/{slug}.glb"}, {"type": "MeshCollider"}]


def slot_components(slug, result):
    """A part item as a composite's slot: the model resting where the part belongs."""
    return model_components(slug) + [{"type": "Outline", "front": {"width": 0}},
                                     {"type": "Item", "data": kind_path(slug), "result": result}]


def loose_template(slug, title, result, mass):
    """An item in play. Its body's centre of mass is its object's origin, so the model hangs from
    the middle of its box (not from its base, where the model rests): a tall thin part then topples
    and lies down as a real one would, showing its broad side to a camera above the board."""
    low, high = model_bounds(slug)
    scale = round(max(1.0, MIN_LOOSE_SIZE / max(high[i] - low[i] for i in range(3))), 2)
    # The middle of the box in the engine's frame (x mirrored), scaled like the model.
    middle = [-(low[0] + high[0]) / 2 * scale, (low[1] + high[1]) / 2 * scale, (low[2] + high[2]) / 2 * scale]
    model = {"id": 2, "name": "Model", "layer": 10, "position": [round(-v, 4) + 0.0 for v in middle],
             "components": model_components(slug)}
    if scale != 1.0:
        model["scale"] = [scale] * 3
    return {"id": 1, "name": title, "layer": 10, "components": [
        {"type": "RigidBody", "mass": mass, "angularDamping": ANGULAR_DAMPING},
        {"type": "Outline"},
        {"type": "Item", "data": kind_path(slug), "result": result},
    ], "children": [model]}


def write(path, doc):
    full = os.path.join(ITEMS, path[len("items/"):])
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def composite_template(slug, name, bounds, parts):
    children = [{"id": 2, "name": "Bounds", "layer": 10, "position": [0, round(bounds[1] / 2, 3), 0], "scale": bounds,
                 "components": [{"type": "MeshCollider", "mesh": "meshes/box.json"}, {"type": "FingerBacking"}]}]
    next_id = 10
    for part_slug, part_name, placements, _ in parts:
        for i, placement in enumerate(placements):
            position, rotation = placement[0], placement[1]
            title = placement[2] if len(placement) > 2 else part_name + (f" {i + 1}" if len(placements) > 1 else "")
            child = {"id": next_id, "name": title, "layer": 10, "position": engine_position(position),
                     "rotation": engine_rotation(rotation)}
            child["components"] = slot_components(part_slug, f"items/{slug}.json")
            children.append(child)
            next_id += 1
    return {"id": 1, "name": name, "layer": 10, "components": [
        {"type": "RigidBody", "mass": COMPOSITE_MASS, "angularDamping": ANGULAR_DAMPING},
        {"type": "Outline"},
        {"type": "ItemComplex", "data": kind_path(slug), "result": None, "ghostMaterial": GHOST_MATERIAL},
        {"type": "BlinkFxMaterial", "target": {"ref": 1}, "material": "items/materials/flash.json", "duration": 0.25},
    ], "children": children}


def main():
    catalogue = []
    kinds = set()
    for slug, name, bounds, parts in COMPOSITES:
        kinds.add(slug)
        write(f"items/{slug}.json", composite_template(slug, name, bounds, parts))
        entry = {"name": name, "template": f"items/{slug}.json", "parts": []}
        for part_slug, part_name, placements, chain in parts:
            steps = chain + [part_slug]
            for i, step in enumerate(steps):
                assert step not in kinds, f"{step} is used twice"
                kinds.add(step)
                last = i == len(steps) - 1
                result = f"items/{slug}.json" if last else part_path(steps[i + 1])
                title = part_name if last else step[0].upper() + step[1:]
                write(part_path(step), loose_template(step, title, result, PART_MASS if last else CHAIN_MASS))
            entry["parts"].append({"kind": kind_path(part_slug), "count": len(placements),
                                   "chain": [part_path(s) for s in steps]})
        catalogue.append(entry)
    for slug in sorted(kinds):
        with open(os.path.join(ITEMS, "kinds", slug + ".json"), "w") as f:
            f.write('{"type": "ItemData"}\n')
    with open(os.path.join(ITEMS, "catalogue.json"), "w") as f:
        f.write('{"composites": [\n')
        f.write(",\n".join(" " + json.dumps(entry) for entry in catalogue))
        f.write("\n]}\n")
    print(f"{len(catalogue)} composites, {len(kinds)} kinds")


if __name__ == "__main__":
    main()

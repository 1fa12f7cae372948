#!/usr/bin/env python3
"""Writes assets/scenes/Sandbox.json: a floor, a camera looking down at it at an angle, a light and a
few dozen coloured primitives with rigid bodies, dropped from a little above the floor.

The scene is data like any other; this script only saves laying out 36 objects by hand. Run it from
the repository root after changing the layout: python3 tools/make_sandbox.py
"""
import json
import random

random.seed(7)

SHAPES = [
    # mesh, collider, mass
    ("box", {"type": "BoxCollider"}, 1.0),
    ("roundedBox", {"type": "BoxCollider"}, 1.0),
    ("sphere", {"type": "SphereCollider", "radius": 0.5}, 0.8),
    ("capsule", {"type": "CapsuleCollider", "radius": 0.5, "height": 2}, 1.2),
    ("cylinder", {"type": "MeshCollider"}, 1.0),
    ("cone", {"type": "MeshCollider"}, 0.7),
    ("torus", {"type": "MeshCollider"}, 0.5),
]
COLOURS = ["red", "green", "blue", "yellow", "orange", "white"]

objects = [
    {"id": 1, "name": "Main Camera", "position": [0, 13.5, -13.5], "rotation": [45, 0, 0],
     "components": [{"type": "Camera", "main": True, "fieldOfView": 55,
                     "clearColor": [0.55, 0.7, 0.86, 1]}]},
    {"id": 2, "name": "Sun", "rotation": [55, -35, 0],
     "components": [{"type": "Light", "intensity": 1.1, "shadows": True, "shadowStrength": 0.85,
                     "ambientColor": [0.36, 0.38, 0.42, 1]}]},
    {"id": 3, "name": "Floor", "position": [0, -0.25, 0], "scale": [14, 0.5, 14],
     "components": [{"type": "MeshRenderer", "mesh": "meshes/box.json", "materials": ["materials/grey.json"]},
                    {"type": "BoxCollider"}]},
    {"id": 4, "name": "Lifter", "components": [{"type": "SandboxLifter"}]},
]

next_id = 10
for row in range(6):
    for column in range(6):
        mesh, collider, mass = SHAPES[(row * 6 + column) % len(SHAPES)]
        colour = COLOURS[(row + column * 2) % len(COLOURS)]
        x = (column - 2.5) * 1.6 + random.uniform(-0.3, 0.3)
        z = (row - 2.5) * 1.6 + random.uniform(-0.3, 0.3)
        y = 1.5 + random.uniform(0.0, 3.0)
        rotation = [random.uniform(0, 360) for _ in range(3)]
        objects.append({
            "id": next_id, "name": f"{mesh.capitalize()} {next_id - 9}", "layer": 0,
            "position": [round(x, 3), round(y, 3), round(z, 3)],
            "rotation": [round(a, 1) for a in rotation],
            "components": [
                {"type": "MeshRenderer", "mesh": f"meshes/{mesh}.json", "materials": [f"materials/{colour}.json"]},
                dict(collider),
                {"type": "RigidBody", "mass": mass},
            ]})
        next_id += 1

with open("assets/scenes/Sandbox.json", "w") as f:
    json.dump({"objects": objects}, f, indent=1)
    f.write("\n")
print(f"assets/scenes/Sandbox.json: {len(objects)} objects")

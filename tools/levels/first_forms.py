#!/usr/bin/env python3
"""Writes a plain first form of numbered levels (a walled arena dressed by band, the level's
creatures on low stands in front of the player's cover) for levels that have no place of their
own yet, so the build list never names a missing scene.

Usage: python3 tools/levels/first_forms.py 18-30
"""
import sys

from levelkit import Level, Scene

# Band: ground, under, wall, stand, sky, horizon, sun colour, ambient.
LOOKS = {
    2: ("g", "S", "C", "T", "#8C9BB0", "#C8CED6", "#E8E4DA", "#767C8C"),
    3: ("s", "s", "R", "P", "#8FB8E0", "#F0DCB0", "#FFE9C0", "#8A8070"),
    4: ("S", "S", "O", "T", "#1C2034", "#3A3050", "#9AA4D8", "#4A4C70"),
    5: ("G", "D", "T", "C", "#7FB2E8", "#E0ECF4", "#FFF4E0", "#7A88A0"),
    6: ("W", "S", "O", "T", "#5A6478", "#A8B0C0", "#DCE4F0", "#6A7088"),
}

# Level: creatures in the order they stand, left to right.
CREATURES = {
    6: ["Zombie", "Skeleton", "Skeleton", "Zombie"],
    7: ["Zombie", "Skeleton", "Creeper", "Skeleton"],
    8: ["Skeleton", "Zombie", "Skeleton", "Skeleton"],
    9: ["Skeleton", "Zombie", "Creeper", "Skeleton", "Skeleton"],
    10: ["Zombie", "Skeleton", "Skeleton", "Creeper", "Skeleton", "Skeleton", "Zombie"],
    11: ["Zombie", "Pillager", "Enderman", "Pillager", "Zombie"],
    12: ["Skeleton", "Pillager", "Creeper", "Enderman", "Pillager", "Skeleton"],
    13: ["Pillager", "Zombie", "Enderman", "Pillager", "Pillager"],
    14: ["Zombie", "Skeleton", "Pillager", "Enderman", "Pillager", "Skeleton", "Zombie"],
    15: ["Pillager", "Skeleton", "Creeper", "Pillager", "Enderman", "Skeleton", "Pillager"],
    16: ["Zombie", "Creeper", "Skeleton", "Pillager", "Creeper", "Zombie"],
    17: ["Zombie", "Skeleton", "Creeper", "Pillager", "Skeleton", "Zombie"],
    18: ["Skeleton", "Zombie", "Pillager", "Creeper", "Zombie", "Skeleton"],
    19: ["Zombie", "Pillager", "Skeleton", "Creeper", "Pillager", "Zombie"],
    20: ["Pillager", "Zombie", "Skeleton", "Creeper", "Enderman", "Skeleton", "Zombie", "Pillager"],
    21: ["Skeleton", "Zombie", "Skeleton", "Pillager", "Zombie"],
    22: ["Zombie", "Pillager", "Creeper", "Skeleton", "Zombie"],
    23: ["Skeleton", "Skeleton", "Zombie", "Pillager", "Skeleton"],
    24: ["Zombie", "Pillager", "Skeleton", "Creeper", "Pillager", "Zombie"],
    25: ["Pillager", "Skeleton", "Zombie", "Enderman", "Creeper", "Skeleton", "Pillager"],
    26: ["Skeleton", "Zombie", "Pillager", "Creeper", "Pillager", "Skeleton"],
    27: ["Pillager", "Enderman", "Zombie", "Skeleton", "Creeper", "Enderman", "Pillager"],
    28: ["Skeleton", "Pillager", "Zombie", "Creeper", "Skeleton", "Pillager", "Zombie"],
    29: ["Pillager", "Skeleton", "Creeper", "Zombie", "Skeleton", "Pillager", "Creeper"],
    30: ["Pillager", "Skeleton", "Zombie", "Creeper", "Enderman", "Zombie", "Skeleton", "Pillager"],
}

def build(n):
    band = (n - 1) // 5 + 1
    floor, under, wall, stand, sky, horizon, sun, ambient = LOOKS[band]
    far = band == 5
    size = 56 if far else 44
    level = Level(n, "a first form: a walled arena of band %d" % band, size, size,
                  origin=(-(size // 2), -8), floor=floor, under=under)
    level.border(wall, 3)
    level.cover()
    scene = Scene(level, band, light={"color": sun, "ambientColor": ambient}, sky=sky,
                  horizon=horizon)
    kinds = CREATURES[n]
    gates = [scene.escape("West Gate", level.x0 + 2.5, 0.5, level.z1 - 2.5),
             scene.escape("East Gate", level.x1 - 2.5, 0.5, level.z1 - 2.5)]
    archers = [k for k in kinds if k in ("Skeleton", "Pillager")]
    walkers = [k for k in kinds if k not in ("Skeleton", "Pillager")]
    for row, group, depth in ((0, archers, 30 if far else 22), (1, walkers, 20 if far else 12)):
        for i, kind in enumerate(group):
            # Archers on stands at the back, the walkers in front of them, all in the view.
            t = (i + 0.5) / len(group) - 0.5
            x = round(t * depth * 0.8) + 0.5
            z = depth + 0.5
            if row == 0:
                bx, bz = int(x - 0.5), int(z - 0.5)
                level.box(bx - 1, bx + 1, 0, 1, bz - 1, bz + 1, stand)
                level.box(bx - 1, bx + 1, 2, 2, bz - 2, bz - 2, stand)
                scene.creature(kind, (x, 2, z), yaw=180)
            elif kind == "Zombie":
                scene.creature(kind, (x, 0, z), patrol=[(x, 0, z), (x + 2, 0, z + 1)], escapes=gates)
            elif kind == "Creeper":
                scene.creature(kind, (x, 0, z + 4), patrol=[(x, 0, z + 4), (x - 2, 0, z + 5)])
            else:
                scene.creature(kind, (x, 0, z), patrol=[(x - 3, 0, z), (x + 3, 0, z)])
    scene.write()


def parse(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += range(int(a), int(b or a) + 1)
    return out


if __name__ == "__main__":
    for number in parse(sys.argv[1] if len(sys.argv) > 1 else "6-30"):
        build(number)

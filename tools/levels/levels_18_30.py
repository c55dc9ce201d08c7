#!/usr/bin/env python3
"""Writes levels 18 to 30 (the end of band 4, bands 5 and 6): each one's block map and scene.

The files it writes are what ship; run it again after changing a level here, then play the
level (./scripts/play.sh --headless --autoplay --levels N). Usage:
  python3 tools/levels/levels_18_30.py [N ...]   # prints each level's survey of sight lines
"""
import sys

from blocklevel import Level


def ridge(lv, x0, x1, z0, z1, height, rock="S", cap="W", step=None):
    """Mountain sides: stone rising toward the arena's edge, snow on top."""
    for z in range(z0, z1 + 1):
        for x in range(x0, x1 + 1):
            h = step(x, z) if step else height
            if h <= 0:
                continue
            lv.box(x, x, 0, h - 1, z, z, rock)
            lv.set(x, h - 1, z, cap)


def level18():
    lv = Level(18, "The Mountain Monastery", [
        "a monastery on a mountain shoulder. The player hides behind the herb",
        "garden's wall; the courtyard, its well and crates lie between the player and the",
        "cloister wall, where two skeletons stand behind merlons. A pillager keeps the bell",
        "tower behind it. The zombies run for the two arches in the cloister wall and the",
        "gates beyond; once through an arch they are out of sight."],
        (48, 14, 52), (-24, -3, -7))
    lv.sky((35, -40, 0), {"color": "#FFF1DA", "intensity": 1.0, "ambientColor": "#8C9AB8"},
           "#6F9BD8", "#D8E6F2")
    # Mountain walls on three sides.
    ridge(lv, -24, -19, -7, 44, 0, step=lambda x, z: 6 + (-19 - x) + (z % 5 == 0))
    ridge(lv, 18, 23, -7, 44, 0, step=lambda x, z: 6 + (x - 18) + (z % 7 == 1))
    ridge(lv, -24, 23, 41, 44, 0, step=lambda x, z: 8 + (z - 41) - (abs(x) % 6 == 2))
    for x, z in ((-20, 8), (-21, 20), (19, 14), (20, 30), (-20, 33)):
        lv.tree(x, z, 3, base=lv_top(lv, x, z))
    # Courtyard: gravel paths, a well, crates.
    lv.box(-12, -11, -1, -1, 6, 27, "g")
    lv.box(13, 14, -1, -1, 6, 27, "g")
    lv.box(-12, 14, -1, -1, 15, 16, "g")
    lv.hollow(1, 4, 0, 0, 14, 17, "C")
    lv.box(2, 3, -2, -1, 15, 16, "~")
    lv.box(1, 1, 1, 2, 14, 14, "L")
    lv.box(4, 4, 1, 2, 17, 17, "L")
    lv.box(1, 4, 3, 3, 14, 17, "P")
    lv.splash(2, 3, 15, 16)
    # Herb garden beds either side of the player's wall.
    lv.box(-9, -4, 0, 0, 3, 5, "H")
    lv.box(6, 10, 0, 0, 4, 6, "H")
    # The cloister wall, two blocks deep, merlons on its courtyard face; two arches.
    lv.box(-17, 17, 0, 3, 28, 29, "T")
    lv.merlons_x(-17, 17, 4, 28, "T")
    lv.dig(-12, -11, 0, 2, 28, 29)
    lv.dig(13, 14, 0, 2, 28, 29)
    # Behind it: the garden and the bell tower, and the two gates in the back wall.
    lv.tower(0, 34, 4, 7, "T", floor="P")
    lv.box(0, 3, 8, 9, 34, 34, ".")  # open belfry front
    for x, z in ((-6, 35), (8, 36), (-14, 37), (15, 35)):
        lv.tree(x, z, 4)
    lv.box(-17, -16, 0, 3, 39, 40, "T")
    lv.box(16, 17, 0, 3, 39, 40, "T")
    lv.cover("C", 3)
    lv.gate("West Gate", (-15.5, 0, 39.5))
    lv.gate("East Gate", (14.5, 0, 39.5))
    lv.zombie("Zombie 1", (-4, 0, 11), ["West Gate"])
    lv.zombie("Zombie 2", (6, 0, 11), ["East Gate"])
    lv.creeper("Creeper 1", (13.5, 0, 22), 45)
    lv.archer("Skeleton", "Skeleton 1", (-6.5, 4, 29.5))
    lv.archer("Skeleton", "Skeleton 2", (8.5, 4, 29.5))
    lv.archer("Pillager", "Pillager 1", (1.5, 7, 35.5))
    lv.crate((-2, 0, 9), 15)
    lv.crate((7, 0, 20), -10)
    lv.crate((-7, 0, 22))
    return lv


def level19():
    lv = Level(19, "The Sunken Ruins", [
        "a temple courtyard lost to the sea. Stone causeways cross the flood;",
        "broken columns along them hide a walker for a moment and stop arrows, and an arrow",
        "that misses is lost in the water. Two zombies run the causeways for the sunken gates,",
        "two creepers come down them toward the player, and three archers hold the ruins: a",
        "skeleton on each broken tower, a pillager on the temple steps at the back."],
        (44, 12, 56), (-22, -3, -6), ground="s", under="s")
    lv.sky((30, 20, 0), {"color": "#E6F2E0", "intensity": 0.9, "ambientColor": "#6E9A98"},
           "#5F8FA8", "#BFD8D0", fogStart=30, fogEnd=120)
    lv.box(-20, 19, -2, -1, 6, 43, "~")
    # Causeways of stone bricks just proud of the water; each walker keeps to one level.
    paths = [(-3, -1, 6, 44), (-13, -11, 24, 38), (-13, -1, 42, 44), (5, 7, 6, 37), (5, 15, 35, 37),
             (13, 15, 35, 44), (-13, -1, 24, 26)]
    for x0, x1, z0, z1 in paths:
        lv.box(x0, x1, -2, -1, z0, z1, "T")
    # Water triggers over the open flood between the causeways.
    for x0, x1, z0, z1 in ((-20, -4, 6, 23), (0, 4, 6, 34), (8, 19, 6, 34), (-10, -4, 26, 43),
                           (-20, -14, 24, 43), (0, 12, 38, 43)):
        lv.splash(x0, x1, z0, z1)
    # Broken columns beside the causeways: low ones, a walker's head shows over them.
    for z, h in ((9, 2), (15, 1), (28, 2), (34, 1), (40, 3)):
        lv.box(-4, -4, -1, h - 1, z, z, "T")
    for z, h in ((10, 1), (18, 2), (27, 1), (31, 2)):
        lv.box(8, 8, -1, h - 1, z, z, "T")
    for z, h in ((30, 2), (36, 1)):
        lv.box(-14, -14, -1, h - 1, z, z, "T")
    # Broken towers to either side for the skeletons, an obelisk in the middle for the
    # pillager; the temple at the back over the gates.
    lv.box(-9, -6, -2, 2, 17, 20, "T")
    lv.merlons_x(-9, -6, 3, 17, "T")
    lv.set(-6, 2, 20, ".")
    lv.box(10, 13, -2, 3, 15, 18, "T")
    lv.merlons_x(10, 13, 4, 15, "T", start=1)
    lv.set(13, 3, 18, ".")
    lv.box(1, 3, -2, 2, 21, 23, "C")
    lv.box(1, 1, 3, 3, 23, 23, "C")
    for i in range(3):
        lv.box(-6 + i, 10 - i, -2, i, 45 + i, 49, "C")
    lv.box(-6, -6, 0, 4, 49, 49, "T")
    lv.box(10, 10, 0, 3, 49, 49, "T")
    lv.box(-6, 10, 5, 5, 49, 49, "T")
    lv.dig(1, 3, 5, 5, 49, 49)
    # The near shore: sand, a boat pulled up, the player's broken column.
    lv.box(-12, -9, 0, 0, 2, 3, "P")
    lv.box(-11, -10, 1, 1, 2, 3, "P")
    lv.box(7, 8, 0, 1, 1, 2, "T")
    lv.cover("T", 3)
    lv.gate("Sunken Gate", (-12, 0, 43))
    lv.gate("Sea Gate", (14, 0, 43.5))
    lv.zombie("Zombie 1", (-2, 0, 22), ["Sunken Gate"])
    lv.zombie("Zombie 2", (6, 0, 21), ["Sea Gate"])
    lv.creeper("Creeper 1", (-12, 0, 33), 70)
    lv.creeper("Creeper 2", (6, 0, 33), 60)
    lv.archer("Skeleton", "Skeleton 1", (-7.5, 3, 18.5))
    lv.archer("Skeleton", "Skeleton 2", (11.5, 4, 16.5))
    lv.archer("Pillager", "Pillager 1", (2.5, 3, 21.5))
    lv.crate((-8, 0, 4), 20)  # by the boat, out from under the archers' fire
    return lv


def level20():
    lv = Level(20, "The Siege Camp", [
        "a pillager army's siege lines and camp. The player hides behind a broken",
        "cart. Two siege towers carry skeletons, a pillager mans the catapult's platform",
        "between them; three zombies run from the trenches through the tents for the camp's",
        "back exits, the tents hiding them for a moment, and two creepers come down the lines."],
        (48, 13, 58), (-24, -3, -6))
    lv.sky((20, -60, 0), {"color": "#FFD2A0", "intensity": 0.95, "ambientColor": "#8A7F92"},
           "#7A8FB8", "#F0B98C")
    lv.box(-24, 23, -1, -1, 12, 51, "g")
    for x in range(-24, 24):
        for z in range(12, 52):
            if (x * 7 + z * 3) % 5 == 0:
                lv.set(x, -1, z, "G")
    # Siege towers: plank frames on log posts, a red wool screen at the top.
    for x0, z0 in ((-8, 16), (9, 16)):
        lv.box(x0, x0 + 2, 0, 3, z0, z0 + 2, "P")
        for x, z in ((x0, z0), (x0 + 2, z0), (x0, z0 + 2), (x0 + 2, z0 + 2)):
            lv.box(x, x, 0, 4, z, z, "L")
        lv.box(x0, x0 + 2, 4, 4, z0, z0, "r")
        lv.set(x0 + 1, 4, z0, ".")
    # The catapult's platform and arm.
    lv.box(0, 2, 0, 1, 18, 20, "P")
    lv.box(0, 2, 0, 3, 21, 21, "L")
    lv.box(1, 1, 4, 5, 21, 21, "L")
    # Trenches' earth banks (low: walkers show over them, arrows stop).
    for x0, x1, z in ((-14, -8, 11), (9, 15, 12), (-3, 4, 9)):
        lv.box(x0, x1, 0, 0, z, z, "D")
    # Tents, the stockade's back wall and its two exits.
    for x0, z0, c in ((-17, 31, "r"), (-8, 37, "w"), (4, 35, "r"), (14, 30, "w"), (-2, 43, "y"),
                      (18, 41, "w"), (-22, 41, "r")):
        for i in range(3):
            lv.box(x0 + i, x0 + 4 - i, i, i, z0, z0 + 4, c)
        lv.box(x0 + 2, x0 + 2, 0, 3, z0 - 1, z0 - 1, "L")
    lv.box(-22, 21, 0, 2, 50, 50, "L")
    lv.merlons_x(-22, 21, 3, 50, "L")
    lv.dig(-14, -13, 0, 3, 50, 50)
    lv.dig(14, 15, 0, 3, 50, 50)
    lv.box(9, 11, 0, 1, 6, 7, "H")
    lv.box(-10, -9, 0, 0, 5, 7, "H")
    lv.cover("P", 3)
    lv.box(-2, -2, 0, 0, 0, 0, "L")
    lv.box(0, 0, 0, 0, 2, 2, "L")
    lv.gate("West Exit", (-13.5, 0, 49))
    lv.gate("East Exit", (14.5, 0, 49))
    lv.zombie("Zombie 1", (-5, 0, 20), ["West Exit"])
    lv.zombie("Zombie 2", (7, 0, 21), ["East Exit"])
    lv.zombie("Zombie 3", (1, 0, 23), ["West Exit", "East Exit"])
    lv.creeper("Creeper 1", (-4, 0, 30), 60)
    lv.creeper("Creeper 2", (9, 0, 29), 60)
    lv.archer("Skeleton", "Skeleton 1", (-6.5, 4, 17.5))
    lv.archer("Skeleton", "Skeleton 2", (10.5, 4, 17.5))
    lv.archer("Pillager", "Pillager 1", (1.5, 2, 19.5))
    lv.crate((-5, 0, 8), 10)
    lv.crate((6, 0, 24), -20)
    return lv

def canyon_wall(lv, half_width, top, layers="sSgs"):
    """Rock either side of a floor whose half width grows with z; banded like sandstone."""
    for z in range(lv.oz, lv.oz + lv.d):
        hw = half_width(z)
        for x in range(lv.ox, lv.ox + lv.w):
            off = abs(x - 1) - hw
            if off <= 0:
                continue
            h = min(top, 3 + int(off * 1.5) + (x * 3 + z) % 2)
            for y in range(h):
                lv.set(x, y, z, layers[y % len(layers)])


def level21():
    lv = Level(21, "The Canyon", [
        "a wide canyon of banded sandstone opening away from the player. Two",
        "skeletons stand on rock pillars thirty-odd blocks out: aim above them, the arrow",
        "drops. Two zombies wait on the canyon floor, then run away up it for the side caves,",
        "longer shots the farther they get; two creepers walk down the canyon toward the player."],
        (64, 16, 64), (-31, -3, -6), ground="s", under="s")
    lv.sky((50, 30, 0), {"color": "#FFE6C0", "intensity": 1.05, "ambientColor": "#A08A78"},
           "#6A9AD6", "#F2D2B0", fogStart=60, fogEnd=200)
    for x in range(-31, 33):
        for z in range(-6, 58):
            if (x * 5 + z * 11) % 13 == 0:
                lv.set(x, -1, z, "g")
    canyon_wall(lv, lambda z: 9 + 0.55 * max(z, 0), 12)
    # Caves the zombies run for, cut into the walls.
    lv.dig(-31, -25, 0, 3, 52, 55)
    lv.dig(26, 32, 0, 3, 52, 55)
    # Rock pillars for the skeletons, a mesa at the back for the pillager.
    lv.box(-9, -7, 0, 4, 30, 32, "S")
    lv.box(-9, -7, 2, 2, 30, 32, "s")
    lv.box(9, 11, 0, 5, 33, 35, "S")
    lv.box(9, 11, 3, 3, 33, 35, "s")
    lv.box(-12, -10, 0, 2, 44, 45, "S")
    lv.box(13, 14, 0, 3, 46, 48, "S")
    # Boulders near the player that stop a low arrow.
    for x, z in ((-7, 9), (6, 12), (-3, 18), (10, 21), (-12, 24)):
        lv.box(x, x + 1, 0, 0, z, z, "S")
    lv.cover("S", 3)
    lv.gate("West Cave", (-25, 0, 53.5))
    lv.gate("East Cave", (26, 0, 53.5))
    lv.zombie("Zombie 1", (-4, 0, 24), ["West Cave"])
    lv.zombie("Zombie 2", (5, 0, 25), ["East Cave"])
    lv.creeper("Creeper 1", (-3, 0, 37), 75)
    lv.creeper("Creeper 2", (4, 0, 47), 75)
    lv.archer("Skeleton", "Skeleton 1", (-8, 5, 31))
    lv.archer("Skeleton", "Skeleton 2", (10, 6, 34))
    lv.scene.runners_after = 50  # the first long shots: the canyon's runners wait longer
    return lv


def level22():
    lv = Level(22, "The Lighthouse Cliffs", [
        "a clifftop meadow above the sea. A ruined fort stands on the cliffs, a",
        "skeleton on the sea stack off the shore, and the lighthouse on its rock far out, a",
        "pillager on its gallery. Two zombies run the cliff path and over the causeway for the",
        "lighthouse door, crossing the view: lead them. A creeper comes along the clifftop."],
        (56, 16, 60), (-27, -4, -6))
    lv.sky((25, 50, 0), {"color": "#FFF0DC", "intensity": 1.0, "ambientColor": "#88A0BC"},
           "#4F86D0", "#CFE3F2", fogStart=60, fogEnd=220)
    # The sea east and north of the cliffs, its surface a block below the clifftop.
    for z in range(-6, 54):
        edge = 9 + max(0, 16 - z) // 2 - (z // 9) % 2
        for x in range(edge, 29):
            lv.box(x, x, -3, -2, z, z, "~")
            lv.set(x, -1, z, ".")
    for z in range(44, 54):
        for x in range(-27, 29):
            lv.box(x, x, -3, -2, z, z, "~")
            lv.set(x, -1, z, ".")
    lv.splash(9, 28, 0, 43, y=-1.4)
    lv.splash(-27, 28, 44, 53, y=-1.4)
    # The lighthouse rock and its causeway; the sea stack.
    lv.box(12, 21, -3, -1, 33, 43, "S")
    lv.box(8, 12, -3, -1, 31, 33, "S")
    lv.box(5, 7, -3, 2, 23, 25, "S")
    lv.box(5, 7, 2, 2, 23, 25, "W")
    lv.hollow(14, 19, 0, 8, 38, 42, "w")
    for y in (1, 2, 5, 6):
        lv.hollow(14, 19, y, y, 38, 42, "r")
    lv.box(15, 18, 9, 9, 39, 41, "A")
    lv.box(15, 18, 10, 10, 39, 41, "T")
    lv.box(13, 20, 0, 6, 35, 37, "T")
    lv.merlons_x(13, 20, 7, 35, "T")
    lv.dig(16, 17, 0, 1, 38, 38)
    # The ruined fort on the clifftop.
    lv.box(-13, -4, 0, 2, 27, 28, "C")
    lv.merlons_x(-13, -4, 3, 27, "C")
    lv.dig(-9, -8, 0, 2, 27, 28)
    lv.box(-8, -5, 0, 3, 29, 32, "C")
    lv.merlons_x(-8, -5, 4, 29, "C", start=1)
    for x, z in ((-18, 12), (-22, 24), (-17, 38), (-23, 40)):
        lv.tree(x, z, 4)
    lv.box(-6, -5, 0, 0, 12, 12, "S")
    lv.box(3, 3, 0, 0, 16, 17, "S")
    lv.cover("C", 3)
    lv.gate("Lighthouse Door", (16.5, 0, 37.5))
    lv.zombie("Zombie 1", (-14, 0, 35), ["Lighthouse Door"])
    lv.zombie("Zombie 2", (-20, 0, 41), ["Lighthouse Door"])
    lv.creeper("Creeper 1", (-9, 0, 23), 50)
    lv.archer("Skeleton", "Skeleton 1", (6, 3, 24))
    lv.archer("Pillager", "Pillager 1", (16.5, 7, 36))
    return lv


def level23():
    lv = Level(23, "The Great Wall", [
        "a long border wall striding away across the plain, a tower every",
        "stretch. A skeleton holds a tower and a pillager the gatehouse; two zombies run along",
        "the wall's walk for the far tower, away and across at once, and a creeper comes",
        "through the gate. The wall's outer parapet stops arrows that fly low."],
        (64, 16, 60), (-31, -3, -6))
    lv.sky((40, -20, 0), {"color": "#FFF2D8", "intensity": 1.0, "ambientColor": "#8A94A8"},
           "#7AA4DA", "#E2E6DA", fogStart=60, fogEnd=200)
    ax, az, bx, bz = -24.0, 14.0, 27.0, 50.0
    steps = 160
    for i in range(steps + 1):
        t = i / steps
        cx, cz = ax + (bx - ax) * t, az + (bz - az) * t
        for dx in range(-1, 2):
            for dz in range(-1, 2):
                lv.box(int(round(cx)) + dx, int(round(cx)) + dx, 0, 3, int(round(cz)) + dz,
                       int(round(cz)) + dz, "T")
        # The outer parapet, on the far side of the walk.
        if i % 3 == 0:
            lv.set(int(round(cx)) + 1, 4, int(round(cz)) + 2, "T")
    towers = []
    for t in (0.2, 0.47, 0.72, 0.93):
        cx, cz = int(round(ax + (bx - ax) * t)), int(round(az + (bz - az) * t))
        towers.append((cx, cz))
        lv.box(cx - 2, cx + 2, 0, 6, cz - 2, cz + 2, "T")
        lv.dig(cx - 1, cx + 1, 4, 6, cz - 1, cz + 1)
        lv.box(cx - 2, cx + 2, 7, 7, cz - 2, cz + 2, "T")
        lv.merlons_x(cx - 2, cx + 2, 8, cz - 2, "T")
        lv.merlons_x(cx - 2, cx + 2, 8, cz + 2, "T")
        # Doorways along the walk.
        lv.dig(cx - 2, cx - 1, 4, 5, cz - 2, cz - 1)
        lv.dig(cx + 1, cx + 2, 4, 5, cz + 1, cz + 2)
    # The gatehouse through the wall and the road.
    gx, gz = towers[1][0] + 6, towers[1][1] + 4
    lv.dig(gx - 1, gx + 1, 0, 2, gz - 3, gz + 3)
    lv.box(-2, 2, -1, -1, 4, 30, "g")
    for x, z in ((-14, 6), (-20, 30), (16, 10), (20, 22), (-8, 40)):
        lv.tree(x, z, 4)
    lv.box(6, 8, 0, 0, 14, 14, "H")
    lv.box(-5, -4, 0, 0, 20, 20, "H")
    lv.cover("C", 3)
    fx, fz = towers[3]
    lv.gate("Far Tower", (fx + 0.5, 4, fz + 0.5))
    t1 = (ax + (bx - ax) * 0.27, az + (bz - az) * 0.27)
    t2 = (ax + (bx - ax) * 0.38, az + (bz - az) * 0.38)
    lv.zombie("Zombie 1", (round(t1[0], 1), 4, round(t1[1], 1)), ["Far Tower"])
    lv.zombie("Zombie 2", (round(t2[0], 1), 4, round(t2[1], 1)), ["Far Tower"])
    lv.creeper("Creeper 1", (gx - 4, 0, gz - 6), 60)
    sx, sz = towers[1]
    lv.archer("Skeleton", "Skeleton 1", (sx + 0.5, 7, sz + 0.5))
    lv.archer("Pillager", "Pillager 1", (gx - 6.5, 0, gz - 9.5))
    lv.crate((gx - 8, 0, gz - 9), 15)
    return lv


def level24():
    lv = Level(24, "The Frozen Lake", [
        "a lake frozen clear between snowy pine shores. Nothing stands on the",
        "ice but a fishing hut, an island's ruined watchtower and a rock; the archers on them",
        "are long shots over open ice. Two zombies run across the ice from",
        "shore to shore, two creepers walk straight over it toward the player."],
        (60, 14, 60), (-29, -3, -6), ground="W")
    lv.sky((18, -40, 0), {"color": "#E8F0FF", "intensity": 0.95, "ambientColor": "#9AAAC8"},
           "#8CAFD8", "#E8F0F8", fogStart=50, fogEnd=180)
    # The lake: clear ice over dark water.
    for z in range(8, 52):
        for x in range(-26, 28):
            if abs(x - 1) < 24 - abs(z - 30) // 3:
                lv.set(x, -1, z, "A")
                lv.set(x, -2, z, "~")
    for x, z in ((-4, 16), (9, 27), (-12, 33), (14, 44)):
        lv.set(x, -1, z, ".")
    # The island and its watchtower; the fishing hut; the far shore's rocks.
    lv.box(-15, -11, -1, -1, 24, 28, "W")
    lv.box(-14, -12, 0, 2, 25, 27, "C")
    lv.merlons_x(-14, -12, 3, 25, "C")
    lv.box(-10, -7, 0, 1, 11, 13, "P")
    lv.box(-10, -7, 2, 2, 11, 13, "W")
    lv.box(14, 17, 0, 3, 26, 28, "S")
    lv.box(14, 17, 3, 3, 26, 28, "W")
    # The far shore's trees stand on the map's last row: past it a trunk is cut off and its
    # leaves float.
    for x, z in ((-24, 6), (-20, 12), (22, 8), (25, 16), (-25, 44), (24, 50), (-12, 53), (12, 53),
                 (0, 53)):
        lv.tree(x, z, 5)
    for x, z in ((-5, 4), (7, 5)):
        lv.box(x, x + 1, 0, 0, z, z, "W")
    lv.cover("S", 3)
    lv.box(-2, 0, 3, 3, 1, 1, "W")
    lv.gate("East Shore", (26, 0, 38))
    lv.gate("West Shore", (-26, 0, 46))
    lv.zombie("Zombie 1", (-10, 0, 30), ["East Shore"])
    lv.zombie("Zombie 2", (11, 0, 32), ["West Shore"])
    lv.creeper("Creeper 1", (-4, 0, 38), 70)
    lv.creeper("Creeper 2", (13, 0, 39), 70)
    lv.archer("Skeleton", "Skeleton 1", (-13, 3, 26))
    lv.archer("Pillager", "Pillager 1", (15.5, 4, 27.5))
    return lv


def level25():
    lv = Level(25, "The Windmill Hills", [
        "a farming valley between green hills, two windmills turning their sails",
        "to the wind, a hill fort at its head. A skeleton keeps a windmill's balcony, a",
        "pillager the hay wagon in the field; two zombies run the farm lane across the valley",
        "for the hill gaps, two creepers come through the wheat. Every shot a long one."],
        (64, 16, 64), (-31, -3, -6))
    lv.sky((30, -50, 0), {"color": "#FFEBC8", "intensity": 1.0, "ambientColor": "#8C9CB0"},
           "#6E9EE0", "#E6EAD8", fogStart=60, fogEnd=200)
    # Hills all round the valley, the fort's hill at its head.
    def hill(x, z):
        off = max(abs(x - 1) - (12 + 0.5 * max(z, 0)), z - 50)
        return 0 if off <= 0 else min(11, 1 + int(off))
    ridge(lv, -31, 32, -6, 57, 0, rock="D", cap="G", step=hill)
    lv.dig(-31, -27, 0, 3, 40, 43)
    lv.dig(28, 32, 0, 3, 40, 43)
    # Wheat fields: rows of hay a block high, and the lane across the valley.
    for z in range(14, 25, 3):
        for x in range(-12, 16):
            if x % 6 != 0 and not 2 <= x <= 6:
                lv.set(x, 0, z, "H")
    lv.box(-31, 32, -1, -1, 40, 43, "g")
    # Windmills behind the lane, so no runner passes in their shadow: stone base, a plank
    # tower set back behind a balcony, white sails in front.
    for x0, z0, top in ((-11, 45, 5), (11, 45, 6)):
        lv.box(x0, x0 + 4, 0, top - 1, z0, z0 + 5, "C")
        lv.box(x0, x0 + 4, top, top + 3, z0 + 2, z0 + 5, "P")
        lv.box(x0 + 1, x0 + 3, top + 4, top + 5, z0 + 3, z0 + 4, "R")
        lv.merlons_x(x0, x0 + 4, top, z0, "L")
        c = x0 + 2
        for k in range(1, 5):
            lv.set(c + k, top + 3 + k, z0 + 1, "w")
            lv.set(c - k, top + 3 - k, z0 + 1, "w")
    # A hay wagon in the field.
    lv.box(3, 5, 0, 1, 26, 28, "P")
    lv.box(3, 3, 2, 2, 26, 28, "L")
    lv.box(3, 5, 2, 3, 28, 28, "H")
    # The hill fort.
    lv.box(-4, 6, 0, 3, 47, 50, "C")
    lv.merlons_x(-4, 6, 4, 47, "C")
    lv.box(-4, -4, 4, 6, 47, 50, "C")
    lv.box(6, 6, 4, 6, 47, 50, "C")
    for x, z in ((-20, 20), (22, 26), (-22, 47), (20, 10)):
        lv.tree(x, z, 4, base=lv_top(lv, x, z))
    lv.cover("C", 3)
    lv.box(-4, -3, 0, 0, 1, 1, "H")
    lv.gate("West Gap", (-23, 0, 41.5))
    lv.gate("East Gap", (29, 0, 41.5))
    lv.zombie("Zombie 1", (-12, 0, 42), ["East Gap"])
    lv.zombie("Zombie 2", (14, 0, 41), ["West Gap"])
    lv.creeper("Creeper 1", (-6, 0, 38), 70)
    lv.creeper("Creeper 2", (9, 0, 39), 70)
    lv.archer("Skeleton", "Skeleton 1", (-8.5, 5, 46))
    lv.archer("Pillager", "Pillager 1", (4.5, 2, 27))
    # Every shot a long one: an arrow more for each archer.
    lv.scene.arrows = dict(lv.scene.arrows, NeedForSkeleton=4, NeedForPillager=4)
    return lv


def level26():
    lv = Level(26, "The Jungle Temple", [
        "a stepped temple in a clearing of the jungle. A skeleton holds the",
        "first terrace and a pillager the shrine on top; an enderman paces the temple's foot,",
        "where a low look at the runners would fall on it. Two zombies run across the clearing",
        "for the jungle paths at the clearing's far corners, two creepers come out of the",
        "undergrowth."],
        (56, 16, 56), (-27, -3, -6))
    lv.sky((55, 20, 0), {"color": "#F4F0C8", "intensity": 0.9, "ambientColor": "#6E8A6A"},
           "#7FB0C8", "#CDE2C0", fogStart=30, fogEnd=110)
    # Jungle walls: tall trees close together beyond the clearing.
    for z in range(-4, 50, 4):
        for x in range(-26, 29, 4):
            if abs(x - 1) > 13 + 0.45 * max(z, 0) or z > 44:
                lv.tree(x + (z // 4) % 2, z, 6 + (x + z) % 3)
    # The temple: three stepped terraces of cobblestone, the shrine on top.
    for i, (half, depth) in enumerate(((9, 10), (6, 7), (3, 4))):
        lv.box(1 - half, 1 + half, 0, 2 * i + 1, 26 + i * 2, 26 + i * 2 + depth, "C")
    lv.box(0, 2, 6, 7, 32, 33, "T")
    lv.dig(1, 1, 6, 6, 32, 32)
    # Crenels, not a solid rim: the skeleton behind them shows more than its head.
    lv.merlons_x(-8, 10, 2, 26, "C", start=1)
    # Broken statues and a fallen log in the clearing.
    lv.box(-6, -6, 0, 1, 11, 11, "T")
    lv.box(9, 9, 0, 1, 21, 21, "T")
    lv.box(-3, 2, 0, 0, 9, 9, "L")
    lv.cover("C", 3)
    lv.box(-2, -1, 3, 3, 1, 1, "F")
    lv.gate("West Path", (-20, 0, 40))
    lv.gate("East Path", (22, 0, 40))
    lv.zombie("Zombie 1", (-8, 0, 18), ["East Path"])
    lv.zombie("Zombie 2", (13, 0, 19), ["West Path"])
    lv.creeper("Creeper 1", (-12, 0, 28), 70)
    lv.creeper("Creeper 2", (15, 0, 27), 70)
    lv.archer("Skeleton", "Skeleton 1", (-4.5, 2, 27.5))
    lv.archer("Pillager", "Pillager 1", (1.5, 6, 30.5))
    lv.enderman("Enderman 1", (-13, 0, 24), [(-13, 0, 24), (-9, 0, 31)])
    # The terrace archers keep a first-time player busy: the creepers leave the undergrowth later.
    lv.scene.creepers_after = 25
    return lv


def level27():
    lv = Level(27, "The End Garden", [
        "a pale island under a black sky, obsidian pillars with glowstone",
        "crowns. Two endermen walk among the pillars: never hold the aim on one, never let an",
        "arrow find one. A skeleton and a pillager stand on two of the broad pillars; two",
        "zombies cross between the pillars for the far edges, a creeper crosses the garden."],
        (56, 16, 56), (-27, -3, -6), ground="s", under="s")
    lv.sky((60, 10, 0), {"color": "#D8D0F0", "intensity": 0.8, "ambientColor": "#5A5070"},
           "#140E1C", "#3A2E48", clouds=False, fogStart=40, fogEnd=150)
    # Edges of the island fall away into the void.
    for z in range(-6, 50):
        for x in range(-27, 29):
            if abs(x - 1) > 22 - max(0, z - 30) // 2 or z > 46:
                lv.box(x, x, -3, -1, z, z, ".")
    # Thin pillars, glowstone on top; two broad ones for the archers.
    for x, z, h in ((-12, 16, 7), (-3, 35, 9), (12, 30, 8), (-15, 38, 6), (17, 18, 6),
                    (6, 42, 10), (-8, 44, 7)):
        lv.box(x, x, 0, h - 1, z, z, "O")
        lv.set(x, h, z, "*")
    lv.box(-9, -7, 0, 3, 24, 26, "O")
    lv.box(9, 11, 0, 4, 22, 24, "O")
    lv.merlons_x(-9, -7, 4, 24, "*")
    lv.merlons_x(9, 11, 5, 22, "*", start=1)
    # The far steps and the portal frame.
    for i in range(3):
        lv.box(-6 + i, 8 - i, 0, i, 46 + i, 46 + i, "O")
    lv.box(-1, 3, 3, 3, 49, 49, "O")
    lv.box(-1, -1, 0, 6, 49, 49, "O")
    lv.box(3, 3, 0, 6, 49, 49, "O")
    lv.box(-1, 3, 7, 7, 49, 49, "O")
    lv.box(0, 2, 4, 6, 49, 49, "k")
    for x, z in ((-5, 8), (6, 10)):
        lv.box(x, x, 0, 0, z, z, "O")
        lv.set(x, 1, z, "*")
    lv.cover("O", 3)
    lv.gate("West Steps", (-16, 0, 43))
    lv.gate("East Steps", (18, 0, 43))
    lv.zombie("Zombie 1", (7, 0, 17), ["West Steps"])
    lv.zombie("Zombie 2", (-5, 0, 18), ["East Steps"])
    lv.creeper("Creeper 1", (3, 0, 38), 70)
    lv.archer("Skeleton", "Skeleton 1", (-8, 4, 25))
    lv.archer("Pillager", "Pillager 1", (10, 5, 23))
    lv.enderman("Enderman 1", (-10, 0, 33), [(-10, 0, 33), (-2, 0, 40)])
    lv.enderman("Enderman 2", (14, 0, 36), [(14, 0, 36), (8, 0, 31)])
    return lv


def level28():
    lv = Level(28, "The Obsidian Citadel", [
        "a black citadel over a glowing moat of magma in a cavern's mouth. A",
        "skeleton mans the citadel's wall and a pillager its gate tower; the moat's bridge is",
        "the only way across. Two zombies sally from the courtyard over the bridge for the",
        "side passages, whose obsidian gateways stand on the near bank; a creeper follows them",
        "toward the player; an enderman walks the outworks."],
        (56, 16, 56), (-27, -3, -6), ground="g", under="S")
    lv.sky((35, 40, 0), {"color": "#FFB080", "intensity": 1.35, "ambientColor": "#B08070"},
           "#2A1410", "#8A3A20", clouds=False, fogStart=35, fogEnd=140)
    # Cavern walls of stone and obsidian either side.
    def rock(x, z):
        off = abs(x - 1) - (14 + 0.4 * max(z, 0))
        return 0 if off <= 0 else min(12, 2 + int(off * 1.4))
    ridge(lv, -27, 28, -6, 49, 0, rock="S", cap="O", step=rock)
    # The magma moat: a sunken channel lit from below.
    for x in range(-26, 29):
        for z in range(24, 28):
            lv.box(x, x, -2, -1, z, z, ".")
            lv.set(x, -3, z, "*" if (x + z) % 3 else "r")
    lv.box(0, 2, -2, -1, 24, 27, "O")
    # The citadel: curtain wall with merlons, a gate tower over the bridge's end, a keep.
    lv.box(-14, 16, 0, 3, 29, 30, "O")
    lv.merlons_x(-14, 16, 4, 29, "O")
    lv.dig(0, 2, 0, 2, 29, 30)
    lv.box(-2, 4, 0, 5, 31, 33, "O")
    lv.dig(0, 2, 0, 2, 31, 33)
    lv.merlons_x(-2, 4, 6, 31, "*")
    lv.box(-6, 8, 0, 8, 40, 46, "O")
    for y in (3, 6):
        lv.merlons_x(-5, 7, y, 40, "*")
    # Outworks on the near side: low walls, a brazier.
    lv.box(-12, -6, 0, 0, 14, 14, "O")
    lv.box(7, 12, 0, 0, 16, 16, "O")
    lv.box(-3, -3, 0, 0, 11, 11, "O")
    lv.set(-3, 1, 11, "*")
    # Gateways to the side passages, on open ground where the view still turns to them.
    for x in (-11, 15):
        lv.box(x, x, 0, 2, 19, 19, "O")
        lv.box(x, x, 0, 2, 22, 22, "O")
        lv.box(x, x, 3, 3, 19, 22, "O")
        lv.set(x, 3, 20, "*")
        lv.set(x, 3, 21, "*")
    lv.cover("O", 3)
    lv.gate("West Exit", (-10, 0, 21))
    lv.gate("East Exit", (14, 0, 21))
    lv.zombie("Zombie 1", (-6, 0, 36), ["West Exit"])
    lv.zombie("Zombie 2", (8, 0, 37), ["East Exit"])
    lv.creeper("Creeper 1", (1, 0, 35), 70)
    lv.archer("Skeleton", "Skeleton 1", (-8.5, 4, 30))
    lv.archer("Pillager", "Pillager 1", (1.5, 6, 32.5))
    lv.enderman("Enderman 1", (-13, 0, 21), [(-13, 0, 21), (-9, 0, 17)])
    return lv


def level29():
    lv = Level(29, "The Storm Tower", [
        "a sorcerer's tower on a moor under a storm. Its low ring wall has two",
        "gates; a skeleton and a pillager stand on its gatehouse. Three zombies run round the",
        "outside of the ring for the gap in the far hedge, lost behind the tower at the last;",
        "two creepers come over the moor, an enderman walks behind the ring."],
        (60, 16, 60), (-29, -3, -6))
    lv.sky((30, -70, 0), {"color": "#B8C0D8", "intensity": 0.7, "ambientColor": "#505A70"},
           "#2C3444", "#6A7488", fogStart=35, fogEnd=150)
    cx, cz = 1, 32
    # The ring wall, two blocks high, with gates front and back; the tower inside.
    for x in range(cx - 15, cx + 16):
        for z in range(cz - 15, cz + 16):
            r = ((x - cx) ** 2 + (z - cz) ** 2) ** 0.5
            if 13.5 <= r < 15:
                lv.box(x, x, 0, 0, z, z, "T")
            if r < 5:
                lv.box(x, x, 0, 10, z, z, "T")
    lv.dig(cx - 1, cx + 1, 0, 2, cz - 15, cz - 13)
    lv.dig(cx - 1, cx + 1, 0, 2, cz + 13, cz + 15)
    lv.box(cx - 3, cx + 3, 0, 3, cz - 16, cz - 15, "C")
    lv.dig(cx - 1, cx + 1, 0, 2, cz - 16, cz - 15)
    lv.merlons_x(cx - 3, cx + 3, 4, cz - 16, "C")

    lv.box(cx - 2, cx + 2, 11, 11, cz - 2, cz + 2, "*")
    # Moor: boulders and heather.
    for x, z in ((-9, 8), (8, 10), (-14, 20), (18, 14), (-20, 36), (22, 40)):
        lv.box(x, x + 1, 0, 0, z, z + 1, "S")
    lv.cover("S", 3)
    lv.box(cx - 12, cx + 12, 0, 1, cz + 21, cz + 21, "F")
    lv.dig(cx - 1, cx + 1, 0, 1, cz + 21, cz + 21)
    lv.gate("Far Gate", (cx + 0.5, 0, cz + 21.5))
    lv.zombie("Zombie 1", (cx - 10, 0, cz - 13), ["Far Gate"])
    lv.zombie("Zombie 2", (cx + 10, 0, cz - 13), ["Far Gate"])
    lv.zombie("Zombie 3", (cx - 14, 0, cz - 6), ["Far Gate"])
    lv.creeper("Creeper 1", (-14, 0, 30), 70)
    lv.creeper("Creeper 2", (17, 0, 28), 70)
    lv.archer("Skeleton", "Skeleton 1", (cx - 1.5, 4, cz - 15.5))
    lv.archer("Pillager", "Pillager 1", (cx + 2.5, 4, cz - 15.5))
    lv.enderman("Enderman 1", (cx - 8, 0, cz + 18), [(cx - 8, 0, cz + 18), (cx + 9, 0, cz + 18)])
    lv.scene.runners_after = 40  # three runners, and the tower hides each a while
    return lv


def level30():
    lv = Level(30, "The Pillager Keep", [
        "the pillagers' own keep, the last of the numbered levels. A curtain wall",
        "with a gatehouse over a moat and a drawbridge, the keep's tower behind. Two pillagers",
        "hold the gatehouse; three zombies sally from the bailey over the drawbridge for the",
        "roads that leave the field on either side, two creepers follow them out, and an",
        "enderman walks the barbican field."],
        (60, 16, 60), (-29, -3, -6))
    lv.sky((22, -35, 0), {"color": "#FFD8B0", "intensity": 0.95, "ambientColor": "#7A7090"},
           "#5A6A9A", "#E8A878")
    # The moat, the drawbridge.
    lv.pool(-26, 28, 24, 26)
    lv.box(0, 2, -2, -1, 24, 26, "P")
    # The curtain wall and its gatehouse; the keep.
    lv.box(-22, 24, 0, 3, 29, 30, "T")
    lv.merlons_x(-22, 24, 4, 29, "T")
    lv.box(-3, 5, 0, 5, 28, 31, "T")
    lv.dig(0, 2, 0, 2, 28, 31)
    lv.merlons_x(-3, 5, 6, 28, "T")
    lv.dig(-17, -16, 0, 2, 29, 30)
    lv.dig(18, 19, 0, 2, 29, 30)
    lv.box(-5, 7, 0, 10, 40, 46, "T")
    lv.merlons_x(-5, 7, 11, 40, "T")
    lv.box(-1, 3, 6, 7, 40, 40, "r")
    # The barbican field before the moat: tents, a cart, low walls.
    for x0, z0, c in ((-24, 12, "r"), (20, 12, "w")):
        for i in range(3):
            lv.box(x0 + i, x0 + 4 - i, i, i, z0, z0 + 3, c)
    lv.box(-6, -3, 0, 0, 12, 12, "C")
    lv.box(5, 8, 0, 0, 13, 13, "C")
    # The roads out: gravel from the field's sides to the map's edges; a runner on one is gone.
    lv.box(-28, -11, -1, -1, 21, 22, "g")
    lv.box(15, 30, -1, -1, 21, 22, "g")
    lv.cover("C", 3)
    lv.gate("West Road", (-11, 0, 22))
    lv.gate("East Road", (15, 0, 22))
    lv.zombie("Zombie 1", (-6, 0, 35), ["West Road"])
    lv.zombie("Zombie 2", (8, 0, 36), ["East Road"])
    lv.zombie("Zombie 3", (1, 0, 38), ["West Road", "East Road"])
    lv.creeper("Creeper 1", (-10, 0, 36), 70)
    lv.creeper("Creeper 2", (12, 0, 37), 70)
    lv.archer("Pillager", "Pillager 1", (-1.5, 6, 29.5))
    lv.archer("Pillager", "Pillager 2", (4.5, 6, 29.5))
    lv.enderman("Enderman 1", (-14, 0, 18), [(-14, 0, 18), (-9, 0, 21)])
    return lv


def lv_top(lv, x, z):
    """The first free block above the column at (x, z)."""
    for y in range(lv.oy + lv.h - 1, -1, -1):
        if lv.get(x, y, z) != ".":
            return y + 1
    return 0


LEVELS = {18: level18, 19: level19, 20: level20, 21: level21, 22: level22, 23: level23,
          24: level24, 25: level25, 26: level26, 27: level27, 28: level28, 29: level29,
          30: level30}


def main(argv):
    for n in [int(a) for a in argv] or sorted(LEVELS):
        lv = LEVELS[n]()
        lv.write()
        print("level %d, %s\n%s" % (n, lv.name, lv.survey()))


if __name__ == "__main__":
    main(sys.argv[1:])

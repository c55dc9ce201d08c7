#!/usr/bin/env python3
"""Levels 16-17, the first of band 4: mixes that are aggressive from the first second (archers
shoot at once, creepers come and light their fuses, zombies head for the exits after a wait)
and fewer arrows, so every shot counts.

Usage: python3 tools/levels/band4.py [16-17]
"""
import sys

from first_forms import parse
from levelkit import Level, Scene

BAND = 4
TIGHT = {"NeedForZombie": 3, "NeedForSkeleton": 2, "NeedForCreeper": 1, "NeedForPillager": 3}


def house(lv, x0, x1, z0, z1, wall="P", roof="C", height=4, door_side=None):
    lv.hollow(x0, x1, 0, height - 1, z0, z1, wall)
    for x, z in ((x0, z0), (x1, z0), (x0, z1), (x1, z1)):
        lv.box(x, x, 0, height - 1, z, z, "L")
    lv.box(x0, x1, height, height, z0, z1, roof)
    mid = (x0 + x1) // 2
    if door_side == "south":
        lv.dig(mid, mid, 0, 1, z0, z0)
    lv.set(mid + 1, 2, z0, "A")


def night_village():
    """Level 16: a village at night, lanterns along the street, a square with a well, the
    church's belfry."""
    lv = Level(16, "the night village", 48, 48, height=16, origin=(-24, -8), floor="G", under="D")
    lv.note("The player hides behind a cart at the village's south end. It is night and the")
    lv.note("village is up: a skeleton on a flat roof and a pillager in the church's belfry shoot")
    lv.note("at anyone who steps out, the creepers come down the street, and the zombies in the")
    lv.note("square soon head across it for the alleys in the far corners. Lanterns of glowstone")
    lv.note("light the street. Arrows are few: three a zombie, two a skeleton.")
    lv.border("C", 3)
    lv.box(-2, 2, -1, -1, 4, 40, "g")  # the street
    lv.box(-6, 6, -1, -1, 12, 22, "g")  # the square
    lv.water(0, 1, 17, 18, depth=2, bed="C")
    # The well is its rim alone: posts and a roof stood between the cover and the runners.
    lv.hollow(-1, 2, 0, 0, 16, 19, "C")
    # Houses along both sides; the far corners open onto alleys.
    house(lv, -17, -10, 6, 12, roof="P")
    house(lv, -14, -7, 18, 26, wall="C", roof="C")
    house(lv, 9, 16, 5, 11, roof="P")
    house(lv, 9, 17, 17, 24, wall="C", roof="P")
    house(lv, 8, 15, 29, 36, roof="C")
    # The church: nave and a tower with an open belfry.
    lv.hollow(-10, -3, 0, 4, 30, 38, "T")
    lv.box(-10, -3, 5, 5, 30, 38, "T")
    lv.box(-8, -4, 0, 5, 30, 33, "T")
    lv.box(-8, -4, 6, 6, 30, 33, "T")
    for x, z in ((-8, 30), (-4, 30), (-8, 33), (-4, 33)):
        lv.box(x, x, 7, 8, z, z, "T")
    lv.box(-8, -4, 9, 9, 30, 33, "T")
    lv.set(-6, 10, 31, "T")
    # Lanterns on posts along the street.
    for z in (8, 20, 32):
        for x in (-4, 5):
            lv.box(x, x, 0, 1, z, z, "L")
            lv.set(x, 2, z, "*")
    lv.set(-6, 7, 32, "*")
    lv.box(5, 7, 0, 0, 26, 27, "H")
    lv.cover(c="P", low="H")

    sc = Scene(lv, BAND, sun=(55, 40, 0), light={"color": "#8C9CD8", "intensity": 0.55,
                                                  "ambientColor": "#465078", "ambientIntensity": 0.9},
               sky="#141A32", horizon="#2C3458", aggressive=True, arrows=TIGHT)
    sc.water("Well", 0, 1, 17, 18)
    west = sc.escape("West Alley", -20.5, 0.5, 37.5, size=(3, 2, 1.5))
    east = sc.escape("East Alley", 20.5, 0.5, 37.5, size=(3, 2, 1.5))
    sc.creature("Zombie", (6.5, 0, 13.5), yaw=200, escapes=[west])
    sc.creature("Zombie", (-6.5, 0, 13.5), yaw=160, escapes=[east])
    sc.creature("Creeper", (-1.5, 0, 30.5), yaw=180, patrol=[(-1.5, 0, 30.5), (1.5, 0, 36.5)], fuse=50)
    sc.creature("Creeper", (3.5, 0, 36.5), yaw=180, patrol=[(3.5, 0, 36.5), (-0.5, 0, 37.5)], fuse=60)
    sc.creature("Skeleton", (-8.5, 5, 20.5), yaw=160)
    sc.creature("Pillager", (-5.5, 7, 31.5), yaw=175)
    sc.runners_after = 40  # the first aggressive level: a little longer to meet the archers
    sc.write()


def obsidian_cave():
    """Level 17: a cavern under a broken dome, an old portal of obsidian, an underground lake."""
    lv = Level(17, "the obsidian cave", 44, 48, height=16, origin=(-22, -8), floor="S", under="S")
    lv.note("The player hides behind a fallen stalagmite at the cavern's mouth. The dome has")
    lv.note("fallen in over the middle, so daylight reaches the floor; glowstone lights the rest.")
    lv.note("A pillager stands before the ruined obsidian portal, a creeper on a rock shelf. At")
    lv.note("once the creepers come on, and soon three zombies make for the side tunnels: there")
    lv.note("are few arrows to spare.")
    lv.border("S", 3)
    # Walls and a ceiling with the fallen-in dome.
    lv.box(lv.x0, lv.x1, 0, 10, 38, lv.z1, "S")
    lv.box(lv.x0, -16, 0, 10, -8, lv.z1, "S")
    lv.box(16, lv.x1, 0, 10, -8, lv.z1, "S")
    lv.box(lv.x0, lv.x1, 11, 11, 4, lv.z1, "S")
    lv.dig(-9, 9, 11, 11, 10, 32)
    for x, z in ((-15, 12), (15, 20), (-15, 30), (15, 34), (-6, 37), (7, 37)):
        lv.box(x, x, 4, 5, z, z, "*")
    # The side tunnels.
    lv.dig(lv.x0, -16, 0, 2, 33, 35)
    lv.dig(16, lv.x1, 0, 2, 33, 35)
    lv.set(-16, 3, 32, "*")
    lv.set(16, 3, 32, "*")
    # The underground lake and the stalagmites.
    lv.water(-13, -6, 9, 15, depth=2, bed="g")
    for x, z, h in ((-4, 18, 3), (7, 8, 2), (12, 24, 4), (-9, 24, 2), (3, 27, 1)):
        lv.box(x, x, 0, h, z, z, "S")
    # Rock shelves and the portal platform.
    lv.box(-12, -7, 0, 2, 19, 24, "S")
    lv.box(7, 11, 0, 3, 16, 20, "S")
    lv.box(-5, 5, 0, 1, 31, 36, "O")
    lv.hollow(-2, 2, 2, 6, 35, 35, "O")
    lv.dig(-1, 1, 2, 5, 35, 35)
    lv.set(2, 6, 35, ".")
    lv.box(-1, 1, 2, 2, 35, 35, "k")
    lv.cover(c="S", low="g")

    sc = Scene(lv, BAND, sun=(70, 10, 0), light={"color": "#E8E0D0", "intensity": 0.8,
                                                  "ambientColor": "#5A5470", "ambientIntensity": 1.0},
               sky="#2A2438", horizon="#5A4A60", aggressive=True, arrows=TIGHT,
               nav={"cellHeight": 0.2})  # with wider cells its zombies take a way out of sight
    sc.water("Lake", -13, -6, 9, 15)
    west = sc.escape("West Tunnel", -20.5, 0.5, 34.5, size=(1.5, 2, 3))
    east = sc.escape("East Tunnel", 20.5, 0.5, 34.5, size=(1.5, 2, 3))
    sc.creature("Zombie", (5.5, 0, 11.5), yaw=200, escapes=[west])
    sc.creature("Zombie", (-3.5, 0, 12.5), yaw=160, escapes=[east])
    sc.creature("Creeper", (0.5, 0, 29.5), yaw=180, patrol=[(0.5, 0, 29.5), (-2.5, 0, 26.5)], fuse=50)
    sc.creature("Creeper", (-9.5, 3, 21.5), yaw=160, patrol=[(-9.5, 3, 21.5), (-9.5, 3, 23.5)], fuse=60)
    sc.creature("Zombie", (6.5, 0, 9.5), yaw=200, escapes=[west])
    sc.creature("Pillager", (0.5, 2, 32.5), yaw=180)
    sc.write()


LEVELS = {16: night_village, 17: obsidian_cave}

if __name__ == "__main__":
    for number in parse(sys.argv[1] if len(sys.argv) > 1 else "16-17"):
        if number in LEVELS:
            LEVELS[number]()

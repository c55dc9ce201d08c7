#!/usr/bin/env python3
"""Levels 11-15, band 3: pillagers (they hit harder: shoot them first) and an enderman in every
level (it cannot be shot dead; look at it too long and it comes for you).

Usage: python3 tools/levels/band3.py [11-15]
"""
import sys

from first_forms import parse
from levelkit import Level, Scene

BAND = 3


def pine(lv, x, z, trunk=5):
    lv.tree(x, z, trunk=trunk)
    lv.set(x, trunk + 2, z, "F")


def lumber_camp():
    """Level 11: a clearing in a pine wood, a sawmill with a loading deck, stacks of logs."""
    lv = Level(11, "the lumber camp", 48, 48, height=16, origin=(-24, -8), floor="G", under="D")
    lv.note("The player hides behind a pile of sawn logs at the edge of a pine wood. In the")
    lv.note("clearing stand the sawmill (a pillager on its loading deck), a tall stack of logs (a")
    lv.note("pillager on top) and smaller piles; two zombies roam the clearing and run for the")
    lv.note("logging roads. An enderman wanders between the piles: leave it be.")
    lv.border("L", 2)
    # The wood around the clearing.
    for x, z in ((-20, 4), (-17, 12), (-21, 20), (-18, 29), (-20, 36), (18, 5), (20, 14),
                 (17, 36), (21, 28), (-9, 37), (9, 38), (-13, 33), (13, 31)):
        pine(lv, x, z, trunk=5 + (x + z) % 2)
    # The sawmill: planks and log corners, a deck in front at y 2 with a rail.
    lv.hollow(5, 13, 0, 4, 25, 31, "P")
    for x, z in ((5, 25), (13, 25), (5, 31), (13, 31)):
        lv.box(x, x, 0, 5, z, z, "L")
    lv.box(4, 14, 5, 5, 24, 32, "P")
    lv.box(5, 13, 6, 6, 26, 30, "P")
    lv.dig(8, 10, 0, 2, 25, 25)
    lv.box(5, 13, 0, 1, 22, 24, "P")  # the loading deck, top y 2
    lv.box(5, 13, 2, 2, 22, 22, "L")
    lv.box(8, 10, 2, 2, 22, 22, ".")
    # The tall log stack on the left, smaller piles in the clearing.
    lv.box(-9, -4, 0, 2, 21, 24, "L")
    lv.box(-8, -5, 3, 3, 22, 24, "L")
    lv.box(-2, 1, 0, 0, 14, 15, "L")
    lv.box(4, 6, 0, 1, 12, 12, "L")
    lv.box(-11, -9, 0, 0, 11, 13, "L")
    lv.box(-1, 0, -1, -1, 4, 40, "g")  # the skid road
    lv.cover(c="L", low="L")

    sc = Scene(lv, BAND, sun=(40, -25, 0), light={"color": "#FFF0D8", "ambientColor": "#6E8070"},
               sky="#7FA8D0", horizon="#D8E4D8")
    west = sc.escape("West Road", -12.5, 0.5, 24.5, size=(1.5, 2, 3))
    east = sc.escape("East Road", 14.5, 0.5, 21.5, size=(1.5, 2, 3))
    sc.creature("Pillager", (9.5, 2, 23.5), yaw=185)
    sc.creature("Pillager", (-6.5, 4, 22.5), yaw=165)
    sc.creature("Zombie", (-4.5, 0, 16.5), yaw=170, patrol=[(-4.5, 0, 16.5), (2.5, 0, 18.5)],
                escapes=[west, east])
    sc.creature("Zombie", (6.5, 0, 16.5), yaw=190, patrol=[(6.5, 0, 16.5), (1.5, 0, 11.5)],
                escapes=[west, east])
    sc.creature("Enderman", (-6, 0, 10), yaw=90, patrol=[(-6, 0, 10), (2, 0, 9)])
    sc.crate(2.5, 0, 21.5, yaw=15)
    sc.write()


def desert_temple():
    """Level 12: a stepped temple of sand in the desert, palms and a well, a traders' tent."""
    lv = Level(12, "the desert temple", 48, 48, height=16, origin=(-24, -8), floor="s", under="s")
    lv.note("The player hides behind a fallen obelisk in the sand. The temple rises in steps at")
    lv.note("the back: a skeleton on each of its two lower terraces, a pillager at the shrine on")
    lv.note("top, a second pillager by the traders' tent under the palms. The creeper circles")
    lv.note("the well; the enderman walks the sand before the temple.")
    lv.border("s", 2)
    # The temple: steps two blocks high, each set back two, a shrine on top.
    for i, (x0, x1, z0, z1) in enumerate(((-11, 11, 26, 40), (-9, 9, 28, 39), (-7, 7, 30, 38))):
        lv.box(x0, x1, 2 * i, 2 * i + 1, z0, z1, "s")
        lv.box(x0, x1, 2 * i + 1, 2 * i + 1, z0, z0, "y")
    lv.hollow(-3, 3, 6, 7, 33, 37, "T")
    lv.box(-3, 3, 8, 8, 33, 37, "T")
    lv.dig(-1, 1, 6, 7, 33, 33)
    lv.set(0, 7, 36, "*")
    # The well, palms and the traders' tent.
    lv.water(-5, -4, 15, 16, depth=2, bed="s")
    lv.hollow(-6, -3, 0, 0, 14, 17, "C")
    for x, z in ((12, 12), (14, 19), (-14, 20), (-16, 9)):
        for y in range(0, 5):
            lv.set(x, y, z, "L")
        lv.box(x - 2, x + 2, 5, 5, z, z, "F")
        lv.box(x, x, 5, 5, z - 2, z + 2, "F")
        lv.set(x, 6, z, "F")
    lv.box(10, 14, 0, 0, 15, 17, "r")
    lv.box(11, 13, 1, 1, 15, 17, "w")
    lv.box(12, 12, 2, 2, 15, 17, "r")
    lv.box(-1, 1, 0, 0, 8, 8, "s")
    lv.cover(c="T", low="s")

    sc = Scene(lv, BAND, sun=(60, 10, 0), light={"color": "#FFF0C8", "intensity": 1.1,
                                                  "ambientColor": "#9A8870"},
               sky="#8EC0EC", horizon="#F4E2B8")
    sc.water("Well", -5, -4, 15, 16)
    sc.creature("Skeleton", (-6.5, 2, 26.5), yaw=170)
    sc.creature("Skeleton", (5.5, 4, 28.5), yaw=190)
    sc.creature("Pillager", (0.5, 6, 31.5), yaw=180)
    sc.creature("Pillager", (9.5, 0, 13.5), yaw=200)
    sc.creature("Creeper", (-7.5, 0, 19.5), yaw=180, patrol=[(-7.5, 0, 19.5), (-1.5, 0, 12.5)])
    sc.creature("Enderman", (-3, 0, 23), yaw=90, patrol=[(-3, 0, 23), (6, 0, 22)])
    sc.write()


def hut(lv, x0, x1, z0, z1):
    """A hut on log stilts, floor at y 2 with a porch two blocks deep before its door and a rail
    at the porch's front edge."""
    for x in (x0, x1):
        for z in (z0 - 3, z1):
            lv.box(x, x, -2, 1, z, z, "L")
    lv.box(x0, x1, 1, 1, z0 - 3, z1, "P")
    lv.hollow(x0, x1, 2, 4, z0, z1, "P")
    lv.box(x0 - 1, x1 + 1, 5, 5, z0 - 1, z1 + 1, "H")
    lv.box(x0, x1, 6, 6, z0, z1, "H")
    mid = (x0 + x1) // 2
    lv.dig(mid, mid, 2, 3, z0, z0)
    lv.box(x0, x1, 2, 2, z0 - 3, z0 - 3, "L")


def swamp_village():
    """Level 13: huts on stilts over a swamp, a boardwalk between them, reeds and a willow."""
    lv = Level(13, "the swamp village", 48, 48, height=16, origin=(-24, -8), floor="G", under="D")
    lv.note("The player hides behind a mossy stump on the swamp's bank. Three huts stand on")
    lv.note("stilts in the water, a pillager on each porch behind its rail; a boardwalk leads")
    lv.note("past them to the far bank, where a zombie runs when shot at. Arrows that miss are")
    lv.note("lost in the water. The enderman haunts the reed island on the left.")
    lv.border("L", 2)
    lv.water(lv.x0 + 1, lv.x1 - 1, 5, 37, depth=2, bed="D")
    lv.box(-15, -9, -1, -1, 8, 13, "G")  # the reed island
    for x, z in ((-14, 9), (-11, 12), (-10, 9)):
        lv.box(x, x, 0, 1, z, z, "e")
    lv.box(-1, 1, -1, -1, 5, 37, "P")  # the boardwalk
    lv.box(2, 4, -1, -1, 20, 21, "P")
    hut(lv, -12, -6, 20, 25)
    hut(lv, -3, 3, 30, 35)
    hut(lv, 7, 13, 18, 23)
    lv.tree(16, 10, trunk=4)
    lv.tree(-18, 30, trunk=5)
    lv.cover(c="L", low="G")

    sc = Scene(lv, BAND, sun=(35, -50, 0), light={"color": "#E8F0D0", "intensity": 0.85,
                                                   "ambientColor": "#5E7060"},
               sky="#7E9488", horizon="#C8D4B8")
    sc.water("Swamp", lv.x0 + 1, lv.x1 - 1, 5, 37)
    far = sc.escape("Far Bank", 0.5, 0.5, 38.0, size=(3, 2, 1.5))
    sc.creature("Pillager", (-8.5, 2, 18.5), yaw=170)
    sc.creature("Pillager", (0.5, 2, 28.5), yaw=180)
    sc.creature("Pillager", (9.5, 2, 16.5), yaw=195)
    sc.creature("Zombie", (0.5, 0, 13.5), yaw=180, patrol=[(0.5, 0, 13.5), (0.5, 0, 22.5)],
                escapes=[far])
    sc.creature("Enderman", (-13, 0, 10), yaw=90, patrol=[(-13, 0, 10), (-10, 0, 12)])
    sc.write()


def ravine_bridge():
    """Level 14: a plank bridge over a ravine to a gatehouse on the far cliff."""
    lv = Level(14, "the ravine bridge", 44, 48, height=20, origin=(-22, -8), floor="G", under="S",
               ground_depth=8)
    lv.note("The player hides behind a rock at the near end of a long plank bridge over a deep")
    lv.note("ravine. Two zombies loiter at the bridgehead and, once shot at, run over the bridge")
    lv.note("and through the gatehouse: shoot the runners first. Pillagers hold the gatehouse")
    lv.note("top, skeletons the rocks of the far cliff; the enderman walks the far edge.")
    lv.border("S", 2)
    lv.dig(lv.x0, lv.x1, -7, -1, 13, 21)  # the ravine
    lv.box(lv.x0, lv.x1, -7, -7, 13, 21, "g")
    lv.box(-1, 1, -1, -1, 13, 21, "P")
    for z in range(13, 22, 2):
        lv.set(-2, 0, z, "L")
        lv.set(2, 0, z, "L")
    for z in (13, 17, 21):
        lv.box(-1, 1, -6, -2, z, z, "L")
    # The gatehouse on the far side.
    lv.box(-6, 6, 0, 4, 26, 30, "T")
    lv.crenels(-6, 6, 5, 26, 30, "T")
    lv.dig(-1, 1, 0, 2, 26, 30)
    lv.box(-2, 2, 3, 3, 25, 25, "r")
    lv.box(lv.x0, -7, 0, 2, 31, lv.z1, "S")
    lv.box(7, lv.x1, 0, 2, 31, lv.z1, "S")
    # Rocks for the skeletons, a pine or two.
    lv.box(-11, -9, 0, 0, 23, 25, "S")
    lv.box(9, 11, 0, 0, 23, 24, "S")
    lv.tree(-16, 4, trunk=5)
    lv.tree(15, 7, trunk=4)
    lv.tree(16, 26, trunk=5)
    lv.cover(c="S", low="C")

    sc = Scene(lv, BAND, sun=(45, 30, 0), light={"color": "#FFF4E0", "ambientColor": "#7A8090"},
               sky="#86AEDC", horizon="#DDE8F2")
    road = sc.escape("Far Road", 0.5, 0.5, 36.5, size=(3, 2, 1.5))
    sc.creature("Pillager", (-2.5, 5, 26.5), yaw=175)
    sc.creature("Pillager", (3.5, 5, 26.5), yaw=185)
    sc.creature("Skeleton", (-9.5, 1, 24.5), yaw=165)
    sc.creature("Skeleton", (10.5, 1, 23.5), yaw=195)
    sc.creature("Zombie", (-3.5, 0, 9.5), yaw=180, patrol=[(-3.5, 0, 9.5), (-2.5, 0, 8.5)],
                escapes=[road])
    sc.creature("Zombie", (4.5, 0, 10.5), yaw=180, patrol=[(4.5, 0, 10.5), (7.5, 0, 7.5)],
                escapes=[road])
    sc.creature("Enderman", (-8, 0, 28), yaw=90, patrol=[(-8, 0, 28), (-4, 0, 24)])
    sc.write()


def fortress():
    """Level 15: the pillagers' fortress, a palisade, a watchtower and the keep's balcony."""
    lv = Level(15, "the pillager fortress", 48, 48, height=16, origin=(-24, -8), floor="G",
               under="D")
    lv.note("The band's last level. The player hides behind a broken cart before the fortress's")
    lv.note("palisade; skeletons stand on the firing step behind it (heads over the stakes),")
    lv.note("pillagers on the keep's balcony and on the log watchtower. The creeper wanders the")
    lv.note("yard through the open gate, the enderman walks before the keep.")
    lv.border("L", 2)
    # The palisade with its gate, a firing step behind it.
    lv.box(lv.x0 + 1, lv.x1 - 1, 0, 1, 14, 14, "L")
    for x in range(lv.x0 + 1, lv.x1, 2):
        lv.set(x, 2, 14, "L")
    lv.dig(-1, 2, 0, 2, 14, 14)
    lv.box(-14, -3, 0, 1, 15, 16, "P")
    lv.box(5, 14, 0, 1, 15, 16, "P")
    # The keep: cobblestone, a balcony at y 5 with a rail, banners.
    lv.box(-9, 9, 0, 4, 30, 38, "C")
    lv.box(-9, 9, 5, 8, 33, 38, "C")
    for x in range(-9, 10, 2):
        lv.set(x + 1, 5, 30, "L")
    lv.box(-10, 10, 9, 9, 31, 39, "L")
    lv.crenels(-10, 10, 10, 31, 39, "L")
    lv.dig(-1, 1, 0, 2, 30, 30)
    for x in (-7, 7):
        lv.box(x, x, 2, 7, 29, 29, "k")
        lv.set(x, 7, 29, "w")
    # The watchtower on log legs.
    for x, z in ((9, 19), (12, 19), (9, 22), (12, 22)):
        lv.box(x, x, 0, 3, z, z, "L")
    lv.box(9, 12, 4, 4, 19, 22, "P")
    lv.box(9, 9, 5, 5, 19, 19, "L")
    lv.box(12, 12, 5, 5, 19, 19, "L")
    lv.box(9, 12, 8, 8, 19, 22, "H")
    for x, z in ((9, 22), (12, 22)):
        lv.box(x, x, 5, 7, z, z, "L")
    lv.box(-5, -3, 0, 0, 22, 23, "H")
    lv.cover(c="P", low="L")

    sc = Scene(lv, BAND, sun=(30, -35, 0), light={"color": "#FFE8C8", "ambientColor": "#707088"},
               sky="#6E88B8", horizon="#E0C8B0")
    sc.creature("Skeleton", (-7.5, 2, 15.5), yaw=175)
    sc.creature("Skeleton", (8.5, 2, 15.5), yaw=185)
    sc.creature("Pillager", (-4.5, 5, 31.5), yaw=175)
    sc.creature("Pillager", (5.5, 5, 31.5), yaw=185)
    sc.creature("Pillager", (10.5, 5, 20.5), yaw=195)
    sc.creature("Creeper", (0.5, 0, 24.5), yaw=180, patrol=[(0.5, 0, 24.5), (-2.5, 0, 18.5)])
    sc.creature("Enderman", (-5, 0, 27), yaw=90, patrol=[(-5, 0, 27), (4, 0, 26)])
    sc.write()


LEVELS = {11: lumber_camp, 12: desert_temple, 13: swamp_village, 14: ravine_bridge,
          15: fortress}

if __name__ == "__main__":
    for number in parse(sys.argv[1] if len(sys.argv) > 1 else "11-15"):
        if number in LEVELS:
            LEVELS[number]()

#!/usr/bin/env python3
"""Levels 6-10, band 2: skeletons join the zombies. Stepping out is the risk; each place gives
the archers cover of their own, so the player learns to wait for the moment a head shows.

Usage: python3 tools/levels/band2.py [6-10]
"""
import sys

from first_forms import parse
from levelkit import Level, Scene

BAND = 2


def harbour():
    """Level 6: a stone quay, a moored ship on the left, warehouses and the harbour-master's
    tower across the basin."""
    lv = Level(6, "the harbour", 48, 48, height=16, origin=(-24, -8), floor="C", under="S")
    lv.note("The player's cover is a stack of crates and barrels on the near quay; the basin")
    lv.note("lies between it and the far quay. A skeleton keeps watch on the deck of the moored")
    lv.note("ship (its gunwale hides its legs), another on the harbour-master's tower; two")
    lv.note("zombies wander the far quay and run for the warehouse doors when shot at.")
    lv.border("T", 2)
    for x in (lv.x0, lv.x1):
        lv.dig(x, x, 0, 1, 5, 20)  # the basin runs out under the map's edge
    # The basin: water from the near quay's edge to the far quay, a jetty on the right.
    lv.water(-23, 22, 5, 20, depth=2, bed="g")
    lv.box(-23, 22, -1, -1, 4, 4, "T")  # near quay edge
    lv.box(-23, 22, -1, -1, 21, 21, "T")  # far quay edge
    lv.box(9, 10, -1, -1, 5, 20, "P")  # the jetty
    for z in (6, 10, 14, 18):
        lv.box(8, 8, -2, 0, z, z, "L")
        lv.box(11, 11, -2, 0, z, z, "L")
    # Bollards along both quays.
    for x in range(-20, 22, 6):
        lv.set(x, 0, 4, "L")
        lv.set(x, 0, 21, "L")
    # The ship: a planked hull in the water, deck at y 1, a gunwale, mast and sail.
    lv.box(-15, -3, -1, 0, 11, 18, "P")
    lv.box(-16, -16, 0, 0, 13, 16, "P")  # the bow
    lv.hollow(-15, -3, 1, 1, 11, 18, "L")
    lv.box(-9, -9, 1, 9, 15, 15, "L")
    lv.box(-12, -6, 4, 8, 14, 14, "w")
    lv.box(-11, -7, 8, 8, 14, 14, "r")
    lv.box(-5, -4, 1, 2, 16, 17, "P")  # the wheelhouse
    # The far quay: warehouses with doors, crates, the tower.
    lv.hollow(-23, -14, 0, 4, 30, 38, "R")
    lv.box(-23, -14, 5, 5, 30, 38, "P")
    lv.dig(-19, -18, 0, 1, 30, 30)  # west warehouse door
    lv.hollow(13, 22, 0, 4, 31, 38, "R")
    lv.box(13, 22, 5, 5, 31, 38, "P")
    lv.dig(17, 18, 0, 1, 31, 31)  # east warehouse door
    lv.hollow(7, 11, 0, 6, 25, 29, "T")
    lv.box(6, 12, 7, 7, 24, 30, "T")
    lv.crenels(6, 12, 8, 24, 30, "T")
    lv.set(9, 3, 25, "A")
    lv.box(-4, 0, 0, 0, 33, 34, "H")
    lv.box(1, 2, 0, 1, 27, 27, "P")  # a stack of crates the zombie passes behind
    lv.box(-9, -8, 0, 0, 25, 26, "P")
    # The near quay: the player's crates and barrels.
    lv.cover(c="P", low="L")
    lv.box(-23, 22, 0, 2, -8, -8, "T")

    sc = Scene(lv, BAND, sun=(35, -40, 0), light={"color": "#FFF0D0", "ambientColor": "#7890A8"},
               sky="#78A8D8", horizon="#D8E8F0")
    sc.water("Basin", -23, 22, 5, 20)
    west = sc.escape("West Warehouse", -18.5, 0.5, 31.5)
    east = sc.escape("East Warehouse", 17.5, 0.5, 32.5)
    sc.creature("Skeleton", (-6, 1, 13), yaw=160)
    sc.creature("Skeleton", (9.5, 8, 26.5), yaw=195)
    sc.creature("Zombie", (-6.5, 0, 24.5), yaw=160, patrol=[(-6.5, 0, 24.5), (-3.5, 0, 29.5)],
                escapes=[west, east])
    sc.creature("Zombie", (4.5, 0, 30.5), yaw=200, patrol=[(4.5, 0, 30.5), (0.5, 0, 24.5)],
                escapes=[west, east])
    sc.crate(-1.5, 0, 24.5, yaw=15)
    sc.crate(14.5, 0, 24.5)
    sc.crate(-4.5, 1, 1.5, yaw=-10)
    sc.write()


def mine():
    """Level 7: an open quarry under a rock face, the mine's tunnel in the middle, a ledge of
    rock on the left and the miners' scaffold on the right."""
    lv = Level(7, "the mine", 44, 44, height=16, origin=(-22, -8), floor="g", under="S")
    lv.note("The player hides behind a stack of pit props at the quarry's mouth. A cart track runs")
    lv.note("to the tunnel in the rock face; the creeper comes out of it. One skeleton walks a rock")
    lv.note("ledge on the left behind a low rim (head shots over it), one stands on the scaffold on")
    lv.note("the right; a zombie works the pit floor and runs for the tunnel or the side cut.")
    lv.border("S", 3)
    # The rock face across the back, with the tunnel mouth and its lamps.
    lv.box(lv.x0, lv.x1, 0, 8, 30, lv.z1, "S")
    for x in range(lv.x0, lv.x1 + 1, 3):
        lv.box(x, x + 1, 9, 9 + (x % 2), 30, lv.z1, "S")
    lv.dig(-1, 1, 0, 2, 30, 36)
    lv.box(-2, -2, 0, 2, 30, 30, "L")
    lv.box(2, 2, 0, 2, 30, 30, "L")
    lv.box(-2, 2, 3, 3, 30, 30, "P")
    lv.set(-3, 2, 30, "*")
    lv.set(3, 2, 30, "*")
    lv.box(-1, 1, -1, -1, 5, 36, "P")  # the cart track
    # The side walls of the pit rise toward the back.
    lv.box(lv.x0, -15, 0, 4, 10, 29, "S")
    lv.box(15, lv.x1, 0, 4, 12, 29, "S")
    lv.dig(lv.x1 - 6, lv.x1, 0, 4, 18, 20)  # the side cut the zombie may run to
    lv.box(lv.x1 - 6, lv.x1, -1, -1, 18, 20, "g")
    # The left ledge: a rock bench with a low rim at its front.
    lv.box(-14, -4, 0, 2, 19, 25, "S")
    lv.box(-13, -5, 3, 3, 19, 19, "C")
    lv.box(-14, -12, 3, 4, 22, 25, "S")
    # The right scaffold: log legs, a planked platform with a rail, a ladder of planks.
    for x, z in ((7, 19), (11, 19), (7, 23), (11, 23)):
        lv.box(x, x, 0, 4, z, z, "L")
    lv.box(7, 11, 5, 5, 19, 23, "P")
    lv.box(7, 11, 6, 6, 19, 19, "L")
    lv.box(6, 6, 0, 4, 21, 21, "P")
    # Rubble and ore heaps on the pit floor.
    lv.box(-8, -6, 0, 0, 12, 13, "C")
    lv.box(4, 5, 0, 1, 14, 14, "C")
    lv.box(-3, -2, 0, 0, 24, 24, "g")
    lv.box(12, 14, 0, 0, 8, 9, "g")
    lv.cover(c="L", low="C")

    sc = Scene(lv, BAND, sun=(50, -20, 0), light={"color": "#F4E8D0", "ambientColor": "#6E6A78"},
               sky="#8AA6C8", horizon="#D0C8B8")
    tunnel = sc.escape("Tunnel", 0.5, 0.5, 34.5)
    cut = sc.escape("Side Cut", 13.5, 0.5, 19.5)  # the cut's mouth, where the view still turns
    sc.creature("Skeleton", (-8.5, 3, 20.5), yaw=160, patrol=[(-8.5, 3, 20.5), (-5.5, 3, 20.5)])
    sc.creature("Skeleton", (9.5, 6, 21.5), yaw=195)
    sc.creature("Zombie", (-2.5, 0, 17.5), yaw=170, patrol=[(-2.5, 0, 17.5), (3.5, 0, 22.5)],
                escapes=[tunnel, cut])
    sc.creature("Creeper", (0.5, 0, 33.5), yaw=180, patrol=[(0.5, 0, 33.5), (0.5, 0, 26.5)])
    sc.crate(-0.5, 0, 9.5, yaw=10)
    sc.crate(6.5, 0, 27.5)
    sc.write()


def castle_wall():
    """Level 8: a siege camp before a castle's curtain wall, a moat and a drawbridge to the
    gate; the archers stand in the crenels."""
    lv = Level(8, "the castle wall", 48, 44, height=18, origin=(-24, -8), floor="G", under="D")
    lv.note("The player shelters behind a siege mantlet among the besiegers' tents. The curtain")
    lv.note("wall stands across the moat with a tower at each end; skeletons shoot through the")
    lv.note("crenels (the merlons stop arrows both ways), one from the west tower. A zombie")
    lv.note("guards the drawbridge and runs in through the gate.")
    lv.border("T", 2)
    # The moat and the drawbridge.
    lv.water(lv.x0 + 1, lv.x1 - 1, 18, 21, depth=2, bed="D")
    lv.box(-1, 1, -1, -1, 18, 21, "P")
    # The curtain wall: solid to the wall walk at y 6, merlons on its front edge.
    lv.box(lv.x0, lv.x1, 0, 5, 23, 26, "T")
    for x in range(lv.x0, lv.x1 + 1):
        if x % 3 != 0:
            lv.box(x, x, 6, 7, 23, 23, "T")
    lv.dig(-1, 1, 0, 3, 23, 26)  # the gateway
    lv.box(-2, 2, 4, 4, 22, 22, "C")
    lv.box(-1, 1, 5, 5, 22, 22, "r")
    # The towers at each end, crenellated.
    for x0 in (-14, 10):
        lv.box(x0, x0 + 5, 0, 6, 21, 27, "T")
        lv.crenels(x0, x0 + 5, 7, 21, 27, "T")
        lv.crenels(x0, x0 + 5, 8, 21, 27, "T")
        lv.set(x0 + 2, 6, 21, "A")
    lv.box(-3, 3, 0, 5, 27, 32, "T")  # the gatehouse behind the gate
    lv.dig(-1, 1, 0, 3, 27, 32)
    lv.box(lv.x0, lv.x1, 0, 2, 33, lv.z1, "C")  # the bailey's floor, raised
    # Banners on the wall.
    for x in (-9, 8):
        lv.box(x, x, 2, 5, 22, 22, "b")
        lv.set(x, 5, 22, "y")
    # The siege camp: tents, a ram's frame, hay.
    for x0, c in ((-16, "w"), (10, "r")):
        lv.box(x0, x0 + 4, 0, 0, 6, 9, c)
        lv.box(x0 + 1, x0 + 3, 1, 1, 6, 9, c)
        lv.box(x0 + 2, x0 + 2, 2, 2, 6, 9, c)
    lv.box(4, 8, 0, 0, 12, 12, "L")
    lv.box(4, 4, 1, 2, 12, 12, "L")
    lv.box(8, 8, 1, 2, 12, 12, "L")
    lv.box(4, 8, 3, 3, 12, 12, "L")
    lv.box(-9, -7, 0, 0, 13, 14, "H")
    lv.tree(-20, 12, trunk=4)
    lv.tree(19, 4, trunk=5)
    lv.cover(c="P", low="L")

    sc = Scene(lv, BAND, sun=(45, 20, 0), light={"color": "#FFF4E0", "ambientColor": "#7A8098"},
               sky="#7BA2D6", horizon="#DDE6EE")
    sc.water("Moat", lv.x0 + 1, lv.x1 - 1, 18, 21)
    gate = sc.escape("Gate", 0.5, 0.5, 30.5, size=(3, 2, 1.5))
    sc.creature("Skeleton", (-5.5, 6, 24.5), yaw=175)
    sc.creature("Skeleton", (6.5, 6, 24.5), yaw=185)
    sc.creature("Skeleton", (-11.5, 7, 21.5), yaw=155)
    sc.creature("Zombie", (3.5, 0, 16.5), yaw=190, patrol=[(3.5, 0, 16.5), (-4.5, 0, 15.5)],
                escapes=[gate])
    sc.crate(5.5, 0, 14.5, yaw=20)
    sc.crate(-5.5, 0, 11.5)
    sc.write()


def snowy_pass():
    """Level 9: a pass between snow cliffs, a frozen stream across it, spruces, and a notch
    in the far ridge where the path leaves."""
    lv = Level(9, "the snowy pass", 44, 48, height=16, origin=(-22, -8), floor="W", under="D")
    lv.note("The player hides behind a snowy boulder where the pass opens. Skeletons hold a ledge")
    lv.note("on each cliff and a rock at the far end, so stepping out meets a crossfire; take the")
    lv.note("nearest first. The creeper walks down the path from the far notch; the zombie runs")
    lv.note("for the notch when shot at. The frozen stream is ice: arrows stop on it.")
    lv.border("S", 3)
    # The cliffs on both sides, with the archers' ledges.
    lv.box(lv.x0, -11, 0, 7, 6, lv.z1, "S")
    lv.box(lv.x0, -11, 8, 8, 6, lv.z1, "W")
    lv.box(-10, -7, 0, 2, 14, 30, "S")
    lv.box(-10, -7, 3, 3, 26, 30, "W")
    lv.box(10, lv.x1, 0, 7, 8, lv.z1, "S")
    lv.box(10, lv.x1, 8, 8, 8, lv.z1, "W")
    lv.box(8, 9, 0, 3, 16, 28, "S")
    lv.box(8, 9, 4, 4, 26, 28, "W")
    # The far ridge with its notch, and a rock before it.
    lv.box(lv.x0, lv.x1, 0, 5, 38, lv.z1, "S")
    lv.box(lv.x0, lv.x1, 6, 6, 38, lv.z1, "W")
    lv.dig(-1, 2, 0, 6, 38, lv.z1)
    lv.box(0, 3, 0, 2, 33, 35, "S")
    lv.box(0, 3, 3, 3, 35, 35, "W")
    # The frozen stream and the path.
    lv.box(-6, 7, -1, -1, 9, 11, "A")
    lv.box(-1, 2, -1, -1, 12, 37, "g")
    # Spruces and drifts.
    for x, z, t in ((-5, 31, 5), (6, 34, 4), (-6, 6, 4), (-8, 11, 3)):
        lv.tree(x, z, trunk=t)
        lv.set(x, t + 2, z, "W")
    lv.box(4, 6, 0, 0, 22, 23, "W")
    lv.box(-5, -4, 0, 0, 18, 19, "W")
    lv.cover(c="S", low="W")
    lv.box(-2, 0, 3, 3, 1, 1, "W")

    sc = Scene(lv, BAND, sun=(30, 35, 0), light={"color": "#F0F4FF", "ambientColor": "#8A96B0"},
               sky="#A8BCD8", horizon="#EEF2F8")
    notch = sc.escape("Notch", 0.5, 0.5, 38.5, size=(3, 2, 1.5))
    sc.creature("Skeleton", (-7.5, 3, 20.5), yaw=150)
    sc.creature("Skeleton", (8.5, 4, 22.5), yaw=200)
    sc.creature("Skeleton", (1.5, 3, 34.5), yaw=180)
    sc.creature("Zombie", (-2.5, 0, 15.5), yaw=170, patrol=[(-2.5, 0, 15.5), (3.5, 0, 18.5)],
                escapes=[notch])
    sc.creature("Creeper", (0.5, 0, 36.5), yaw=180, patrol=[(0.5, 0, 36.5), (-2.5, 0, 27.5)])
    sc.crate(3.5, 0, 26.5, yaw=30)
    sc.write()


def ruined_fort():
    """Level 10: a ruined fort at dusk, broken walls, a keep, rubble in the yard; the band's
    last level, with every kind of band 2."""
    lv = Level(10, "the ruined fort at dusk", 48, 48, height=16, origin=(-24, -8), floor="G",
               under="D")
    lv.note("The player hides behind a fallen column outside a ruined fort. Its front wall is")
    lv.note("broken into stubs; skeletons stand on two stubs, on the keep and in the yard behind")
    lv.note("rubble. Two zombies roam before the walls and run for the back gate or the west")
    lv.note("breach; the creeper wanders the yard. Glowstone braziers light the dusk.")
    lv.border("C", 2)
    # The fort's walls: the front broken into stubs, the sides and back whole but low.
    for x0, x1, h in ((-16, -10, 3), (-7, -5, 3), (-3, -2, 1), (5, 9, 3), (12, 16, 2)):
        lv.box(x0, x1, 0, h - 1, 16, 17, "C")
    lv.box(-16, -15, 0, 3, 16, 38, "C")
    lv.box(15, 16, 0, 3, 16, 38, "C")
    lv.box(-16, 16, 0, 3, 37, 38, "C")
    lv.dig(-1, 2, 0, 3, 37, 38)  # the back gate
    lv.dig(-16, -15, 0, 3, 28, 31)  # the west breach
    # The keep at the back of the yard.
    lv.box(-4, 4, 0, 4, 30, 35, "T")
    lv.crenels(-4, 4, 5, 30, 35, "T")
    lv.dig(-1, 1, 0, 1, 30, 30)
    # Rubble in the yard, braziers.
    lv.box(-5, -2, 0, 0, 24, 25, "C")
    lv.box(3, 6, 0, 0, 26, 26, "C")
    lv.box(4, 4, 1, 1, 26, 26, "g")
    for x, z in ((-9, 14), (11, 14), (-12, 35), (12, 35)):
        lv.set(x, 0, z, "C")
        lv.set(x, 1, z, "*")
    # Fallen stones outside, a dead tree.
    lv.box(-13, -11, 0, 0, 9, 10, "C")
    lv.box(9, 10, 0, 0, 7, 8, "C")
    lv.box(-20, -20, 0, 4, 20, 20, "L")
    lv.cover(c="T", low="C")

    sc = Scene(lv, BAND, sun=(12, -60, 0), light={"color": "#FFB070", "intensity": 0.9,
                                                   "ambientColor": "#706080"},
               sky="#4A5A9C", horizon="#F2A66B")
    back = sc.escape("Back Gate", 0.5, 0.5, 37.5, size=(4, 2, 1.5))
    breach = sc.escape("West Breach", -15.5, 0.5, 29.5, size=(1.5, 2, 4))  # in the gap itself
    sc.creature("Skeleton", (-5.5, 3, 16.5), yaw=165)
    sc.creature("Skeleton", (7.5, 3, 16.5), yaw=195)
    sc.creature("Skeleton", (0.5, 5, 31.5), yaw=180)
    sc.creature("Skeleton", (-3.5, 1, 25.5), yaw=175)
    sc.creature("Zombie", (-5, 0, 12), yaw=160, patrol=[(-5, 0, 12), (-2.5, 0, 13.5)],
                escapes=[back, breach])
    sc.creature("Zombie", (8.5, 0, 11.5), yaw=200, patrol=[(8.5, 0, 11.5), (4.5, 0, 13.5)],
                escapes=[back, breach])
    sc.creature("Creeper", (2.5, 0, 22.5), yaw=180, patrol=[(2.5, 0, 22.5), (-1.5, 0, 28.5)])
    sc.crate(-9.5, 0, 19.5, yaw=25)
    sc.write()


LEVELS = {6: harbour, 7: mine, 8: castle_wall, 9: snowy_pass, 10: ruined_fort}

if __name__ == "__main__":
    for number in parse(sys.argv[1] if len(sys.argv) > 1 else "6-10"):
        if number in LEVELS:
            LEVELS[number]()

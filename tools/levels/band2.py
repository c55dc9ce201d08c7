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
    sc.creature("Skeleton", (-6.5, 1, 12.5), yaw=160)
    sc.creature("Skeleton", (9.5, 8, 26.5), yaw=195)
    sc.creature("Zombie", (-6.5, 0, 24.5), yaw=160, patrol=[(-6.5, 0, 24.5), (-3.5, 0, 29.5)],
                escapes=[west, east])
    sc.creature("Zombie", (4.5, 0, 30.5), yaw=200, patrol=[(4.5, 0, 30.5), (0.5, 0, 24.5)],
                escapes=[west, east])
    sc.crate(-1.5, 0, 24.5, yaw=15)
    sc.crate(14.5, 0, 24.5)
    sc.crate(-4.5, 1, 1.5, yaw=-10)
    sc.write()


LEVELS = {6: harbour}

if __name__ == "__main__":
    for number in parse(sys.argv[1] if len(sys.argv) > 1 else "6-10"):
        if number in LEVELS:
            LEVELS[number]()

#!/usr/bin/env python3
"""Writes a 64x64 block-map arena: rolling grass over dirt and stone, a pond with sand shores,
trees, two houses with glass windows, a stone-brick watchtower, cover walls, hay and wool.

The same seed gives the same map. Usage:
  python3 tools/blockmaps/make_arena.py OUT.map [--seed N] [--size 64]
"""
import argparse
import random

PALETTE = [
    ("B", "bedrock"), ("S", "stone"), ("D", "dirt"), ("G", "grass"), ("~", "water"),
    ("s", "sand"), ("L", "log"), ("F", "leaves"), ("P", "planks"), ("C", "cobblestone"),
    ("A", "glass"), ("R", "brick"), ("T", "stone_bricks"), ("H", "hay"), ("g", "gravel"),
    ("w", "wool_white"), ("r", "wool_red"), ("b", "wool_blue"), ("y", "wool_yellow"),
]


class Grid:
    def __init__(self, w, h, d):
        self.w, self.h, self.d = w, h, d
        self.cells = [[["." for _ in range(w)] for _ in range(d)] for _ in range(h)]

    def set(self, x, y, z, c):
        if 0 <= x < self.w and 0 <= y < self.h and 0 <= z < self.d:
            self.cells[y][z][x] = c

    def get(self, x, y, z):
        if 0 <= x < self.w and 0 <= y < self.h and 0 <= z < self.d:
            return self.cells[y][z][x]
        return "."

    def text(self, title):
        lines = ["# " + title, "# Made by tools/blockmaps/make_arena.py; rows run from far (+Z) to near.",
                 "size %d %d %d" % (self.w, self.h, self.d)]
        lines += ["palette %s %s" % p for p in PALETTE]
        layers = [["".join(self.cells[y][z]) for z in reversed(range(self.d))]
                  for y in range(self.h)]
        y = 0
        while y < self.h:
            last = y
            while last + 1 < self.h and layers[last + 1] == layers[y]:
                last += 1
            name = str(y) if last == y else "%d-%d" % (y, last)
            rows = layers[y]
            first = rows[0][0]
            if all(r == first * self.w for r in rows):
                lines.append("layer %s fill %s" % (name, first))
            else:
                lines.append("layer " + name)
                lines += rows
            y = last + 1
        return "\n".join(lines) + "\n"


def ground(g, rng):
    """Ground height per column: a gentle rise toward the far corners, flat in the middle."""
    heights = {}
    for z in range(g.d):
        for x in range(g.w):
            h = 3
            if x + z > g.w * 1.45:
                h += 1 + int((x + z - g.w * 1.45) / 7)
            if x < 6 and z > g.d - 20:
                h += 2
            heights[(x, z)] = min(h, 6)
    for (x, z), h in heights.items():
        g.set(x, 0, z, "B")
        for y in range(1, h - 1):
            g.set(x, y, z, "S")
        g.set(x, h - 1, z, "D")
        g.set(x, h, z, "G")
    return heights


def pond(g, heights, cx, cz, rx, rz):
    for z in range(cz - rz - 2, cz + rz + 3):
        for x in range(cx - rx - 2, cx + rx + 3):
            e = ((x - cx) / rx) ** 2 + ((z - cz) / rz) ** 2
            top = heights[(x, z)]
            if e <= 1.0:
                g.set(x, top, z, "~")
                g.set(x, top - 1, z, "~" if e < 0.5 else "s")
                g.set(x, top - 2, z, "s")
            elif e <= 1.6:
                g.set(x, top, z, "s")


def tree(g, heights, x, z, rng):
    base = heights[(x, z)] + 1
    trunk = rng.randint(3, 5)
    for y in range(base, base + trunk):
        g.set(x, y, z, "L")
    top = base + trunk
    for y in range(top - 2, top + 2):
        r = 2 if y < top else 1
        for dz in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if abs(dx) == r and abs(dz) == r and (y == top + 1 or rng.random() < 0.5):
                    continue
                if g.get(x + dx, y, z + dz) == ".":
                    g.set(x + dx, y, z + dz, "F")


def house(g, heights, x0, z0, w, d, roof="P"):
    base = max(heights[(x, z)] for x in range(x0, x0 + w) for z in range(z0, z0 + d)) + 1
    for x in range(x0, x0 + w):
        for z in range(z0, z0 + d):
            for y in range(heights[(x, z)] + 1, base):
                g.set(x, y, z, "C")
            g.set(x, base, z, "C")  # floor
    wall_h = 4
    for y in range(base + 1, base + 1 + wall_h):
        for x in range(x0, x0 + w):
            for z in (z0, z0 + d - 1):
                g.set(x, y, z, "P")
        for z in range(z0, z0 + d):
            for x in (x0, x0 + w - 1):
                g.set(x, y, z, "P")
        for x, z in ((x0, z0), (x0 + w - 1, z0), (x0, z0 + d - 1), (x0 + w - 1, z0 + d - 1)):
            g.set(x, y, z, "L")
    # Door on the near side, windows on the others.
    mid = x0 + w // 2
    for y in (base + 1, base + 2):
        g.set(mid, y, z0, ".")
    for x in range(x0 + 1, x0 + w - 1, 2):
        if x != mid:
            g.set(x, base + 2, z0, "A")
        g.set(x, base + 2, z0 + d - 1, "A")
    for z in range(z0 + 2, z0 + d - 1, 2):
        g.set(x0, base + 2, z, "A")
        g.set(x0 + w - 1, base + 2, z, "A")
    # A stepped roof.
    y = base + 1 + wall_h
    inset = 0
    while inset * 2 < min(w, d):
        for x in range(x0 - 1 + inset, x0 + w + 1 - inset):
            for z in range(z0 - 1 + inset, z0 + d + 1 - inset):
                g.set(x, y, z, roof)
        y += 1
        inset += 1
    g.set(x0 + w - 2, y, z0 + 1, "R")
    g.set(x0 + w - 2, y + 1, z0 + 1, "R")


def tower(g, heights, x0, z0, size=5, height=9):
    base = heights[(x0, z0)] + 1
    for y in range(base, base + height):
        for x in range(x0, x0 + size):
            for z in range(z0, z0 + size):
                edge = x in (x0, x0 + size - 1) or z in (z0, z0 + size - 1)
                if edge:
                    g.set(x, y, z, "T")
    for x in range(x0 - 1, x0 + size + 1):
        for z in range(z0 - 1, z0 + size + 1):
            g.set(x, base + height, z, "T")
            edge = x in (x0 - 1, x0 + size) or z in (z0 - 1, z0 + size)
            if edge and (x + z) % 2 == 0:
                g.set(x, base + height + 1, z, "T")
    g.set(x0 + size // 2, base, z0, ".")
    g.set(x0 + size // 2, base + 1, z0, ".")
    g.set(x0 + size // 2, base + height - 3, z0, "A")


def wall(g, heights, x0, z0, length, along_x=True, height=2):
    for i in range(length):
        x, z = (x0 + i, z0) if along_x else (x0, z0 + i)
        for y in range(heights[(x, z)] + 1, heights[(x, z)] + 1 + height):
            g.set(x, y, z, "C" if (i + y) % 4 else "g")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--size", type=int, default=64)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    n = a.size
    g = Grid(n, 24, n)
    heights = ground(g, rng)
    pond(g, heights, n // 2 + 8, n // 2 - 10, 7, 4)
    house(g, heights, 8, 34, 8, 7)
    house(g, heights, 40, 44, 7, 6, roof="R")
    tower(g, heights, 52, 18)
    wall(g, heights, 22, 20, 7)
    wall(g, heights, 14, 14, 5, along_x=False)
    wall(g, heights, 30, 30, 6)
    for x, z in ((26, 28), (27, 28), (27, 29)):
        for y in range(heights[(x, z)] + 1, heights[(x, z)] + 2):
            g.set(x, y, z, "H")
    for i, c in enumerate("rwbwyr"):
        g.set(20 + i, heights[(20 + i, 40)] + 1, 40, c)
    spots = [(5, 8), (12, 24), (20, 52), (30, 56), (46, 30), (58, 8), (58, 56), (34, 8),
             (4, 46), (24, 44), (50, 54), (44, 12)]
    for x, z in spots:
        tree(g, heights, x, z, rng)
    with open(a.out, "w") as f:
        f.write(g.text("Arena: a 64x64 test level with trees, houses, a pond and a tower"))


if __name__ == "__main__":
    main()

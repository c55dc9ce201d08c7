"""Building blocks for the numbered levels: a block map in world coordinates and the level scene
that goes with it (player, cover, creatures with their patrols and escapes, archers tuned by
band).

Every level keeps the same frame: the player stands at the world origin looking along +Z, the
ground's top is world y 0, and the cover in front of the player hides the body while the
aiming position two units to the right stays clear.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blockmaps"))
from make_arena import Grid  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

PALETTE = {
    "B": "bedrock", "S": "stone", "D": "dirt", "G": "grass", "~": "water", "s": "sand",
    "L": "log", "F": "leaves", "P": "planks", "C": "cobblestone", "A": "glass", "R": "brick",
    "T": "stone_bricks", "H": "hay", "g": "gravel", "O": "obsidian", "*": "glowstone",
    "W": "snow", "w": "wool_white", "r": "wool_red", "b": "wool_blue", "y": "wool_yellow",
    "e": "wool_green", "k": "wool_black",
}

# Archer values by band: the prefabs carry the values of the band where a kind first becomes a
# regular (skeletons band 1, pillagers band 2); each band after adds 5 accuracy and 2 damage.
ARCHER_BASE = {"Skeleton": (40, 10, 1), "Pillager": (50, 15, 2)}


# Aggressive bands: seconds the zombies stand before they run for their gates, so a player meets
# the archers first and then the runners, not both at once.
RUNNERS_AFTER = {4: 35, 5: 40, 6: 35}
CREEPERS_AFTER = {4: 20, 5: 15, 6: 15}
# Metres a second of a zombie on its way out in those bands (the prefab's 1.2 elsewhere).
RUN_SPEED = {4: 0.9, 5: 0.8, 6: 0.8}
# The aggressive bands put two or three archers on the player from the first second: their own
# values, below the climb of bands 1-3, so a player in no armour can still stand a few steps out.
ARCHER_AGGRESSIVE = {("Skeleton", 4): (40, 10), ("Skeleton", 5): (40, 10), ("Skeleton", 6): (40, 10),
                     ("Pillager", 4): (45, 13), ("Pillager", 5): (45, 13), ("Pillager", 6): (45, 13)}


def archer_values(kind, band):
    if (kind, band) in ARCHER_AGGRESSIVE:
        return ARCHER_AGGRESSIVE[(kind, band)]
    accuracy, damage, first = ARCHER_BASE[kind]
    step = max(0, band - first)
    return accuracy + 5 * step, damage + 2 * step


class Level:
    """A block map addressed in world blocks: block (x, y, z) fills [x, x+1] x [y, y+1] x [z, z+1]
    in world units; the ground's top is y 0, so the ground's top layer is y -1."""

    def __init__(self, number, title, width, depth, height=16, origin=None, floor="G", under="D",
                 ground_depth=3):
        self.number = number
        self.title = title
        # The map's own corner in world units: the player stands over the block column at
        # map x = -ox, z = -oz.
        self.ox, self.oz = origin if origin else (-(width // 2), -8)
        self.oy = -ground_depth
        self.grid = Grid(width, height, depth)
        self.comments = []
        for x in range(self.x0, self.x1 + 1):
            for z in range(self.z0, self.z1 + 1):
                self.set(x, self.oy, z, "B")
                for y in range(self.oy + 1, -1):
                    self.set(x, y, z, under)
                self.set(x, -1, z, floor)

    # The world extent of the map, inclusive block coordinates.
    @property
    def x0(self):
        return self.ox

    @property
    def x1(self):
        return self.ox + self.grid.w - 1

    @property
    def z0(self):
        return self.oz

    @property
    def z1(self):
        return self.oz + self.grid.d - 1

    @property
    def top(self):
        return self.oy + self.grid.h - 1

    def set(self, x, y, z, c):
        self.grid.set(x - self.ox, y - self.oy, z - self.oz, c)

    def get(self, x, y, z):
        return self.grid.get(x - self.ox, y - self.oy, z - self.oz)

    def box(self, x0, x1, y0, y1, z0, z1, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            for y in range(min(y0, y1), max(y0, y1) + 1):
                for z in range(min(z0, z1), max(z0, z1) + 1):
                    self.set(x, y, z, c)

    def hollow(self, x0, x1, y0, y1, z0, z1, c, floor=None):
        """Four walls (and a floor) of a box; the inside is left as it was."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, z0, c)
                self.set(x, y, z1, c)
            for z in range(z0, z1 + 1):
                self.set(x0, y, z, c)
                self.set(x1, y, z, c)
        if floor:
            self.box(x0, x1, y0 - 1, y0 - 1, z0, z1, floor)

    def crenels(self, x0, x1, y, z0, z1, c, phase=0):
        """Merlons every other block along the edge of a wall top at height y."""
        for x in range(x0, x1 + 1):
            for z in range(z0, z1 + 1):
                edge = x in (x0, x1) or z in (z0, z1)
                if edge and (x + z + phase) % 2 == 0:
                    self.set(x, y, z, c)

    def dig(self, x0, x1, y0, y1, z0, z1):
        self.box(x0, x1, y0, y1, z0, z1, ".")

    def water(self, x0, x1, z0, z1, depth=2, bed="s"):
        """A pool whose surface is the ground's top layer (world y -1)."""
        self.box(x0, x1, -depth, -1, z0, z1, "~")
        self.box(x0, x1, -depth - 1, -depth - 1, z0, z1, bed)

    def tree(self, x, z, trunk=4, base=0, leaves="F", log="L"):
        for y in range(base, base + trunk):
            self.set(x, y, z, log)
        top = base + trunk
        for y in range(top - 2, top + 2):
            r = 2 if y < top else 1
            for dz in range(-r, r + 1):
                for dx in range(-r, r + 1):
                    if abs(dx) == r and abs(dz) == r and (y == top + 1 or (x + z + y) % 2):
                        continue
                    if self.get(x + dx, y, z + dz) == ".":
                        self.set(x + dx, y, z + dz, leaves)

    def cover(self, c="C", height=3, low="C"):
        """The player's cover: a pier left of the aiming position, a knee wall on both sides."""
        self.box(-2, 0, 0, height - 1, 1, 1, c)
        self.box(-6, -3, 0, 0, 1, 1, low)
        self.box(5, 7, 0, 0, 1, 1, low)

    def border(self, c="T", height=3):
        """A wall around the edge of the map so nothing walks off it."""
        self.hollow(self.x0, self.x1, 0, height - 1, self.z0, self.z1, c)

    def note(self, text):
        self.comments.append(text)

    def map_text(self):
        title = "Level %d, %s" % (self.number, self.title)
        lines = ["# " + title] + ["# " + c for c in self.comments]
        lines.append("# World = map + (%d, %d, %d): the ground's top is y 0, the player stands at "
                     "the origin." % (self.ox, self.oy, self.oz))
        lines.append("# Written by tools/levels/; edit the script and run it again.")
        lines.append("size %d %d %d" % (self.grid.w, self.grid.h, self.grid.d))
        used = {c for layer in self.grid.cells for row in layer for c in row} - {"."}
        lines += ["palette %s %s" % (c, PALETTE[c]) for c in PALETTE if c in used]
        body = self.grid.text("").split("\n")
        lines += [l for l in body if l.startswith("layer") or (l and not l.startswith(("#", "size", "palette")))]
        return "\n".join(lines) + "\n"


class Scene:
    """The level's scene file: the frame every level shares plus its own creatures and props."""

    def __init__(self, level, band, sun=(40, -30, 0), light=None, sky="#7FA6D9", horizon="#D6E4F0",
                 aggressive=False, arrows=None, nav=None):
        self.level = level
        self.band = band
        self.sun = sun
        self.light = light or {}
        self.sky = sky
        self.horizon = horizon
        self.aggressive = aggressive
        self.runners_after = RUNNERS_AFTER.get(band, 0)
        self.creepers_after = CREEPERS_AFTER.get(band, 0)
        self.arrows = arrows  # {"NeedForZombie": 2, ...} for a tighter allowance
        # Coarser than the default voxels: blocks are whole units, and the mesh builds in about
        # half the time.
        self.nav = {"cellSize": 0.25, "cellHeight": 0.2} if nav is None else nav
        self.waters = []
        self.waypoints = []
        self.creatures = []
        self.props = []
        self.escapes = []
        self.counts = {}
        self.teleporter = None

    def water(self, name, x0, x1, z0, z1):
        """A water trigger over the pool of blocks x0..x1, z0..z1 (arrows splash in it)."""
        cx, cz = (x0 + x1 + 1) / 2, (z0 + z1 + 1) / 2
        self.waters.append({"name": name, "tag": "Water", "position": [cx, -0.4, cz],
                            "components": [{"type": "BoxCollider", "fields": {
                                "isTrigger": True, "size": [x1 - x0 + 1, 1.0, z1 - z0 + 1]}}]})

    def escape(self, name, x, y, z, size=(1.5, 2, 1.5)):
        self.escapes.append({"name": name, "children": [{
            "name": "EscapePoint", "position": [x, y, z],
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size)}}]}]})
        return "Escape/%s/EscapePoint" % name

    def crate(self, x, y, z, yaw=0):
        n = len(self.props) + 1
        entry = {"prefab": "Crate", "name": "Crate %d" % n, "position": [x, y + 0.45, z]}
        if yaw:
            entry["rotation"] = [0, yaw, 0]
        self.props.append(entry)

    def creature(self, kind, pos, yaw=180, patrol=None, escapes=None, fuse=None):
        """`pos` is where the feet stand; `patrol` the points it walks between (without one it
        stands, as archers do); zombies run to one of `escapes` once aggressive."""
        n = self.counts.get(kind, 0) + 1
        self.counts[kind] = n
        name = "%s %d" % (kind, n)
        overrides = []
        ai = {}
        if patrol:
            ai["Waypoints"] = []
            for i, (px, py, pz) in enumerate(patrol):
                wp = "%s %s" % (name, "ABCDEFGH"[i])
                self.waypoints.append({"name": wp, "tag": "Waypoint", "position": [px, py + 1, pz],
                                       "components": [{"type": "BoxCollider", "fields": {
                                           "isTrigger": True, "size": [1, 2, 1]}}]})
                ai["Waypoints"].append("Patrol/" + wp)
        if escapes:
            ai["EscapePoints"] = escapes
        if ai:
            overrides.append({"component": "AICharacterControl", "fields": ai})
        if kind == "Zombie" and escapes and self.band in RUN_SPEED:
            overrides.append({"component": "NavMeshAgent", "fields": {"speed": RUN_SPEED[self.band]}})
        if fuse:
            # Long enough for an aggressive creeper to reach the cover before it blows.
            overrides.append({"component": "CreeperDetonate", "fields": {"Timer": fuse}})
        if kind in ARCHER_BASE:
            accuracy, damage = archer_values(kind, self.band)
            overrides.append({"component": "EnemyShoot", "fields": {"Accuracy": accuracy, "Damage": damage}})
        entry = {"prefab": kind, "name": name, "position": list(pos), "rotation": [0, yaw, 0]}
        if overrides:
            entry["overrides"] = overrides
        self.creatures.append(entry)
        if kind == "Enderman" and not self.teleporter:
            # Where a struck enderman reappears: beside the player's cover, in plain view.
            self.teleporter = {"name": "EndermanTeleporter", "position": [-4.5, 0, 3.5], "rotation": [0, 125, 0]}
        return name

    def objects(self):
        n = self.level.number
        light = {"color": "#FFF2D8", "intensity": 1.0, "ambientColor": "#7A84A0"}
        light.update(self.light)
        manager = {"prefab": "LevelManager", "name": "GameManager"}
        if self.arrows:
            manager["overrides"] = [{"path": "Controls/AimBtn", "component": "ArrowsCount", "fields": self.arrows}]
        objs = [
            {"prefab": "MusicManager"},
            {"name": "Screenshots", "components": [{"type": "CameraScreenshots"}]},
            manager,
            {"prefab": "AdsController"},
            {"name": "Level %d" % n, "children": [
                {"name": "Sun", "rotation": list(self.sun), "components": [{"type": "Light", "fields": light}]},
                {"name": "Blocks", "position": [self.level.ox, self.level.oy, self.level.oz],
                 "components": [{"type": "BlockMap", "fields": {"map": "Level%d.map" % n}},
                                {"type": "BlockMapColliders"}]},
            ] + self.waters},
            {"prefab": "PlayerRig", "name": "PlayerRoot", "overrides": [
                {"path": "CameraRig/Pivot/Main Camera/BowRoot/FPBow", "component": "ShootActivator",
                 "fields": {"AimPoint": "GameManager/Controls/Aim/AimPoint",
                            "AimCircle": "GameManager/Controls/Aim/AimCircle"}},
                {"path": "CameraRig/Pivot/Main Camera", "component": "Camera",
                 "fields": {"clearColor": self.sky, "horizonColor": self.horizon}}]},
            {"name": "Navigation", "components": [dict(
                {"type": "NavMeshSurface"}, **({"fields": self.nav} if self.nav else {}))]},
            {"name": "Patrol", "children": self.waypoints},
            {"name": "Creatures", "children": self.creatures},
        ]
        if self.props:
            objs.append({"name": "Props", "children": self.props})
        if self.aggressive:
            agr = {"type": "AgrEnemies"}
            if self.runners_after or self.creepers_after:
                agr["fields"] = {"RunnersAfter": self.runners_after,
                                 "CreepersAfter": self.creepers_after}
            objs.append({"name": "AgrEnemies", "components": [agr]})
        if self.teleporter:
            objs.append(self.teleporter)
        if self.escapes:
            objs.append({"name": "Escape", "children": self.escapes})
        return objs

    def write(self):
        n = self.level.number
        with open(os.path.join(ROOT, "assets", "maps", "Level%d.map" % n), "w") as f:
            f.write(self.level.map_text())
        with open(os.path.join(ROOT, "assets", "scenes", "GameScene %d.json" % n), "w") as f:
            f.write(dump({"objects": self.objects()}) + "\n")


def dump(value, indent=0, width=100):
    """JSON as the hand-written scenes lay it out: short values on one line, long ones opened."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k), dump(v, indent + 2, width)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"

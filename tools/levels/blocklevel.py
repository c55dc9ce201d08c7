"""The kit's level with what levels 18-30 add: merlon rows and parapet towers, pools with their
splash triggers, creatures placed by name with their patrols, creepers with a fuse of their own,
and a survey of the sight lines from the step-out eye.

A level script places blocks and creatures in world units (the player stands at the origin
looking +Z, the ground's top is y 0). See tools/levels/levels_18_30.py.
"""
import math

import levelkit

STEP_EYE = (2.0, 1.6, 0.3)  # the camera once stepped out (PlayerRig's AimCoords)


def facing(x, z, to=(0.0, 0.0)):
    """The yaw (degrees) that turns a creature at (x, z) toward `to`."""
    return round(math.degrees(math.atan2(to[0] - x, to[1] - z)))


class _Scene(levelkit.Scene):
    """The kit's scene with further camera fields (fog, clouds) for the level's weather."""

    camera = {}

    def objects(self):
        out = super().objects()
        for entry in out:
            for override in entry.get("overrides", []):
                if override.get("component") == "Camera":
                    override["fields"].update(self.camera)
        return out


class Level(levelkit.Level):
    """One level's blocks (world block coordinates, inclusive ranges) and its scene."""

    def __init__(self, number, name, place, size, origin, ground="G", under="D"):
        w, h, d = size
        ox, oy, oz = origin
        super().__init__(number, name, w, d, height=h, origin=(ox, oz), floor=ground,
                         under=under, ground_depth=-oy)
        self.name = name
        for i, line in enumerate(place):
            self.note(line[:1].upper() + line[1:] if i == 0 else line)
        self.band = (number - 1) // 5 + 1
        # The default (finer) navigation voxels: the coarse ones close the three-wide bridges
        # and gateways the garrisons sally over.
        self.scene = _Scene(self, self.band, aggressive=True, nav={}, arrows={
            "NeedForZombie": 3, "NeedForSkeleton": 3, "NeedForCreeper": 1, "NeedForPillager": 3})
        self.gates = {}

    @property
    def w(self):
        return self.grid.w

    @property
    def h(self):
        return self.grid.h

    @property
    def d(self):
        return self.grid.d

    def sky(self, sun, light, clear, horizon, **camera):
        """The sun's direction and light; the sky's colours and any other camera fields."""
        self.scene.sun, self.scene.light = sun, light
        self.scene.sky, self.scene.horizon = clear, horizon
        self.scene.camera = camera

    # --- blocks -----------------------------------------------------------------------------
    def merlons_x(self, x0, x1, y, z, c, start=0):
        """Every other block along x at height y: crenels a player shoots through."""
        for x in range(x0, x1 + 1):
            if (x - x0 + start) % 2 == 0:
                self.set(x, y, z, c)

    def merlons_z(self, z0, z1, y, x, c, start=0):
        for z in range(z0, z1 + 1):
            if (z - z0 + start) % 2 == 0:
                self.set(x, y, z, c)

    def tower(self, x0, z0, size, top, wall, floor=None, merlon=None):
        """A solid tower whose flat top (world y `top`) carries a parapet of merlons."""
        x1, z1 = x0 + size - 1, z0 + size - 1
        self.box(x0, x1, 0, top - 1, z0, z1, wall)
        if floor:
            self.box(x0, x1, top - 1, top - 1, z0, z1, floor)
        self.crenels(x0, x1, top, z0, z1, merlon or wall)

    def pool(self, x0, x1, z0, z1, depth=2, bank="s"):
        """Water two blocks deep (its floor out of a walker's reach), banked with sand where it
        meets grass or snow, with the trigger that makes arrows splash."""
        for z in range(z0 - 1, z1 + 2):
            for x in range(x0 - 1, x1 + 2):
                if self.get(x, -1, z) in "GW":
                    self.set(x, -1, z, bank)
        self.box(x0, x1, -depth, -1, z0, z1, "~")
        self.splash(x0, x1, z0, z1)

    def splash(self, x0, x1, z0, z1, y=-0.4):
        n = len(self.scene.waters) + 1
        self.scene.water("Water %d" % n, x0, x1, z0, z1)
        self.scene.waters[-1]["position"][1] = y

    def cover(self, c="C", height=3, low=None):
        """The player's block pile just in front, and the step-out lane kept clear."""
        self.dig(1, 3, 0, 6, -2, 3)
        self.dig(-3, 3, 0, 6, -6, 0)
        self.box(-2, 0, 0, height - 1, 1, 1, c)

    # --- creatures --------------------------------------------------------------------------
    def _place(self, kind, pos, ways=None, escapes=None, fuse=None):
        # Aggressive from the start (runners and creepers after the band's wait); only an
        # enderman walks a patrol.
        self.scene.creature(kind, list(pos), yaw=facing(pos[0], pos[2]), patrol=ways,
                            escapes=escapes, fuse=fuse)
        return self.scene.creatures[-1]

    def zombie(self, name, pos, gates, ways=None):
        self._place("Zombie", pos, ways, [self.gates[g] for g in gates])

    def creeper(self, name, pos, fuse, ways=None):
        """`fuse`: seconds from the alarm to the blast, long enough to reach the player."""
        self._place("Creeper", pos, ways, fuse=fuse)

    def archer(self, kind, name, pos, ways=None):
        entry = self._place(kind, pos, ways)
        if kind == "Pillager":
            entry["overrides"][-1]["fields"]["DelayShootMin"] = 1.5

    def enderman(self, name, pos, ways):
        self._place("Enderman", pos, ways)

    def gate(self, name, pos):
        self.gates[name] = self.scene.escape(name, pos[0], pos[1] + 0.5, pos[2])

    def crate(self, pos, yaw=0):
        self.scene.crate(pos[0], pos[1], pos[2], yaw)

    # --- output -----------------------------------------------------------------------------
    def write(self):
        self.scene.write()

    def clear_line(self, a, b):
        """True when no solid block stands between world points a and b."""
        n = int(math.dist(a, b) / 0.1) + 1
        for i in range(1, n):
            p = [a[k] + (b[k] - a[k]) * i / n for k in range(3)]
            if self.get(math.floor(p[0]), math.floor(p[1]), math.floor(p[2])) not in ".~":
                return False
        return True

    def seen_share(self, start, end, height=1.7):
        """The share of a straight walk from start to end whose head the step-out eye sees."""
        samples = 20
        seen = sum(self.clear_line(STEP_EYE, (start[0] + (end[0] - start[0]) * i / samples,
                                              start[1] + height,
                                              start[2] + (end[2] - start[2]) * i / samples))
                   for i in range(samples + 1))
        return seen / (samples + 1)

    def survey(self):
        """Each creature's distance, bearing and pitch from the step-out eye, flagged outside the
        view's reach (35 degrees each way, 20 up); each zombie's straight run to its gates and the
        share of it in sight; each archer's and creeper's line of sight."""
        escapes = {"Escape/%s/EscapePoint" % e["name"]: e["children"][0]["position"]
                   for e in self.scene.escapes}
        lines = []
        for c in self.scene.creatures:
            x, y, z = c["position"]
            dx, dy, dz = x - STEP_EYE[0], y + 1.7 - STEP_EYE[1], z - STEP_EYE[2]
            ground = math.hypot(dx, dz)
            yaw, pitch = math.degrees(math.atan2(dx, dz)), math.degrees(math.atan2(dy, ground))
            flag = "  OUT OF VIEW" if abs(yaw) > 31 or abs(pitch) > 17 else ""
            ai = next((o["fields"] for o in c.get("overrides", [])
                       if o["component"] == "AICharacterControl"), {})
            for gate in ai.get("EscapePoints", []):
                gx, _, gz = escapes[gate]
                run = math.hypot(gx - x, gz - z)
                flag += "  run %.0f%s seen %d%%" % (run, " SHORT" if run < 30 else "",
                                                  100 * self.seen_share((x, y, z), (gx, y, gz)))
            if c["prefab"] == "Creeper":
                flag += "  seen %d%%" % (100 * self.seen_share((x, y, z), (1, y, 1)))
            if c["prefab"] in ("Skeleton", "Pillager"):
                flag += "  seen %d%%" % (100 * self.seen_share((x, y, z), (x, y, z)))
            lines.append("  %-12s dist %5.1f yaw %6.1f pitch %5.1f%s" % (
                c["name"], math.hypot(ground, dy), yaw, pitch, flag))
        return "\n".join(lines)

#!/usr/bin/env python3
"""Writes the two day-cycle episodes: their block maps, the EpisodeManager prefab and the scenes
"GameScene" (episode 1, days 1 to 7) and "GameScene1" (episode 2, days 8 to 12).

A day: the player looks after a kid in a block-world house. The goal is to put a number of
things into the toy chest; once they are in, the house opens and walking out by the front door
ends the day. Meanwhile the kid makes a run for it now and then, through a door to the garden or
out of a window. Shut doors turn it back, so does a thing thrown at it or lying in its way, and
an alarm bell set down in its path sends it running back to its room (once a day). Three escapes
in a day move the day on.

The floors are separate block maps so that a floor probe can tell them apart by tag: the house
(planks, "HousePlayer", also its walls and roof), stone ("StoneFloor"), grass ("GrassFloor",
also hedges and trees) and dirt ("GroundFloor"). Ground tops are at world height 0.

Run from the repository root: python3 tools/episodes/make_episodes.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models"))
from make_prefabs import dump  # noqa: E402  (one JSON layout for every generated asset)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
IGNORE_RAYCAST = 2  # zone triggers sit on this layer, which the view ray passes through


# ---- block maps --------------------------------------------------------------------------

class Plan:
    """A W x D site with layers 0 (ground) .. 5 (roof)."""
    LAYERS = 6

    def __init__(self, width, depth):
        self.w, self.d = width, depth
        self.ground = [["grass"] * depth for _ in range(width)]
        self.blocks = {}  # (x, y, z) -> kind, y >= 1

    def floor(self, x0, x1, z0, z1, kind):
        for x in range(x0, x1 + 1):
            for z in range(z0, z1 + 1):
                self.ground[x][z] = kind

    def put(self, x, y, z, kind):
        if kind is None:
            self.blocks.pop((x, y, z), None)
        else:
            self.blocks[(x, y, z)] = kind

    def wall(self, x0, x1, z0, z1, kind="brick", top=4):
        for x in range(x0, x1 + 1):
            for z in range(z0, z1 + 1):
                for y in range(1, top + 1):
                    self.put(x, y, z, kind)

    def door(self, x, z):
        """A doorway two blocks high."""
        self.put(x, 1, z, None)
        self.put(x, 2, z, None)

    def window(self, x, z, glass=True):
        """Two blocks of window over a one-block sill; an open one lets a kid climb through."""
        for y in (2, 3):
            self.put(x, y, z, "glass" if glass else None)

    def roof(self, x0, x1, z0, z1, lamps):
        for x in range(x0, x1 + 1):
            for z in range(z0, z1 + 1):
                self.put(x, 5, z, "glowstone" if (x, z) in lamps else "planks")

    def hedge(self, x0, x1, z0, z1, height=2):
        for x in range(x0, x1 + 1):
            for z in range(z0, z1 + 1):
                for y in range(1, height + 1):
                    self.put(x, y, z, "leaves")

    def tree(self, x, z):
        for y in range(1, 4):
            self.put(x, y, z, "log")
        for y, reach in ((4, 2), (5, 1)):
            for dx in range(-reach, reach + 1):
                for dz in range(-reach, reach + 1):
                    if abs(dx) + abs(dz) <= reach + 1 and 0 <= x + dx < self.w and 0 <= z + dz < self.d:
                        self.put(x + dx, y, z + dz, "leaves")

    def write(self, name, groups, header):
        """One map per group: a group takes the ground kinds and block kinds it lists."""
        for suffix, (ground_kinds, block_kinds) in groups.items():
            palette = {}
            chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"

            def ch(kind):
                if kind not in palette:
                    palette[kind] = chars[len(palette)]
                return palette[kind]

            layers = []
            for y in range(self.LAYERS):
                rows = []
                for z in reversed(range(self.d)):
                    row = ""
                    for x in range(self.w):
                        kind = self.ground[x][z] if y == 0 else self.blocks.get((x, y, z))
                        keep = kind in (ground_kinds if y == 0 else block_kinds)
                        row += ch(kind) if kind and keep else "."
                    rows.append(row)
                layers.append(rows)
            lines = ["# " + header + " (" + suffix + "): written by tools/episodes/make_episodes.py",
                     "size %d %d %d" % (self.w, self.LAYERS, self.d)]
            for kind, c in palette.items():
                lines.append("palette %s %s" % (c, kind))
            for y, rows in enumerate(layers):
                if all(set(r) == {"."} for r in rows):
                    lines.append("layer %d fill ." % y)
                else:
                    lines.append("layer %d" % y)
                    lines.extend(rows)
            with open(os.path.join(ROOT, "maps", name + suffix + ".map"), "w") as f:
                f.write("\n".join(lines) + "\n")


HOUSE_BLOCKS = ["brick", "planks", "glass", "glowstone", "stone_bricks", "wool_white"]
GROUPS = {
    "House": (["planks"], HOUSE_BLOCKS),
    "Stone": (["cobblestone"], []),
    "Grass": (["grass"], ["leaves", "log"]),
    "Ground": (["dirt", "gravel"], []),
}
FLOOR_TAGS = {"House": "HousePlayer", "Stone": "StoneFloor", "Grass": "GrassFloor",
              "Ground": "GroundFloor"}


def episode1_map():
    p = Plan(30, 32)
    p.floor(0, 29, 0, 1, "gravel")                 # the street
    p.floor(13, 13, 2, 7, "dirt")                  # path to the front door
    p.floor(0, 29, 30, 31, "dirt")                 # the lane behind the garden
    p.floor(6, 21, 9, 19, "planks")                # the house
    p.floor(17, 21, 15, 19, "cobblestone")         # kitchen
    p.floor(19, 19, 21, 24, "cobblestone")         # garden path from the back door
    p.floor(20, 26, 24, 24, "cobblestone")
    p.floor(26, 26, 25, 29, "cobblestone")
    p.wall(5, 22, 8, 8)
    p.wall(5, 22, 20, 20)
    p.wall(5, 5, 8, 20)
    p.wall(22, 22, 8, 20)
    p.wall(11, 11, 9, 19, "planks")
    p.wall(16, 16, 9, 19, "planks")
    p.wall(6, 10, 14, 14, "planks")
    p.wall(17, 21, 14, 14, "planks")
    for x, z in ((13, 8), (11, 17), (11, 11), (16, 17), (16, 11), (19, 20)):
        p.door(x, z)
    p.window(8, 20, glass=False)                   # the nursery's open window
    for x, z in ((8, 8), (19, 8), (5, 11), (22, 11), (5, 17), (22, 17), (15, 20)):
        p.window(x, z)
    p.roof(5, 22, 8, 20, {(8, 17), (8, 11), (13, 11), (13, 17), (19, 17), (19, 11)})
    p.hedge(0, 29, 29, 29)
    p.put(26, 1, 29, None)                         # the gap the kid runs home through
    p.put(26, 2, 29, None)
    p.hedge(0, 0, 21, 28)
    p.hedge(29, 29, 21, 28)
    p.hedge(0, 4, 14, 14)
    p.hedge(23, 29, 14, 14)
    p.tree(3, 25)
    p.tree(25, 4)
    p.write("Episode1", GROUPS, "Episode 1: a house, its front yard and back garden")


def episode2_map():
    p = Plan(32, 34)
    p.floor(0, 31, 0, 1, "gravel")
    p.floor(14, 14, 2, 5, "dirt")
    p.floor(4, 25, 7, 19, "planks")
    p.floor(4, 9, 14, 19, "cobblestone")           # kitchen
    p.floor(4, 9, 7, 12, "cobblestone")            # utility room
    p.floor(6, 6, 21, 30, "cobblestone")           # path to the back gate
    p.floor(0, 2, 9, 9, "cobblestone")             # path to the side gate
    p.floor(0, 31, 32, 33, "dirt")
    p.wall(3, 26, 6, 6)
    p.wall(3, 26, 20, 20)
    p.wall(3, 3, 6, 20)
    p.wall(26, 26, 6, 20)
    p.wall(10, 10, 7, 19, "planks")
    p.wall(18, 18, 7, 19, "planks")
    p.wall(4, 9, 13, 13, "planks")
    p.wall(19, 25, 13, 13, "planks")
    for x, z in ((14, 6), (10, 16), (10, 10), (18, 16), (18, 10), (6, 20), (3, 9)):
        p.door(x, z)
    p.window(26, 17, glass=False)                  # the playroom's open window
    for x, z in ((7, 6), (21, 6), (12, 20), (16, 20), (22, 20), (26, 10), (3, 16)):
        p.window(x, z)
    p.roof(3, 26, 6, 20, {(6, 16), (6, 9), (14, 9), (14, 16), (22, 16), (22, 9)})
    p.hedge(0, 31, 31, 31)
    p.put(6, 1, 31, None)                          # the back gate
    p.put(6, 2, 31, None)
    p.hedge(0, 0, 3, 30)
    p.put(0, 1, 9, None)                           # the side gate
    p.put(0, 2, 9, None)
    p.hedge(31, 31, 3, 30)
    p.hedge(1, 2, 3, 3)
    p.hedge(27, 30, 3, 3)
    p.tree(28, 26)
    p.tree(2, 24)
    p.write("Episode2", GROUPS, "Episode 2: a bigger house with two garden gates")


# ---- scene objects -----------------------------------------------------------------------

def comp(kind, enabled=True, **fields):
    c = {"type": kind}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=(), children=(), **keys):
    o = {"name": name}
    o.update(keys)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(amin=(0.5, 0.5), amax=None, pivot=None, pos=(0, 0), size=(100, 40)):
    f = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return comp("UIRect", **f)


def fill():
    return comp("UIRect", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def text(value, size=28, align="MiddleCenter", color="#FFFFFF", bold=True):
    return comp("Text", text=value, fontSize=size, alignment=align, bold=bold, color=color,
                raycastTarget=False)


def label(name, value, r, size=28, align="MiddleCenter", color="#FFFFFF", **keys):
    return obj(name, [r, text(value, size, align, color)], **keys)


def button(name, caption, pos, ops, color=None, size=None):
    overrides = [comp_override("UIRect", anchoredPosition=list(pos)),
                 {"path": "Label", "component": "Text", "fields": {"text": caption}},
                 comp_override("Button", onClick=ops)]
    if size:
        overrides[0]["fields"]["sizeDelta"] = list(size)
    if color:
        overrides.append(comp_override("Image", color=color))
    return {"prefab": "Button", "name": name, "overrides": overrides}


def comp_override(kind, path=None, **fields):
    o = {"component": kind, "fields": fields}
    if path:
        o["path"] = path
    return o


def op(target, component, name, arg=None):
    b = {"target": target, "component": component, "op": name}
    if arg is not None:
        b["arg"] = arg
    return b


GM = "GameManager"


def days(name):
    return op(GM, "DaySwitcher", name)


def hint(name, value, seconds, y=150, active=False, color="#000000B0", width=860):
    children = [obj("Text", [comp("UIRect", anchorMin=[0, 0], anchorMax=[1, 1],
                                  sizeDelta=[-24, -8]), text(value, 26)])]
    components = [rect(pos=(0, y), size=(width, 76)), comp("Image", color=color,
                                                           raycastTarget=False)]
    components.append(comp("TimedHint", Seconds=seconds))
    return obj(name, components, children, active=active)


def win_screen(name, title, body, buttons):
    window = obj("Window", [rect(size=(760, 520)), comp("Image", color="#2F4A2A", sprite="plain")],
                 [label("Title", title, rect(pos=(0, 190), size=(700, 80)), 52, color="#FFE27A"),
                  label("Body", body, rect(pos=(0, 90), size=(680, 110)), 26)] + buttons)
    return obj(name, [fill(), comp("Image", color="#000000B0")], [window], active=False)


def episode_manager():
    """The hub of an episode scene: level manager, day switcher, day goal and the whole UI."""
    hud = obj("Hud", [fill()], [
        {"prefab": "Button", "name": "PauseButton", "overrides": [
            comp_override("UIRect", anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1],
                          anchoredPosition=[24, -24], sizeDelta=[72, 72]),
            {"path": "Label", "component": "Text", "fields": {"text": "II"}},
            comp_override("Image", color="#3A3F47C0"),
            comp_override("Button", onClick=[op(GM, "GameManager", "Pause")])]},
        obj("DayPanel", [rect((0, 1), pivot=(0, 1), pos=(112, -24), size=(170, 72)),
                         comp("Image", color="#3A3F47C0", raycastTarget=False)],
            [label("DayText", "Day 1", fill(), 36, color="#FFE27A")]),
        obj("Goal", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(680, 72)),
                     comp("Image", color="#000000A0", raycastTarget=False)],
            [label("GoalText", "", comp("UIRect", anchorMin=[0, 0], anchorMax=[1, 1],
                                          sizeDelta=[-24, 0]), 24)]),
        label("EscapesText", "", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -100), size=(680, 36)),
              24, color="#FF9A7A"),
        label("Keys", "WASD walk   mouse look   E pick up, open, throw   Q put down   Esc pause",
              rect((0, 0), pivot=(0, 0), pos=(24, 18), size=(900, 32)), 20, "MiddleLeft",
              "#FFFFFFC0"),
        obj("Crosshair", [rect(size=(6, 6)), comp("Image", color="#FFFFFFC0", raycastTarget=False)]),
    ])
    # The desktop prompt sits straight under the hub, so it is a canvas of its own.
    hint_e = obj("HintE", [comp("Canvas", referenceResolution=[1280, 720], sortingOrder=1),
                           fill()],
                 [obj("Key", [rect(pos=(0, -70), size=(150, 56)),
                              comp("Image", color="#000000A0", raycastTarget=False)],
                      [label("Text", "E  use", fill(), 30, color="#FFE27A")])], active=False)
    announce = obj("DayAnnounce", [rect(pos=(0, 140), size=(900, 200)),
                                   comp("Image", color="#000000C0", raycastTarget=False),
                                   comp("TimedHint", Seconds=7)],
                   [label("Title", "A NEW DAY", rect(pos=(0, 50), size=(860, 80)), 60,
                          color="#FFE27A"),
                    label("Body", "Tidy the toys into the toy chest in the kid's room.\n"
                          "Shut doors, block the window, throw things in the kid's way:\n"
                          "don't let the kid slip out of the house!",
                          rect(pos=(0, -40), size=(860, 100)), 24)],
                   tag="DayAnnounce")
    hints = obj("Hints", [fill()], [
        hint("ExitClose", "The front door stays locked until the toys are tidied away.", 3),
        hint("KidRuns", "The kid is making a run for it! Stop it!", 3.5, color="#8C3B32D0"),
        hint("AlarmRang", "The alarm rang: the kid ran back to its room.", 3),
        hint("Escaped", "The kid got out! The day starts over.", 0, color="#8C3B32D0"),
        hint("AllTidy", "All tidy! Leave by the front door.", 5, color="#2F6A2AD0"),
    ], tag="Hints")
    pause = obj("PausePanel", [fill(), comp("Image", color="#000000B0")], [
        label("Title", "PAUSED", rect(pos=(0, 220), size=(600, 90)), 64),
        button("Resume", "RESUME", (0, 100), [op(GM, "GameManager", "Resume")]),
        button("Restart", "RESTART DAY", (0, 0), [op(GM, "GameManager", "Restart")],
               "#3A6EA5"),
        button("SettingsButton", "SETTINGS", (0, -100), [op(GM, "GameManager", "SettingsOn")],
               "#4D5560"),
        button("MenuButton", "MENU", (0, -200), [op(GM, "GameManager", "ToMenu")], "#8C3B32"),
    ], active=False)
    settings = obj("Settings", [fill(), comp("Image", color="#000000B0")], [
        obj("Window", [rect(size=(720, 440)), comp("Image", color="#3A3F47", sprite="plain")], [
            label("Title", "SETTINGS", rect(pos=(0, 160), size=(600, 80)), 48),
            label("SensCaption", "LOOK SENSITIVITY", rect(pos=(-120, 60), size=(400, 50)), 28,
                  "MiddleLeft", "#D8DEE6"),
            label("SensValue", "15", rect(pos=(230, 60), size=(160, 50)), 28, "MiddleRight",
                  "#FFE27A"),
            obj("SensSlider", [rect(pos=(0, -10), size=(560, 40)), comp("Image", color="#1E2227"),
                               comp("Slider", minValue=1, maxValue=30, wholeNumbers=True,
                                    value=15, fillRect=GM + "/UI/Settings/Window/SensSlider/Fill")],
                [obj("Fill", [comp("UIRect", anchorMin=[0, 0], anchorMax=[0.5, 1],
                                   sizeDelta=[0, 0]),
                              comp("Image", color="#7FB241", raycastTarget=False)])]),
            button("Close", "DONE", (0, -140), [op(GM, "GameManager", "SettingsOff")]),
        ]),
    ], active=False)
    win1 = win_screen("Win1", "EPISODE 1 COMPLETE",
                      "A whole week, and the kid is still at home! Next: a bigger house, more "
                      "doors and a quicker kid.",
                      [button("NextEpisode", "NEXT EPISODE", (0, -20),
                              [days("RestartStage2Delayer"), op(GM + "/UI/Win1", "TimedHint",
                                                                "Hide")], "#5B8C32"),
                       button("Again", "PLAY AGAIN", (0, -120),
                              [days("VeryRestartDelayer"), op(GM + "/UI/Win1", "TimedHint",
                                                              "Hide")], "#3A6EA5"),
                       button("Menu", "MENU", (0, -220), [op(GM, "GameManager", "ToMenu")],
                              "#8C3B32")])
    win1["components"].append(comp("TimedHint", Seconds=0))
    win2 = win_screen("Win2", "EPISODE 2 COMPLETE",
                      "The bigger house held too: the best babysitter in the whole block world!",
                      [button("Again", "PLAY AGAIN", (0, -60),
                              [days("VeryRestartDelayer"), op(GM + "/UI/Win2", "TimedHint",
                                                              "Hide")], "#3A6EA5"),
                       button("Menu", "MENU", (0, -160), [op(GM, "GameManager", "ToMenu")],
                              "#8C3B32")])
    win2["components"].append(comp("TimedHint", Seconds=0))
    ui = obj("UI", [comp("Canvas", referenceResolution=[1280, 720]), fill()],
             [hud, announce, hints, pause, settings, win1, win2,
              {"prefab": "LoadingOverlay"}])
    controls = obj("Controls", [comp("Canvas", referenceResolution=[1280, 720]), fill()], [
        {"prefab": "Joystick"},
        {"prefab": "DragPanel"},
        button("ActionButton", "USE", (-150, 150), [], "#5B8C32", (180, 120)),
        obj("Put", [comp("UIRect", anchorMin=[1, 0], anchorMax=[1, 0], pivot=[1, 0],
                         anchoredPosition=[-40, 290], sizeDelta=[420, 120])], [
            button("PutButton", "PUT", (-110, 0), [], "#4D5560", (180, 110)),
            {"prefab": "Button", "name": "ThrowButton", "overrides": [
                comp_override("UIRect", anchoredPosition=[100, 0], sizeDelta=[180, 110]),
                {"path": "Label", "component": "Text", "fields": {"text": "THROW"}},
                comp_override("Image", color="#3A6EA5")]},
        ]),
    ], tag="Controls")
    # The ActionButton and Put group anchor to the lower right corner.
    for child in controls["children"]:
        if child.get("name") == "ActionButton":
            child["overrides"][0]["fields"].update(anchorMin=[1, 0], anchorMax=[1, 0])
    root = obj(GM, [
        comp("GameManager", Loading=GM + "/UI/Loading", Settings=GM + "/UI/Settings",
             CameraSens=GM + "/UI/Settings/Window/SensValue",
             SensSlider=GM + "/UI/Settings/Window/SensSlider", pauseMenu=GM + "/UI/PausePanel",
             Controls=GM + "/Controls"),
        comp("DaySwitcher", DayText=GM + "/UI/Hud/DayPanel/DayText"),
        comp("DayGoal", GoalText=GM + "/UI/Hud/Goal/GoalText",
             EscapesText=GM + "/UI/Hud/EscapesText", DoneHint=GM + "/UI/Hints/AllTidy"),
    ], [ui, hint_e, controls], tag="GameManager")
    return {"root": root}


def black_screen():
    return obj("BlackScreen", [
        comp("Canvas", referenceResolution=[1280, 720], sortingOrder=100), fill(),
        comp("Image", color="#000000", raycastTarget=False),
        comp("Animator", controller="BlackScreen"),
        comp("ScreenFade", Fade="BlackScreen"),
    ], tag="BlackScreen")


def zone(name, pos, size, on_enter, tag="Kid", once=False, active=True):
    return obj(name, [comp("BoxCollider", isTrigger=True, size=list(size)),
                      comp("TriggerEvents", tag=tag, once=once, onEnter=on_enter)],
               position=list(pos), layer=IGNORE_RAYCAST, active=active)


def point(name, pos, trigger=None, tag=None, active=True):
    components = []
    if trigger:
        components.append(comp("BoxCollider", isTrigger=True, size=list(trigger)))
    o = obj(name, components, position=list(pos), layer=IGNORE_RAYCAST, active=active)
    if tag:
        o["tag"] = tag
    return o


KID = "Kid"


def kid_back():
    """What turns the kid back to its room: it patrols again and plans its next run."""
    return [op(KID, "AICharacterControl", "NextWay"), op(KID, "AICharacterControl", "TimerToExit")]


def escape_ops():
    return [days("KidEscape"), days("LevelDayRestarter"), op(GM, "DayGoal", "Stop"),
            op(GM + "/UI/Hints/Escaped", "TimedHint", "Show")]


def door(name, hinge, yaw, opened=False, exit_door=False):
    overrides = [comp_override("TriggerEvents", path="Way", onEnter=kid_back())]
    if opened:
        overrides += [comp_override("Animator", path="Leaf", controller="DoorOpen"),
                      comp_override("ActionObject", path="Way", open=True)]
    if exit_door:
        overrides.append(comp_override("ActionObject", path="Leaf", ExitDoor=True))
    o = {"prefab": "Door", "name": name, "position": list(hinge), "rotation": [0, yaw, 0],
         "overrides": overrides}
    return o


def thing(prefab, name, pos, yaw=0):
    return {"prefab": prefab, "name": name, "position": list(pos), "rotation": [0, yaw, 0]}


def alarm_bell(name, pos):
    return {"prefab": "AlarmBell", "name": name, "position": list(pos), "overrides": [
        comp_override("TriggerEvents", path="Sensor", onEnter=[
            op(KID, "AICharacterControl", "Alarm"), op(KID, "AICharacterControl", "NextWay"),
            op("Things/" + name, "AudioSource", "Play"),
            op(GM + "/UI/Hints/AlarmRang", "TimedHint", "Show")])]}


def map_objects(prefix):
    out = []
    for suffix, tag in FLOOR_TAGS.items():
        out.append(obj(suffix + "Blocks", [comp("BlockMap", map=prefix + suffix + ".map"),
                                comp("BlockMapColliders")], position=[0, -1, 0], tag=tag))
    return out


def bounds(width, depth):
    """Invisible walls round the site, so nobody walks off its edge."""
    h = 6
    walls = [((width / 2, h / 2, -0.5), (width, h, 1)), ((width / 2, h / 2, depth + 0.5), (width, h, 1)),
             ((-0.5, h / 2, depth / 2), (1, h, depth)), ((width + 0.5, h / 2, depth / 2), (1, h, depth))]
    return obj("Bounds", children=[obj("Edge", [comp("BoxCollider", size=list(s))],
                                       position=list(p)) for p, s in walls])


def scene(layout):
    """An episode scene from its layout. A door's hinge sits on the face of its wall on the side
    it opens to, so that the open leaf stands clear of the doorway."""
    first = layout["firstDay"]
    objects = [
        {"prefab": "MusicManager"},
        obj("Screenshots", [comp("CameraScreenshots")]),
        {"prefab": "EpisodeManager", "name": GM, "overrides": [
            comp_override("GameManager", FPSController="FPSController"),
            comp_override("DaySwitcher", Player="FPSController", Day=first),
            comp_override("DayGoal", FirstDay=first, Needed=layout["needed"],
                          KidSpeed=layout["speed"], ExitMin=layout["exitMin"],
                          ExitMax=layout["exitMax"], Kid=KID, Borders="House/Borders",
                          DayObjects=[d[0] for d in layout["dayObjects"]],
                          DayObjectsFrom=[d[1] for d in layout["dayObjects"]]),
            comp_override("Text", path="UI/DayAnnounce/Body", text=layout["announce"]),
            # The touch buttons act on the walking player of this scene.
            comp_override("Button", path="Controls/ActionButton",
                          onClick=[op("FPSController", "PlayerViewRay", "OnPointerDown")]),
            comp_override("Button", path="Controls/Put/PutButton",
                          onClick=[op("FPSController", "PlayerViewRay", "Put")]),
            comp_override("Button", path="Controls/Put/ThrowButton",
                          onClick=[op("FPSController", "PlayerViewRay", "ThrowClick")]),
            # A held press throws by itself after the wind-up; a tap throws at once.
            comp_override("PointerTrigger", path="Controls/Put/ThrowButton", onDown=[
                op(GM + "/Controls/Put/ThrowButton", "SoundOnOff", "SoundOn"),
                op("FPSController", "PlayerViewRay", "ThrowTimerStart")]),
        ]},
        black_screen(),
        {"prefab": "AdsController"},
        # On touch controls the drag panel turns the view.
        {"prefab": "FPSController", "position": list(layout["player"]),
         "rotation": [0, layout["playerYaw"], 0],
         "components": [comp("ForCamRotate", HorizontalClamp=False, TiltMax=70, TiltMin=70)]},
        obj("Sun", [comp("Light", ambientIntensity=1.15)], rotation=[55, -35, 0]),
    ]
    # The house comes before its blocks, which share its tag: a search by tag finds it first.
    house = obj("House", tag="HousePlayer", children=[
        obj("Borders", children=[
            obj("FrontDoorBar", [comp("BoxCollider", size=[1.2, 3, 0.3])],
                position=list(layout["borders"])),
        ]),
    ])
    objects.append(house)
    objects += map_objects(layout["map"])
    objects.append(bounds(layout["w"], layout["d"]))
    objects.append(obj("Navigation", [comp("NavMeshSurface", cellSize=0.1, cellHeight=0.05,
                                                     agentRadius=0.2, agentHeight=1.3)]))
    objects.append(obj("Doors", children=layout["doors"]))
    chest = {"prefab": "ToyChest", "name": "ToyChest", "position": list(layout["chest"][0]),
             "rotation": [0, layout["chest"][1], 0], "overrides": [
                 comp_override("TriggerEvents", path="Inside",
                               onEnter=[op(GM, "DayGoal", "ThingIn")],
                               onExit=[op(GM, "DayGoal", "ThingOut")])]}
    objects.append(obj("Furniture", children=[chest] + layout["furniture"]))
    objects.append(obj("Things", children=layout["things"]))
    objects.append(obj("KidPoints", children=layout["points"]))
    objects.append(obj("Zones", children=layout["zones"]))
    objects.append({"prefab": "Kid", "name": KID, "position": list(layout["kid"]), "overrides": [
        comp_override("AICharacterControl", **layout["kidFields"])]})
    return {"objects": objects}


def furniture_box(name, pos, size, color, tile):
    return obj(name, [comp("BoxModel", boxes=[{"size": list(size), "offset": [0, 0, 0],
                                               "color": color, "tile": tile}],
                           shadowSize=max(size[0], size[2])),
                      comp("BoxCollider", size=list(size))], position=list(pos))


def episode1():
    return scene({
        "map": "Episode1", "w": 30, "d": 32, "firstDay": 1,
        "player": (13.5, 0.95, 10.5), "playerYaw": 0,
        "borders": (13.5, 1.5, 7.7),
        "announce": "Tidy the toys into the toy chest in the kid's room.\n"
                    "Shut doors, block the window, throw things in the kid's way:\n"
                    "don't let the kid slip out of the house!",
        "needed": [2, 3, 3, 4, 4, 5, 6],
        "speed": [1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6],
        "exitMin": [14, 12, 11, 10, 9, 8, 7],
        "exitMax": [24, 21, 19, 17, 15, 13, 12],
        "dayObjects": [("Things/AlarmBell", 3), ("Things/Toy 6", 4), ("Things/Pillow 2", 5)],
        "doors": [
            door("FrontDoor", (13, 0, 9.0), 0, exit_door=True),
            door("NurseryDoor", (11.0, 0, 17), -90, opened=True),
            door("KitchenDoor", (17.0, 0, 18), 90, opened=True),
            door("BackDoor", (20, 0, 20.0), 180, opened=True),
        ],
        "chest": ((7.0, 0, 15.75), 0),
        "furniture": [
            furniture_box("Bed", (10.0, 0.3, 19.0), (1.0, 0.6, 1.9), "#FFFFFF", "wool_red"),
            furniture_box("Sofa", (7.5, 0.4, 9.6), (2.6, 0.8, 0.9), "#FFFFFF", "wool_green"),
            furniture_box("Table", (20.6, 0.45, 16.0), (1.6, 0.9, 1.0), "#FFFFFF", "planks"),
            furniture_box("Desk", (20.4, 0.45, 10.0), (1.0, 0.9, 1.6), "#FFFFFF", "planks"),
            furniture_box("HallTable", (15.2, 0.4, 13.0), (0.6, 0.8, 1.2), "#FFFFFF", "planks"),
        ],
        "things": [
            thing("Teddy", "Teddy", (9.8, 0.35, 15.6), 30),
            thing("Toy", "Toy 1", (8.0, 0.25, 12.0)),
            thing("Toy", "Toy 2", (12.5, 0.25, 15.5), 20),
            thing("Toy", "Toy 3", (19.5, 0.25, 12.5), 40),
            thing("Toy", "Toy 4", (18.0, 0.25, 15.8), 10),
            thing("Toy", "Toy 6", (9.5, 0.25, 10.8), 70),
            thing("Pillow", "Pillow 1", (6.8, 0.95, 9.6), 5),
            thing("Pillow", "Pillow 2", (8.3, 0.95, 9.6), -5),
            thing("Box", "Box", (8.5, 0.35, 19.45)),
            alarm_bell("AlarmBell", (15.2, 1.0, 13.0)),
        ],
        "points": [
            point("Play 1", (9.5, 0.3, 16.6), (0.6, 0.6, 0.6), "Waypoint"),
            point("Play 2", (9.2, 0.3, 18.6), (0.6, 0.6, 0.6), "Waypoint"),
            point("Play 3", (7.2, 0.3, 18.3), (0.6, 0.6, 0.6), "Waypoint"),
            point("WindowSpot", (8.5, 0.3, 19.75)),
            point("BackDoorSpot", (19.5, 0.3, 23.0)),
            point("Sill", (8.5, 1.02, 20.5)),
            point("RoomPoint", (8.5, 0.5, 16.5)),
            point("Home", (26.5, 0.3, 31.0)),
        ],
        "zones": [
            zone("KidStart", (8.5, 1, 17.5), (4.4, 2, 4.4), [op(KID, "AICharacterControl",
                                                                 "TimerToExit")], once=True),
            # At the wall's face: a thing standing in front of the window is met first.
            zone("Window", (8.5, 0.6, 19.84), (0.3, 1.2, 0.24),
                 [op(KID, "AICharacterControl", "NextMoveAnimation")], once=True),
            zone("SillEdge", (8.5, 1.7, 20.5), (0.4, 0.8, 0.4),
                 [op(KID, "AICharacterControl", "FallFromWindow")], once=True),
            zone("Landing", (8.5, 0.6, 24.4), (5, 1.2, 6.2), escape_ops(), once=True),
            zone("Garden", (14.5, 1, 25.5), (28, 2, 8.4),
                 [op(KID, "AICharacterControl", "EscapeToHome")]),
            zone("HomeGap", (26.5, 1, 30.6), (1.6, 2, 1.6), escape_ops(), once=True),
            zone("Exit", (13.5, 1, 6.6), (1.6, 2, 1.0), [op(GM, "DayGoal", "Leave")],
                 tag="Player"),
        ],
        "kid": (8.5, 0, 17.5),
        "kidFields": {
            "Waypoints": ["KidPoints/Play 1", "KidPoints/Play 2", "KidPoints/Play 3"],
            "EscapePoints": ["KidPoints/WindowSpot", "KidPoints/BackDoorSpot"],
            "PrisonerEscapeHint": GM + "/UI/Hints/KidRuns",
            "HomePoint": "KidPoints/Home",
            "AnimationPoints": ["KidPoints/WindowSpot", "KidPoints/Sill", "KidPoints/RoomPoint"],
            "MoveAnimationTime": 0.9,
        },
    })


def episode2():
    return scene({
        "map": "Episode2", "w": 32, "d": 34, "firstDay": 8,
        "player": (14.5, 0.95, 8.5), "playerYaw": 0,
        "borders": (14.5, 1.5, 5.7),
        "announce": "A bigger house, and the kid is quicker now.\n"
                    "Tidy the toys into the chest in the living room.\n"
                    "Two garden gates and a window: guard them all!",
        "needed": [4, 5, 5, 6, 7],
        "speed": [1.4, 1.5, 1.6, 1.7, 1.8],
        "exitMin": [11, 10, 9, 8, 7],
        "exitMax": [18, 16, 14, 12, 11],
        "dayObjects": [("Things/Toy 8", 10), ("Things/Pillow 2", 11)],
        "doors": [
            door("FrontDoor", (14, 0, 7.0), 0, exit_door=True),
            door("KitchenDoor", (10.0, 0, 16), -90, opened=True),
            door("UtilityDoor", (10.0, 0, 10), -90, opened=True),
            door("PlayroomDoor", (19.0, 0, 17), 90, opened=True),
            door("BedroomDoor", (19.0, 0, 11), 90),
            door("BackDoor", (7, 0, 20.0), 180, opened=True),
            door("SideDoor", (4.0, 0, 10), 90, opened=True),
        ],
        "chest": ((12.5, 0, 18.9), 0),
        "furniture": [
            furniture_box("Bed", (24.4, 0.3, 8.5), (1.6, 0.6, 2.2), "#FFFFFF", "wool_blue"),
            furniture_box("KidBed", (24.9, 0.3, 14.5), (1.0, 0.6, 1.9), "#FFFFFF", "wool_yellow"),
            furniture_box("Sofa", (12.5, 0.4, 12.5), (2.8, 0.8, 0.9), "#FFFFFF", "wool_green"),
            furniture_box("Table", (6.5, 0.45, 17.0), (1.8, 0.9, 1.0), "#FFFFFF", "planks"),
            furniture_box("Washer", (4.6, 0.5, 11.8), (0.9, 1.0, 0.9), "#FFFFFF", "wool_white"),
        ],
        "things": [
            thing("Teddy", "Teddy", (22.5, 0.35, 14.5), 30),
            thing("Toy", "Toy 1", (12.0, 0.25, 8.5)),
            thing("Toy", "Toy 2", (16.5, 0.25, 15.5), 20),
            thing("Toy", "Toy 3", (7.5, 0.25, 15.0), 40),
            thing("Toy", "Toy 4", (5.0, 0.25, 8.2), 10),
            thing("Toy", "Toy 5", (21.0, 0.25, 8.0), 60),
            thing("Toy", "Toy 6", (24.0, 0.25, 11.5), 15),
            thing("Toy", "Toy 7", (8.5, 0.25, 9.5), 45),
            thing("Toy", "Toy 8", (12.5, 0.25, 17.5), 80),
            thing("Pillow", "Pillow 1", (11.8, 0.95, 12.5), 5),
            thing("Pillow", "Pillow 2", (13.2, 0.95, 12.5), -5),
            thing("Box", "Box", (7.0, 0.35, 12.2)),
            alarm_bell("AlarmBell", (16.8, 0.25, 8.0)),
        ],
        "points": [
            point("Play 1", (21.0, 0.3, 15.0), (0.6, 0.6, 0.6), "Waypoint"),
            point("Play 2", (23.2, 0.3, 18.4), (0.6, 0.6, 0.6), "Waypoint"),
            point("Play 3", (20.2, 0.3, 18.5), (0.6, 0.6, 0.6), "Waypoint"),
            point("WindowSpot", (25.75, 0.3, 17.5)),
            point("BackGate", (6.5, 0.3, 32.5)),
            point("SideGate", (0.5, 0.3, 9.5)),
            point("Sill", (26.5, 1.02, 17.5)),
            point("RoomPoint", (22.0, 0.5, 17.5)),
            point("Home", (6.5, 0.3, 32.5)),
        ],
        "zones": [
            zone("KidStart", (22.0, 1, 16.5), (5.6, 2, 5.6), [op(KID, "AICharacterControl",
                                                                  "TimerToExit")], once=True),
            zone("Window", (25.84, 0.6, 17.5), (0.24, 1.2, 0.3),
                 [op(KID, "AICharacterControl", "NextMoveAnimation")], once=True),
            zone("SillEdge", (26.5, 1.7, 17.5), (0.4, 0.8, 0.4),
                 [op(KID, "AICharacterControl", "FallFromWindow")], once=True),
            zone("Landing", (29.2, 0.6, 17.5), (4.8, 1.2, 5), escape_ops(), once=True),
            zone("BackGateZone", (6.5, 1, 32.3), (1.6, 2, 1.4), escape_ops(), once=True),
            zone("SideGateZone", (0.6, 1, 9.5), (1.2, 2, 1.6), escape_ops(), once=True),
            zone("Exit", (14.5, 1, 4.6), (1.6, 2, 1.0), [op(GM, "DayGoal", "Leave")],
                 tag="Player"),
        ],
        "kid": (22.0, 0, 16.5),
        "kidFields": {
            "Waypoints": ["KidPoints/Play 1", "KidPoints/Play 2", "KidPoints/Play 3"],
            "EscapePoints": ["KidPoints/WindowSpot", "KidPoints/BackGate", "KidPoints/SideGate"],
            "PrisonerEscapeHint": GM + "/UI/Hints/KidRuns",
            "HomePoint": "KidPoints/Home",
            "AnimationPoints": ["KidPoints/WindowSpot", "KidPoints/Sill", "KidPoints/RoomPoint"],
            "MoveAnimationTime": 0.9,
        },
    })


def write(path, doc):
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(dump(doc) + "\n")
    print("wrote", path)


def main():
    episode1_map()
    episode2_map()
    write("prefabs/EpisodeManager.json", episode_manager())
    write("scenes/GameScene.json", episode1())
    write("scenes/GameScene1.json", episode2())


if __name__ == "__main__":
    main()

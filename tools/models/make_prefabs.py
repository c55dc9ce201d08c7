#!/usr/bin/env python3
"""Writes the box-model and effect prefabs under assets/prefabs/.

Creature parts follow the Humanoid animation set: Body, Head, ArmL, ArmR, LegL, LegR are
direct children of the model's root, each placed where it joins (hips, neck, shoulders), with
rest rotation zero; boxes hang from that pivot. The root stands on the ground at its origin and
faces +Z; "L" parts are on the creature's left (-X). One unit is one block.

Run from the repository root: python3 tools/models/make_prefabs.py [NAME ...] (only the
named prefabs; some written files have since been edited by hand, so name the ones you mean).
"""
import json
import os
import sys

import items
from items import box, r4

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "prefabs")


def part(name, position, boxes):
    return {"name": name, "position": r4(position),
            "components": [{"type": "BoxModel", "fields": {"boxes": boxes}}]}


def model(name, parts, shadow=0.75):
    """The root of a model; the Body part casts the contact shadow."""
    for p in parts:
        if p["name"] == "Body" and shadow > 0:
            p["components"][0]["fields"]["shadowSize"] = shadow
    return {"root": {"name": name, "children": parts}}


def humanoid(name, body, head, arm, leg, hip=0.75, body_h=0.75, arm_w=0.25, leg_w=0.25,
             shoulder_x=None, extra_arm_r=()):
    """Zombie-like proportions: legs `hip` tall, body `body_h`, head 0.5."""
    shoulder_x = shoulder_x if shoulder_x is not None else 0.25 + arm_w / 2
    neck = hip + body_h
    shoulder_y = neck - arm_w / 2
    arm_len = body_h + 0.0
    return model(name, [
        part("Body", (0, hip, 0), body(body_h)),
        part("Head", (0, neck, 0), head),
        part("ArmL", (-shoulder_x, shoulder_y, 0), arm(arm_len, arm_w)),
        part("ArmR", (shoulder_x, shoulder_y, 0), arm(arm_len, arm_w) + list(extra_arm_r)),
        part("LegL", (-leg_w / 2, hip, 0), leg(hip, leg_w)),
        part("LegR", (leg_w / 2, hip, 0), leg(hip, leg_w)),
    ])


def head_box(tile, front, color="#FFFFFF", top=None):
    return [box((0.5, 0.5, 0.5), (0, 0.25, 0), color, tile, front, top)]


def limb(length, width, color, tile="cloth", pivot_top=None):
    """A box hanging from its pivot; the pivot sits `pivot_top` below the box's top."""
    pivot_top = width / 2 if pivot_top is None else pivot_top
    return box((width, length, width), (0, pivot_top - length / 2, 0), color, tile)


def bow_boxes(grip_y, color="#FFFFFF"):
    """A bow held in a hanging hand: it spans the hand's Z axis (vertical once the arm aims
    forward) and its string lies toward +Y (toward the body when aiming)."""
    return [
        box((0.06, 0.08, 0.1), (0, grip_y, 0), color, "bow_wood"),
        box((0.045, 0.045, 0.22), (0, grip_y + 0.03, 0.15), color, "bow_wood", rotation=(-25, 0, 0)),
        box((0.045, 0.045, 0.22), (0, grip_y + 0.03, -0.15), color, "bow_wood", rotation=(25, 0, 0)),
        box((0.012, 0.012, 0.5), (0, grip_y + 0.085, 0), "#E8E8E0", "plain"),
    ]


def zombie():
    shirt, trousers, skin = "#2E9E9E", "#3B3A9A", "#FFFFFF"
    return humanoid(
        "ZombieModel",
        body=lambda h: [box((0.5, h, 0.25), (0, h / 2, 0), shirt, "cloth")],
        head=head_box("zombie_skin", "zombie_face"),
        arm=lambda l, w: [limb(l, w, skin, "zombie_skin"),
                          box((w + 0.02, 0.28, w + 0.02), (0, w / 2 - 0.13, 0), shirt, "cloth")],
        leg=lambda h, w: [limb(h, w, trousers, pivot_top=0),
                          box((w + 0.01, 0.1, w + 0.01), (0, -h + 0.05, 0), "#35304A", "cloth")])


def skeleton():
    bone = "#FFFFFF"
    def body(h):
        parts = [box((0.125, h, 0.125), (0, h / 2, 0), bone, "bone"),
                 box((0.42, 0.1, 0.14), (0, 0.06, 0), bone, "bone")]
        for k in range(3):
            parts.append(box((0.46, 0.07, 0.2), (0, h - 0.16 - k * 0.15, 0), bone, "bone"))
        return parts
    return humanoid(
        "SkeletonModel", body=body, head=head_box("bone", "skeleton_face"),
        arm=lambda l, w: [limb(l, w, bone, "bone")],
        leg=lambda h, w: [limb(h, w, bone, "bone", pivot_top=0)],
        arm_w=0.125, leg_w=0.125, shoulder_x=0.31,
        extra_arm_r=bow_boxes(-0.62))


def pillager():
    tunic, trousers, skin = "#3F3C47", "#2A2930", "#8C9193"
    crossbow = [
        box((0.07, 0.42, 0.07), (0, -0.78, 0), "#FFFFFF", "bow_wood"),
        box((0.46, 0.05, 0.06), (0, -0.92, 0), "#FFFFFF", "bow_wood"),
        box((0.44, 0.015, 0.015), (0, -0.88, 0.03), "#D8D8D0", "plain"),
        box((0.05, 0.1, 0.05), (0, -1.02, 0), "#FFFFFF", "metal"),
    ]
    return humanoid(
        "PillagerModel",
        body=lambda h: [box((0.5, h, 0.25), (0, h / 2, 0), tunic, "cloth"),
                        box((0.52, 0.08, 0.27), (0, 0.12, 0), "#5A3E26", "cloth"),
                        box((0.3, 0.2, 0.02), (0, h - 0.14, 0.13), "#2F2D35", "cloth")],
        head=head_box("cloth", "pillager_face", skin, top="hair"),
        arm=lambda l, w: [limb(l, w, tunic),
                          box((w - 0.01, 0.2, w - 0.01), (0, w / 2 - l + 0.1, 0), skin, "cloth")],
        leg=lambda h, w: [limb(h, w, trousers, pivot_top=0),
                          box((w + 0.01, 0.1, w + 0.01), (0, -h + 0.05, 0), "#1E1D22", "cloth")],
        extra_arm_r=crossbow)


def creeper():
    skin = "#FFFFFF"
    legs = []
    for name, x, z in (("LegL", -0.125, 0.25), ("LegR", 0.125, 0.25),
                       ("LegBackL", -0.125, -0.25), ("LegBackR", 0.125, -0.25)):
        legs.append(part(name, (x, 0.375, z),
                         [box((0.25, 0.375, 0.25), (0, -0.1875, 0), skin, "creeper_skin")]))
    m = model("CreeperModel", [
        part("Body", (0, 0.375, 0), [box((0.5, 0.75, 0.25), (0, 0.375, 0), skin, "creeper_skin")]),
        part("Head", (0, 1.125, 0), head_box("creeper_skin", "creeper_face")),
    ] + legs)
    for p in m["root"]["children"]:
        p["components"][0]["fields"].update({"emission": "#FFFFFF", "emissionEnabled": False})
    return m


def enderman():
    skin = "#FFFFFF"
    hip, body_h = 1.6, 0.75
    neck = hip + body_h
    eye = "#E070FF"
    head = head_box("enderman_skin", "enderman_face") + [
        box((0.1875, 0.032, 0.006), (0.125, 0.234, 0.2515), eye, "plain", glow=True),
        box((0.1875, 0.032, 0.006), (-0.125, 0.234, 0.2515), eye, "plain", glow=True),
    ]
    arm_len = 1.7
    return model("EndermanModel", [
        part("Body", (0, hip, 0), [box((0.5, body_h, 0.25), (0, body_h / 2, 0), skin, "enderman_skin")]),
        part("Head", (0, neck, 0), head),
        part("ArmL", (-0.31, neck - 0.06, 0), [limb(arm_len, 0.125, skin, "enderman_skin")]),
        part("ArmR", (0.31, neck - 0.06, 0), [limb(arm_len, 0.125, skin, "enderman_skin")]),
        part("LegL", (-0.125, hip, 0), [limb(hip, 0.125, skin, "enderman_skin", pivot_top=0)]),
        part("LegR", (0.125, hip, 0), [limb(hip, 0.125, skin, "enderman_skin", pivot_top=0)]),
    ], shadow=0.65)


def player_body():
    """The player's body; each part also holds the worn-armour pieces of every tier, hidden
    until PlayerEquipment shows the worn ones. The piece on the part named in
    items.ARMOUR_PART carries the "Armor" tag and component that the player's defence sums."""
    shirt, trousers, skin = "#3C8CB4", "#3B3F8F", "#FFFFFF"
    head = head_box("skin", "player_face", top="hair") + [
        box((0.5, 0.36, 0.02), (0, 0.32, -0.255), "#FFFFFF", "hair")]
    m = humanoid(
        "PlayerBodyModel",
        body=lambda h: [box((0.5, h, 0.25), (0, h / 2, 0), shirt, "cloth")],
        head=head,
        arm=lambda l, w: [limb(l, w, skin, "skin"),
                          box((w + 0.02, 0.3, w + 0.02), (0, w / 2 - 0.14, 0), shirt, "cloth")],
        leg=lambda h, w: [limb(h, w, trousers, pivot_top=0),
                          box((w + 0.01, 0.12, w + 0.01), (0, -h + 0.06, 0), "#505058", "cloth")])
    parts = {p["name"]: p for p in m["root"]["children"]}
    for slot, pieces in items.ARMOUR.items():
        for tier_index, tier in enumerate(items.TIERS):
            name = slot + tier
            for part_name, boxes in pieces(tier).items():
                piece = {"name": name, "active": False,
                         "components": [{"type": "BoxModel", "fields": {"boxes": boxes}}]}
                if part_name == items.ARMOUR_PART[slot]:
                    piece["tag"] = "Armor"
                    piece["components"].append(
                        {"type": "Armor",
                         "fields": {"Defense": items.DEFENCE[slot][tier_index]}})
                parts[part_name].setdefault("children", []).append(piece)
    return m


def menu_character():
    """The menu's character in a standing pose, with one object per item (MenuEquipment shows
    the worn ones). An armour item's object holds one child per body part it covers, at that
    part's joint, and carries the item's `Armor` for the shop's stats panel; a bow item holds
    the bow in the left hand."""
    body = player_body()["root"]["children"]
    joints = {p["name"]: p["position"] for p in body}
    parts = []
    for p in body:
        bare = {k: v for k, v in p.items() if k != "children"}
        parts.append(bare)
    pieces = []
    for slot, make in items.ARMOUR.items():
        for tier_index, tier in enumerate(items.TIERS):
            children = [part(part_name, joints[part_name], boxes)
                        for part_name, boxes in make(tier).items()]
            pieces.append({"name": slot + tier, "active": False,
                           "components": [{"type": "Armor", "fields": {
                               "Defense": items.DEFENCE[slot][tier_index]}}],
                           "children": children})
    hand = joints["ArmL"]
    for tier in items.TIERS:
        bow = part("Held", (hand[0] - 0.04, hand[1] - 0.6, hand[2] + 0.1),
                   items.stave(tier) + [box((0.004, 0.39, 0.004), (0, 0, -0.064), "#EDEDE4",
                                            "plain")])
        bow["rotation"] = [0, 90, 0]
        bow["scale"] = 2.4
        pieces.append({"name": "Bow" + tier, "active": tier == "Wood", "children": [bow]})
    return model("MenuCharacter", parts + pieces)


def kid():
    """The episodes' kid: a child's proportions (short legs, a big head), 1.3 blocks tall."""
    shirt, shorts, skin = "#E8B530", "#C0452E", "#FFFFFF"
    hip, body_h, arm_w, leg_w = 0.42, 0.42, 0.16, 0.18
    neck = hip + body_h
    head = [box((0.44, 0.44, 0.44), (0, 0.22, 0), skin, "skin", "player_face", "hair"),
            box((0.44, 0.3, 0.02), (0, 0.29, -0.225), "#FFFFFF", "hair")]
    def arm(length):
        return [limb(length, arm_w, skin, "skin"),
                box((arm_w + 0.02, 0.16, arm_w + 0.02), (0, arm_w / 2 - 0.07, 0), shirt, "cloth")]
    def leg():
        return [limb(hip, leg_w, skin, "skin", pivot_top=0),
                box((leg_w + 0.01, 0.2, leg_w + 0.01), (0, -0.1, 0), shorts, "cloth"),
                box((leg_w + 0.01, 0.08, leg_w + 0.03), (0, -hip + 0.04, 0.01), "#F2F2F2", "cloth")]
    return model("KidModel", [
        part("Body", (0, hip, 0), [box((0.36, body_h, 0.2), (0, body_h / 2, 0), shirt, "cloth")]),
        part("Head", (0, neck, 0), head),
        part("ArmL", (-0.26, neck - arm_w / 2, 0), arm(0.4)),
        part("ArmR", (0.26, neck - arm_w / 2, 0), arm(0.4)),
        part("LegL", (-leg_w / 2, hip, 0), leg()),
        part("LegR", (leg_w / 2, hip, 0), leg()),
    ], shadow=0.5)


def bow_model():
    """The first-person bow. Parented to the camera at its origin it sits in the lower right of
    the view: "Bow" (the grip pose) holds one stave per tier ("StaveWood" ... "StaveDiamond",
    limbs curving back toward the eye; only Wood shows until the worn bow is known), the two
    string halves "StringTop" and "StringBottom" from the tips (turned in to meet the nock when
    drawn), "HandL" holding the grip and "HandR" on the string (moved back to draw). An arrow
    nocks along the bow's +Z."""
    skin, sleeve = "#FFFFFF", "#3C8CB4"
    staves = []
    for tier in items.TIERS:
        stave = part("Stave" + tier, (0, 0, 0), items.stave(tier))
        if tier != "Wood":
            stave["active"] = False
        staves.append(stave)
    # PlayerRig's "Nock" repeats this pose so that its arrow lies on the bow.
    bow = {"name": "Bow", "position": [0.2, -0.15, 0.5], "rotation": [0, -8, -14]}
    string = "#EDEDE4"
    bow["children"] = staves + [
        part("StringTop", (0, 0.195, -0.064),
             [box((0.004, 0.246, 0.004), (0, -0.123, 0), string, "plain")]),
        part("StringBottom", (0, -0.195, -0.064),
             [box((0.004, 0.246, 0.004), (0, 0.123, 0), string, "plain")]),
        part("HandL", (0, 0, 0), [
            box((0.042, 0.05, 0.046), (0.004, 0, 0), skin, "skin"),
            box((0.05, 0.05, 0.2), (0.03, -0.035, -0.1), sleeve, "cloth", rotation=(-14, -16, 0))]),
        part("HandR", (0.0, 0.0, -0.07), [
            box((0.04, 0.044, 0.044), (0.0, 0, 0), skin, "skin"),
            box((0.046, 0.046, 0.2), (0.035, -0.03, -0.1), sleeve, "cloth", rotation=(-10, -22, 0))]),
    ]
    return model("BowModel", [bow], shadow=0)


def arrow_model():
    """An arrow along +Z, centred on its origin: tip at +0.4, fletching at the back."""
    return model("ArrowModel", [
        part("Shaft", (0, 0, 0), [
            box((0.03, 0.03, 0.76), (0, 0, 0), "#C9A46C", "plain"),
            box((0.06, 0.06, 0.1), (0, 0, 0.39), "#FFFFFF", "metal"),
            box((0.035, 0.035, 0.06), (0, 0, 0.45), "#D0D4D8", "metal"),
            box((0.13, 0.006, 0.16), (0, 0, -0.3), "#FFFFFF", "feather"),
            box((0.006, 0.13, 0.16), (0, 0, -0.3), "#FFFFFF", "feather"),
        ]),
    ])


def effect(name, **fields):
    return {"root": {"name": name, "components": [{"type": "ParticleBurst", "fields": fields}]}}


def effects():
    return {
        "PuffEffect": effect("PuffEffect", count=18, colors=["#F4F4F4", "#D6D6D6", "#BDBDBD"],
                             speed=1.6, size=0.22, lifetime=0.9, gravity=-0.6, drag=2.5,
                             startRadius=0.4),
        "HitEffect": effect("HitEffect", count=10, colors=["#B01E1E", "#7E1010", "#D83A2A"],
                            speed=3.2, size=0.08, lifetime=0.5, gravity=12, drag=1.0),
        "SplashEffect": effect("SplashEffect", count=22, colors=["#3C6EE0", "#7FA6F0", "#E6F0FF"],
                               speed=4.0, size=0.1, lifetime=0.8, gravity=14, drag=0.6,
                               direction=[0, 1, 0], spread=35),
        "ExplosionEffect": effect("ExplosionEffect", count=46,
                                  colors=["#FFE9A0", "#FFB43A", "#F06A1E", "#6E6E6E", "#3E3E3E"],
                                  speed=7.0, size=0.38, lifetime=1.1, gravity=-1.0, drag=2.8,
                                  startRadius=0.6, glow=True),
        "TeleportEffect": effect("TeleportEffect", count=32,
                                 colors=["#C040FF", "#8A1ED8", "#E8A0FF"], speed=1.2, size=0.1,
                                 lifetime=1.2, gravity=-1.5, drag=1.2, startRadius=0.8, glow=True),
    }


def dump(value, level=0):
    """JSON with one box, vector or short list per line, so the files read and diff well."""
    pad = "  " * level
    inline = json.dumps(value)
    if not isinstance(value, (dict, list)) or len(inline) <= 96 - len(pad) or (
            isinstance(value, dict) and "size" in value):
        return inline
    if isinstance(value, list):
        items = [pad + "  " + dump(v, level + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [pad + "  " + json.dumps(k) + ": " + dump(v, level + 1) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def main():
    os.makedirs(OUT, exist_ok=True)
    out = {
        "ZombieModel": zombie(), "CreeperModel": creeper(), "SkeletonModel": skeleton(),
        "PillagerModel": pillager(), "EndermanModel": enderman(),
        "PlayerBodyModel": player_body(), "BowModel": bow_model(), "ArrowModel": arrow_model(),
        "MenuCharacter": menu_character(),
        "KidModel": kid(),
    }
    out.update(effects())
    wanted = sys.argv[1:] or list(out)
    unknown = [name for name in wanted if name not in out]
    if unknown:
        sys.exit("unknown prefab: " + ", ".join(unknown) + " (known: " + ", ".join(out) + ")")
    for name in wanted:
        doc = out[name]
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(dump(doc) + "\n")
        print("wrote", name)


if __name__ == "__main__":
    sys.exit(main())

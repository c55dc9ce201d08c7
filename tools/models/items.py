"""The 25 items: slot and tier names, prices, defence, colours and the box models of each tier.

One table for the model prefabs (make_prefabs.py) and the shop panel (tools/shop/make_shop.py),
so that the shop's numbers, the menu character and the player's body agree. Part-local boxes
fit the player's body parts (PlayerBodyModel): Head from the neck, Body from the hips, ArmL/ArmR
from the shoulders, LegL/LegR from the hips.
"""

SLOTS = ["Helmet", "Chest", "Pants", "Boots", "Bow"]
TIERS = ["Wood", "Stone", "Iron", "Gold", "Diamond"]

# Prices (`Equipment.Cost`) and defence (`Armor.Defense`), per tier.
PRICES = {
    "Helmet": [50, 150, 400, 900, 2000],
    "Chest": [80, 250, 650, 1400, 3200],
    "Pants": [70, 200, 550, 1200, 2700],
    "Boots": [40, 120, 350, 800, 1800],
    "Bow": [0, 300, 900, 2000, 4500],
}
DEFENCE = {
    "Helmet": [1, 1, 2, 2, 3],
    "Chest": [1, 2, 3, 3, 4],
    "Pants": [1, 2, 2, 3, 3],
    "Boots": [1, 1, 1, 2, 2],
}

# What the shop calls them.
SLOT_TITLES = {"Helmet": "HELMET", "Chest": "CHEST", "Pants": "PANTS", "Boots": "BOOTS",
               "Bow": "BOW"}
TIER_TITLES = {"Wood": "WOODEN", "Stone": "STONE", "Iron": "IRON", "Gold": "GOLDEN",
               "Diamond": "DIAMOND"}
# Tint of the tier in the UI (icons) and the swatch tile that shows its material.
TIER_UI = {
    "Wood": ("#C08A4A", "planks", "#FFFFFF"),
    "Stone": ("#A4A6A8", "cobblestone", "#FFFFFF"),
    "Iron": ("#E4E8EC", "armor_plate", "#D4D8DC"),
    "Gold": ("#F6C83C", "armor_plate", "#F4C63A"),
    "Diamond": ("#62E8E0", "armor_plate", "#5EE6DE"),
}

# Materials of the models: main plate and accent (straps, rims, trims) as (tile, colour).
MAIN = {
    "Wood": ("planks", "#FFFFFF"),
    "Stone": ("cobblestone", "#FFFFFF"),
    "Iron": ("armor_plate", "#D4D8DC"),
    "Gold": ("armor_plate", "#F4C63A"),
    "Diamond": ("armor_plate", "#5EE6DE"),
}
ACCENT = {
    "Wood": ("cloth", "#5A3A1E"),
    "Stone": ("stone", "#8E9092"),
    "Iron": ("armor_plate", "#8E949A"),
    "Gold": ("armor_plate", "#C8921E"),
    "Diamond": ("armor_plate", "#2FB2B0"),
}
GEM = ("plain", "#C8FFFA")


def r4(values):
    return [round(v, 4) + 0 for v in values]


def box(size, offset=(0, 0, 0), color="#FFFFFF", tile=None, front=None, top=None,
        rotation=None, glow=False):
    """One box of a model, in the written order of the prefab files."""
    b = {"size": r4(size), "offset": r4(offset), "color": color}
    if tile:
        b["tile"] = tile
    if front:
        b["front"] = front
    if top:
        b["top"] = top
    if rotation:
        b["rotation"] = list(rotation)
    if glow:
        b["glow"] = True
    return b


def _main(tier, size, offset, rotation=None):
    tile, color = MAIN[tier]
    return box(size, offset, color, tile, rotation)


def _accent(tier, size, offset, rotation=None):
    tile, color = ACCENT[tier]
    return box(size, offset, color, tile, rotation)


def _gem(size, offset):
    return box(size, offset, GEM[1], GEM[0], glow=True)


def _rank(tier):
    return TIERS.index(tier)


def helmet(tier):
    k = _rank(tier)
    head = [_main(tier, (0.56, 0.2, 0.56), (0, 0.42, 0)),
            _main(tier, (0.56, 0.26, 0.05), (0, 0.2, -0.27))]
    if k == 0:
        head.append(_accent(tier, (0.58, 0.04, 0.58), (0, 0.33, 0)))
        return {"Head": head}
    head += [_main(tier, (0.05, 0.18, 0.5), (s * 0.27, 0.24, -0.02)) for s in (1, -1)]
    head.append(_accent(tier, (0.6, 0.04, 0.6), (0, 0.32, 0)))
    if k >= 2:
        head.append(_accent(tier, (0.05, 0.2, 0.04), (0, 0.23, 0.275)))
    if k == 3:
        for x in (0.24, -0.24):
            for z in (0.24, -0.24):
                head.append(_accent(tier, (0.07, 0.1, 0.07), (x, 0.57, z)))
        head.append(_accent(tier, (0.08, 0.13, 0.05), (0, 0.585, 0.25)))
    if k == 4:
        head.append(_accent(tier, (0.07, 0.11, 0.54), (0, 0.575, 0)))
        head += [_main(tier, (0.05, 0.14, 0.12), (s * 0.27, 0.09, 0.19)) for s in (1, -1)]
        head.append(_gem((0.08, 0.08, 0.02), (0, 0.43, 0.285)))
    return {"Head": head}


def chest(tier):
    k = _rank(tier)
    body = [_main(tier, (0.56, 0.56, 0.32), (0, 0.46, 0)),
            _accent(tier, (0.58, 0.05, 0.34), (0, 0.21, 0))]
    pad = (0.31, 0.28, 0.31) if k < 2 else (0.34, 0.32, 0.34)
    arm = [_main(tier, pad, (0, -0.02, 0))]
    if k == 0:
        body.append(_accent(tier, (0.07, 0.5, 0.01), (0.09, 0.46, 0.165)))
    if k >= 2:
        arm.append(_accent(tier, (0.36, 0.06, 0.36), (0, 0.15, 0)))
    if k >= 3:
        body.append(_accent(tier, (0.36, 0.05, 0.3), (0, 0.74, 0)))
        body.append(_accent(tier, (0.18, 0.18, 0.02), (0, 0.5, 0.165)))
    if k == 4:
        arm.append(_accent(tier, (0.07, 0.12, 0.07), (0, 0.22, 0)))
        body.append(_gem((0.08, 0.08, 0.02), (0, 0.5, 0.177)))
    return {"Body": body, "ArmL": arm, "ArmR": list(arm)}


def pants(tier):
    k = _rank(tier)
    body = [_main(tier, (0.54, 0.2, 0.3), (0, 0.08, 0)),
            _accent(tier, (0.56, 0.05, 0.32), (0, 0.16, 0))]
    leg = [_main(tier, (0.29, 0.48, 0.29), (0, -0.24, 0))]
    if k == 1:
        leg.append(_accent(tier, (0.3, 0.06, 0.3), (0, -0.42, 0)))
    if k >= 2:
        leg.append(_accent(tier, (0.2, 0.12, 0.04), (0, -0.4, 0.155)))
    if k >= 3:
        body.append(_accent(tier, (0.1, 0.08, 0.02), (0, 0.1, 0.16)))
    if k == 3:
        leg += [_accent(tier, (0.02, 0.44, 0.1), (s * 0.145, -0.24, 0)) for s in (1, -1)]
    if k == 4:
        leg.append(_main(tier, (0.22, 0.16, 0.04), (0, -0.16, 0.155)))
        body.append(_gem((0.06, 0.05, 0.02), (0, 0.1, 0.172)))
    return {"Body": body, "LegL": leg, "LegR": list(leg)}


def boots(tier):
    k = _rank(tier)
    leg = [_main(tier, (0.3, 0.24, 0.31), (0, -0.64, 0.01)),
           _accent(tier, (0.31, 0.04, 0.32), (0, -0.745, 0.01))]
    if k >= 1:
        leg.append(_accent(tier, (0.32, 0.05, 0.32), (0, -0.52, 0.01)))
    if k in (2, 4):
        leg.append(_accent(tier, (0.24, 0.1, 0.05), (0, -0.7, 0.17)))
    if k == 3:
        leg.append(_accent(tier, (0.08, 0.06, 0.02), (0, -0.6, 0.17)))
    if k == 4:
        leg += [_accent(tier, (0.03, 0.1, 0.1), (s * 0.16, -0.6, -0.05)) for s in (1, -1)]
    return {"LegL": leg, "LegR": list(leg)}


ARMOUR = {"Helmet": helmet, "Chest": chest, "Pants": pants, "Boots": boots}
# The part that carries the "Armor" tag and component of a piece worn on several parts.
ARMOUR_PART = {"Helmet": "Head", "Chest": "Body", "Pants": "Body", "Boots": "LegL"}


def stave(tier):
    """The bow's grip and limbs, in the first-person bow's space: limbs along Y, tips bent back
    toward -Z where the string meets them (0, +-0.195, -0.064). Better bows are thicker and
    carry caps, curls and gems."""
    k = _rank(tier)
    grips = {
        "Wood": ("cloth", "#5A3A1E"), "Stone": ("cobblestone", "#FFFFFF"),
        "Iron": ("cloth", "#3A2A1E"), "Gold": ("cloth", "#8C1E1E"), "Diamond": ("cloth", "#20304A"),
    }
    limbs = {
        "Wood": ("bow_wood", "#FFFFFF"), "Stone": ("stone", "#C8C8C8"), "Iron": ("metal", "#FFFFFF"),
        "Gold": ("armor_plate", "#F4C63A"), "Diamond": ("armor_plate", "#5EE6DE"),
    }
    t = 0.004 if k >= 1 else 0.0
    tile, color = limbs[tier]
    g_tile, g_color = grips[tier]
    out = [box((0.026 + t, 0.07, 0.03 + t), (0, 0, 0), g_color, g_tile)]
    for s in (1, -1):
        out.append(box((0.02 + t, 0.1, 0.022 + t), (0, s * 0.08, -0.01), color, tile,
                       rotation=(-s * 14, 0, 0)))
        out.append(box((0.016 + t, 0.085, 0.018 + t), (0, s * 0.16, -0.04), color, tile,
                       rotation=(-s * 34, 0, 0)))
    accent = ACCENT[tier]
    for s in (1, -1):
        if k >= 1:
            out.append(box((0.026 + t, 0.016, 0.028 + t), (0, s * 0.122, -0.024), accent[1],
                           accent[0], rotation=(-s * 24, 0, 0)))
        if k >= 2:
            out.append(box((0.024, 0.022, 0.024), (0, s * 0.195, -0.064), accent[1], accent[0]))
        if k == 3:
            out.append(box((0.014, 0.045, 0.014), (0, s * 0.21, -0.045), color, tile,
                           rotation=(s * 40, 0, 0)))
        if k == 4:
            out.append(box((0.02, 0.02, 0.02), (0, s * 0.2, -0.07), GEM[1], GEM[0], glow=True))
    if k == 4:
        out.append(box((0.02, 0.03, 0.012), (0, 0, 0.02), GEM[1], GEM[0], glow=True))
    return out

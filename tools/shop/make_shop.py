#!/usr/bin/env python3
"""Writes the menu's shop screen (assets/prefabs/ShopScreen.json) and wires it into the menu.

The screen is the `Shop` panel (five slot rows, each a carousel of five entries with a left and
a right preview, the slot's price label, its buy/equip button and its stats) and, beside it, the
shop's sound objects, which stay shown while the panel opens and closes so that no sound plays
again on a reopening. Prices and defence come from tools/models/items.py.

In assets/scenes/Menu.json it rewrites only: the shop screen's instance (with the bindings that
reach outside the prefab), the `EquipmentStats` component on the GameManager, the menu
character (`Equipment`) and the GameManager's paths to the shop. Run from the repository root:
python3 tools/shop/make_shop.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "models"))
import items  # noqa: E402
from make_prefabs import dump  # noqa: E402

import jsonedit  # noqa: E402

ROOT = os.path.join(HERE, "..", "..")
PREFAB = os.path.join(ROOT, "assets", "prefabs", "ShopScreen.json")
MENU = os.path.join(ROOT, "assets", "scenes", "Menu.json")

SCREEN_PREFAB = "ShopScreen"
SCREEN = "GameManager/UI/" + SCREEN_PREFAB
PANEL = SCREEN + "/Shop"
# Row lines per slot in the Shop component's field names.
LINE_FIELDS = {
    "Helmet": ("HelmetsChoosen", "HelmetsRight", "HelmetsLeft"),
    "Chest": ("ChestChoosen", "ChestRight", "ChestLeft"),
    "Pants": ("PantsChoosen", "PantsRight", "PantsLeft"),
    "Boots": ("BootsChoosen", "BootsRight", "BootsLeft"),
    "Bow": ("BowChoosen", "BowRight", "BowLeft"),
}
TAPS = {"Helmet": "Helmets", "Chest": "Chest", "Pants": "Pants", "Boots": "Boots", "Bow": "Bow"}
BUYS = {"Helmet": "BuyHelmet", "Chest": "BuyChest", "Pants": "BuyPants", "Boots": "BuyBoots",
        "Bow": "BuyBow"}
COST_FIELDS = {"Helmet": "HelmetsCost", "Pants": "PantsCost", "Boots": "BootsCost",
               "Bow": "BowCost"}
STAT_FIELDS = {"Helmet": ("HelmetDefence", "HelmetDefenceCompare", "HelmetsShop",
                          "HelmetsEquipment"),
               "Chest": ("ChestDefence", "ChestDefenceCompare", "ChestShop", "ChestEquipment"),
               "Pants": ("PantsDefence", "PantsDefenceCompare", "PantsShop", "PantsEquipment"),
               "Boots": ("BootsDefence", "BootsDefenceCompare", "BootsShop", "BootsEquipment")}

ROW_Y = {"Helmet": 200, "Chest": 92, "Pants": -16, "Boots": -124, "Bow": -232}
ROW_X, ROW_W, ROW_H = -205, 850, 100
# Places within a row, from its centre.
X_CAPTION, X_LEFT_BTN, X_LEFT, X_CENTRE, X_RIGHT, X_RIGHT_BTN = -365, -277, -214, -126, -38, 25
X_INFO, INFO_W, X_BUY = 58, 210, 348
# Heights of the info column's lines (name, stats, price): bows have two stat lines.
INFO_Y = {"armour": (27, 1, -26), "Bow": (33, 11, -11, -34)}
WHITE, SOFT, GOLD = "#FFFFFF", "#D8DEE6", "#FFE27A"
GREEN, RED = "#5AD04A", "#F0503C"


def rect(pos=(0, 0), size=(100, 100), anchor=None, pivot=None):
    fields = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if anchor:
        fields["anchorMin"], fields["anchorMax"] = list(anchor[0]), list(anchor[1])
    if pivot:
        fields["pivot"] = list(pivot)
    return {"type": "UIRect", "fields": fields}


def image(color, sprite=None, hit=False):
    fields = {"color": color, "raycastTarget": hit}
    if sprite:
        fields["sprite"] = sprite
    return {"type": "Image", "fields": fields}


def text(value, size=22, color=WHITE, align="MiddleLeft", bold=True):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align,
                                       "bold": bold, "color": color, "raycastTarget": False}}


def obj(name, components, children=None, active=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def label(name, value, pos, box, **style):
    return obj(name, [rect(pos, box), text(value, **style)])


def binding(target, component, op):
    return {"target": target, "component": component, "op": op}


def button(name, caption, pos, size, color, on_click, font=26):
    """A shop button: a raised face with its caption; clicks sound through the shop."""
    return obj(name, [rect(pos, size), image(color, "plain", hit=True),
                      {"type": "Button", "fields": {"onClick": on_click}}],
               [label("Label", caption, (0, 0), size, size=font, align="MiddleCenter")])


def prefab_button(name, caption, pos, size, color, on_click):
    return {"prefab": "Button", "name": name, "overrides": [
        {"component": "UIRect", "fields": {"anchoredPosition": list(pos), "sizeDelta": list(size)}},
        {"path": "Label", "component": "Text", "fields": {"text": caption, "fontSize": 28}},
        {"component": "Image", "fields": {"color": color}},
        {"component": "Button", "fields": {"onClick": on_click}},
    ]}


def info_y(slot):
    return INFO_Y["Bow"] if slot == "Bow" else INFO_Y["armour"]


def icon_sprite(slot):
    return slot.lower() + "_icon"


def item_icon(slot, tier, size, dim=False):
    """The slot's icon tinted by the tier, with a chip of the tier's material in the corner."""
    tint, chip_tile, chip_color = items.TIER_UI[tier]
    alpha = "A0" if dim else "FF"
    chip = size * 0.3
    return [
        obj("Icon", [rect((0, 0), (size * 0.8, size * 0.8)), image(tint + alpha, icon_sprite(slot))]),
        obj("Material", [rect((size * 0.5 - chip * 0.5 - 3, -size * 0.5 + chip * 0.5 + 3),
                              (chip, chip)), image(chip_color + alpha, chip_tile)]),
    ]


def item_title(slot, tier):
    return items.TIER_TITLES[tier] + " " + items.SLOT_TITLES[slot]


def entry(slot, tier, tier_index, row_path):
    """A centre entry: the item's frame, icon, name, and its two marks. The price mark (shown
    while not owned) puts BUY on the slot's button, the worn mark a tick and TAKE OFF; an
    owned item that is not worn leaves the button's own WEAR showing."""
    name = slot + tier
    path = row_path + "/Centre/" + name
    buy_at = (X_BUY - X_CENTRE, 0)
    worn_caption = "IN USE" if name == "BowWood" else "TAKE OFF"
    price_sign = obj("PriceSign", [rect((0, 0), (1, 1))], [
        obj("Coin", [rect((-30, 30), (26, 26)), image("#F2C230", "coin")]),
        obj("BuyCaption", [rect(buy_at, (150, 64)), image("#4E8F2E", "plain")],
            [label("Label", "BUY", (0, 0), (150, 64), size=26, align="MiddleCenter")]),
    ])
    equip_sign = obj("EquipSign", [rect((0, 0), (1, 1))], [
        obj("Worn", [rect((0, 0), (96, 96)), image("#5AD04A50", "plain")]),
        obj("Tick", [rect((30, 30), (30, 30)), image("#FFFFFF", "tick")]),
        obj("WornCaption", [rect(buy_at, (150, 64)), image("#59606B", "plain")],
            [label("Label", worn_caption, (0, 0), (150, 64), size=22, align="MiddleCenter")]),
    ])
    fields = {"Cost": items.PRICES[slot][tier_index], "EquipSign": path + "/EquipSign",
              "PriceSign": path + "/PriceSign"}
    return obj(name, [rect((X_CENTRE, 0), (96, 96)), image("#3A4149", "plain"),
                      {"type": "Equipment", "fields": fields},
                      {"type": "SoundSwapper", "fields": {
                          "Sound": [SCREEN_PREFAB + "/Sounds/Click" + str(i) for i in (1, 2, 3)],
                          "EquipSnd": SCREEN_PREFAB + "/Sounds/Equip"}}],
               [equip_sign] + item_icon(slot, tier, 96) + [
                   label("Name", item_title(slot, tier), (X_INFO - X_CENTRE + INFO_W / 2, info_y(slot)[0]),
                         (INFO_W, 28),
                         size=20, color=WHITE),
                   price_sign],
               active=tier_index == 0)


def preview(slot, tiers, x, side):
    """A side preview: the neighbour of centre entry i on that side."""
    out = []
    for i, tier in enumerate(items.TIERS):
        shown = tiers[(i + (1 if side == "Right" else -1)) % len(tiers)]
        out.append(obj(slot + tier, [rect((x, 0), (64, 64)), image("#2C3238", "plain")],
                       item_icon(slot, shown, 64, dim=True), active=i == 0))
    return out



def stats(row_path, slot):
    """The row's stats: defence for armour, damage and draw speed for bows."""
    if slot == "Bow":
        lines = [("Damage", "DAMAGE", INFO_Y["Bow"][1]), ("Speed", "SPEED", INFO_Y["Bow"][2])]
    else:
        lines = [("Defence", "DEFENCE", INFO_Y["armour"][1])]
    out = []
    for name, caption, y in lines:
        path = row_path + "/" + name
        out.append(obj(name, [rect((X_INFO + INFO_W / 2, y), (INFO_W, 24))], [
            label("Caption", caption, (-63, 0), (84, 24), size=16, color=SOFT),
            label("Value", "0", (7, 0), (44, 24), size=18, color=WHITE),
            obj("Compare", [rect((63, 0), (50, 24)), text("", size=16),
                            {"type": "CompareNumbres", "fields": {
                                "ColorGreen": GREEN, "ColorRed": RED,
                                "Arrow": path + "/Arrow"}}]),
            obj("Arrow", [rect((96, 0), (20, 20)), image(GREEN, "stat_arrow")], active=False),
        ]))
    return out


def row(slot):
    path = SCREEN_PREFAB + "/Shop/Rows/" + slot
    tiers = items.TIERS
    shop = SCREEN_PREFAB + "/Shop"
    tap = TAPS[slot]
    children = [
        label("Caption", items.SLOT_TITLES[slot], (X_CAPTION, 0), (110, 40), size=22, color=SOFT),
        button("TapLeft", "<", (X_LEFT_BTN, 0), (46, 76), "#4D5560",
               [binding(shop, "Shop", tap + "TapLeft"), binding(shop, "Shop", "ClickSound")],
               font=34),
        button("TapRight", ">", (X_RIGHT_BTN, 0), (46, 76), "#4D5560",
               [binding(shop, "Shop", tap + "TapRight"), binding(shop, "Shop", "ClickSound")],
               font=34),
        button("Buy", "WEAR", (X_BUY, 0), (150, 64), "#3A6EA5",
               [binding(shop, "Shop", BUYS[slot])], font=26),
        obj("Left", [rect((0, 0), (1, 1))], preview(slot, tiers, X_LEFT, "Left")),
        obj("Right", [rect((0, 0), (1, 1))], preview(slot, tiers, X_RIGHT, "Right")),
        obj("Centre", [rect((0, 0), (1, 1))],
            [entry(slot, t, i, path) for i, t in enumerate(tiers)]),
        obj("Price", [rect((X_INFO + INFO_W / 2, info_y(slot)[-1]), (INFO_W, 24))], [
            obj("Coin", [rect((-95, 0), (20, 20)), image("#F2C230", "coin")]),
            label("Value", "0", (-3, 0), (160, 24), size=19, color=GOLD),
        ]),
    ] + stats(path, slot)
    return obj(slot, [rect((ROW_X, ROW_Y[slot]), (ROW_W, ROW_H)), image("#262B32E8", "plain")],
               children)


def modal(name, title, body, buttons):
    return obj(name, [rect((0, 0), (0, 0), anchor=((0, 0), (1, 1))), image("#000000B0", hit=True)], [
        obj("Window", [rect((0, 0), (640, 330)), image("#3A3F47", "plain")], [
            label("Title", title, (0, 110), (600, 60), size=36, align="MiddleCenter"),
            label("Text", body, (0, 20), (560, 100), size=24, color=SOFT, align="MiddleCenter",
                  bold=False),
        ] + buttons),
    ], active=False)


def shop_panel():
    shop = SCREEN_PREFAB + "/Shop"
    rows = [row(s) for s in items.SLOTS]
    rows_path = shop + "/Rows/"
    fields = {}
    for slot in items.SLOTS:
        centre, right, left = LINE_FIELDS[slot]
        fields[centre] = [rows_path + slot + "/Centre/" + slot + t for t in items.TIERS]
        fields[right] = [rows_path + slot + "/Right/" + slot + t for t in items.TIERS]
        fields[left] = [rows_path + slot + "/Left/" + slot + t for t in items.TIERS]
    fields["AllChoosenItems"] = [p for s in items.SLOTS for p in fields[LINE_FIELDS[s][0]]]
    fields["AllSideItems"] = [p for s in items.SLOTS for f in LINE_FIELDS[s][1:]
                              for p in fields[f]]
    for slot, field in COST_FIELDS.items():
        fields[field] = rows_path + slot + "/Price/Value"
    fields["ChestCost"] = [rows_path + "Chest/Price/Value"]
    fields["NotEnoughMoney"] = shop + "/NotEnoughMoney"
    fields["TodayMoney"] = shop + "/TodayMoney"
    fields["MoneyPlusBtn"] = SCREEN_PREFAB + "/Sounds/Coins"
    components = [
        rect((0, 0), (0, 0), anchor=((0, 0), (1, 1))),
        {"type": "Shop", "fields": fields},
        {"type": "SoundSwapper", "fields": {
            "Sound": [SCREEN_PREFAB + "/Sounds/Click" + str(i) for i in (1, 2, 3)],
            "EquipSnd": SCREEN_PREFAB + "/Sounds/Equip"}},
    ]
    video = [binding(shop, "Shop", "MoneyPlus")]
    children = [
        obj("Backdrop", [rect((0, 0), (870, 0), anchor=((0, 0), (0, 1)), pivot=(0, 0.5)),
                         image("#14181DE8", hit=True)]),
        label("Title", "SHOP", (-520, 302), (200, 70), size=54, align="MiddleLeft"),
        label("Hint", "Armour softens enemy arrows.", (-90, 313), (560, 24), size=16,
              color=SOFT, bold=False),
        label("Hint2", "Better bows draw faster, hit harder and bring more arrows.",
              (-90, 291), (560, 24), size=16, color=SOFT, bold=False),
        obj("Coin", [rect((-150, -24), (40, 40), anchor=((1, 1), (1, 1)), pivot=(1, 1)),
                     image("#F2C230", "coin")]),
        obj("Balance", [rect((-24, -24), (120, 40), anchor=((1, 1), (1, 1)), pivot=(1, 1)),
                        text("0", 32, GOLD, "MiddleLeft")]),
        obj("VideoCoins", [rect((-24, -78), (226, 54), anchor=((1, 1), (1, 1)), pivot=(1, 1)),
                           image("#8C3BB4", "plain", hit=True),
                           {"type": "Button", "fields": {"onClick": video}}], [
            label("Label", "VIDEO +" + str(35), (-16, 0), (170, 54), size=24,
                  align="MiddleCenter"),
            obj("Coin", [rect((80, 0), (30, 30)), image("#F2C230", "coin")]),
        ]),
        obj("Rows", [rect((0, 0), (0, 0), anchor=((0, 0), (1, 1)))], rows),
        prefab_button("Back", "BACK", (470, -300), (260, 72), "#4D5560", []),
        modal("NotEnoughMoney", "NOT ENOUGH COINS",
              "This costs more than you have. Win levels, or watch a video for 35 coins.",
              [prefab_button("Video", "VIDEO +35", (-150, -110), (260, 72), "#8C3BB4",
                             [binding(shop, "Shop", "NotEnoughMoneyOff"),
                              binding(shop, "Shop", "MoneyPlus")]),
               prefab_button("Ok", "OK", (150, -110), (260, 72), "#4D5560",
                             [binding(shop, "Shop", "NotEnoughMoneyOff")])]),
        modal("TodayMoney", "NO MORE VIDEOS TODAY",
              "You have watched today's three videos. Come back tomorrow for more coins.",
              [prefab_button("Ok", "OK", (0, -110), (260, 72), "#4D5560",
                             [binding(shop, "Shop", "TodayMoneyOff")])]),
    ]
    return obj("Shop", components, children, active=False)


def sound(name, clip, pitch=1.0, active=False, enabled=True, switch=False):
    source = {"type": "AudioSource", "fields": {"clip": clip, "playOnAwake": True, "volume": 0.8,
                                                 "pitch": pitch}}
    if not enabled:
        source["enabled"] = False
    components = [source] + ([{"type": "SoundOnOff"}] if switch else [])
    return obj(name, components, active=active)


def screen():
    sounds = obj("Sounds", [], [
        sound("Click1", "ui_click"), sound("Click2", "ui_click", 1.12),
        sound("Click3", "ui_click", 0.9), sound("Equip", "equip"),
        # Shown from the start, its source off: the coin switch turns it on to play.
        sound("Coins", "coins", active=True, enabled=False, switch=True),
    ])
    return {"root": obj(SCREEN_PREFAB, [rect((0, 0), (0, 0), anchor=((0, 0), (1, 1)))],
                        [shop_panel(), sounds])}


# ---- the menu scene ----

def find(objects, name):
    for o in objects:
        if o.get("name", o.get("prefab")) == name:
            return o
    raise KeyError(name)


def menu_overrides():
    """Bindings that reach outside the prefab: the stats panel follows browsing and buying, the
    menu character follows buying, and BACK closes the shop through the level manager."""
    shop = PANEL
    stats = binding("GameManager", "EquipmentStats", "AllStatsUpd")
    character = binding("Equipment", "MenuEquipment", "Equip")
    out = [{"path": "Shop", "component": "Shop", "fields": {"Manager": "GameManager"}},
           {"path": "Shop/Back", "component": "Button",
            "fields": {"onClick": [binding("GameManager", "GameManager", "ShopOff")]}}]
    for slot in items.SLOTS:
        row_path = "Shop/Rows/" + slot
        for side in ("Left", "Right"):
            op = TAPS[slot] + "Tap" + side
            out.append({"path": row_path + "/Tap" + side, "component": "Button", "fields": {
                "onClick": [binding(shop, "Shop", op), binding(shop, "Shop", "ClickSound"),
                            stats]}})
        out.append({"path": row_path + "/Buy", "component": "Button", "fields": {
            "onClick": [binding(shop, "Shop", BUYS[slot]), stats, character]}})
    return out


def stats_component():
    rows = PANEL + "/Rows/"
    fields = {"Bows": [rows + "Bow/Centre/Bow" + t for t in items.TIERS],
              "BowDamageSource": {"prefab": "Zombie"},
              "BowSpeedSource": {"prefab": "PlayerRig"},
              "BowDamage": rows + "Bow/Damage/Value", "BowSpeed": rows + "Bow/Speed/Value",
              "BowDamageCompare": rows + "Bow/Damage/Compare",
              "BowSpeedCompare": rows + "Bow/Speed/Compare"}
    for slot, (value, compare, shop_list, equipment) in STAT_FIELDS.items():
        fields[shop_list] = [rows + slot + "/Centre/" + slot + t for t in items.TIERS]
        fields[equipment] = ["Equipment/" + slot + t for t in items.TIERS]
        fields[value] = rows + slot + "/Defence/Value"
        fields[compare] = rows + slot + "/Defence/Compare"
    return {"type": "EquipmentStats", "fields": fields}


def menu_character():
    fields = {}
    for slot in items.SLOTS:
        fields[slot] = ["Equipment/" + slot + t for t in items.TIERS]
    return {"prefab": "MenuCharacter", "name": "Equipment", "position": [19.2, 2, 9.2],
            "rotation": [0, 205, 0],
            "components": [{"type": "MenuEquipment", "fields": fields}]}


def patch_menu(menu):
    objects = menu["objects"]
    hub = find(objects, "GameManager")
    manager = next(c for c in hub["components"] if c["type"] == "GameManager")
    manager["fields"]["Shop"] = PANEL
    money = manager["fields"]["Money"]
    manager["fields"]["Money"] = [m for m in money if "/Shop" not in m] + [PANEL + "/Balance"]
    hub["components"] = [c for c in hub["components"] if c["type"] != "EquipmentStats"]
    hub["components"].append(stats_component())
    ui = find(hub["children"], "UI")
    instance = {"prefab": SCREEN_PREFAB, "overrides": menu_overrides()}
    for i, child in enumerate(ui["children"]):
        if child.get("name") in ("Shop", SCREEN_PREFAB) or child.get("prefab") == SCREEN_PREFAB:
            ui["children"][i] = instance
            break
    else:
        raise SystemExit("Menu.json: no Shop under GameManager/UI")
    for i, o in enumerate(objects):
        if o.get("name") == "Equipment":
            objects[i] = menu_character()


def main():
    with open(PREFAB, "w") as f:
        f.write(dump(screen()) + "\n")
    print("wrote", os.path.relpath(PREFAB, ROOT))
    jsonedit.rewrite(MENU, patch_menu)
    print("patched", os.path.relpath(MENU, ROOT))


if __name__ == "__main__":
    sys.exit(main())

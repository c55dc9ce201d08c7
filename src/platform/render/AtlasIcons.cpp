// The UI icons: drawn from character pictures, each character a colour ('.' clear).
#include <cstring>
#include <utility>

#include "platform/render/AtlasPainter.h"

namespace bb::atlas {
namespace {

using Picture = const char* [16];

// Sets all 256 pixels, so whatever the tile held before is replaced. A character missing from
// `colours` comes out clear, like '.'; with a key listed twice the last one wins, as the search
// does not stop. Every picture needs 16 rows of at least 16 characters, because rows[y][x] is read
// without a length check.
void Draw(Painter& p, const Picture& rows, std::initializer_list<std::pair<char, Rgba>> colours) {
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            char c = rows[y][x];
            Rgba out{0, 0, 0, 0};
            for (auto& [key, colour] : colours) {
                if (key == c)
                    out = colour;
            }
            p.Set(x, y, out);
        }
    }
}

const Picture kHeart = {
    "................", "..OOO.....OOO...", ".ORRRO...ORRRO..", "ORWWRRO.ORRRRRO.",
    "ORWRRRROORRRRRO.", "ORRRRRRRRRRRRRO.", "ORRRRRRRRRRRRRO.", ".ORRRRRRRRRRRO..",
    "..ORRRRRRRRRO...", "...ORRRRRRRO....", "....ORRRRRO.....", ".....ORRRO......",
    "......ORO.......", ".......O........", "................", "................",
};

// D serves twice: it draws the C-shaped mark in the middle and the shade at the lower right,
// opposite the W glint.
const Picture kCoin = {
    "................", ".....OOOOOO.....", "...OOYYYYYYOO...", "..OYWWYYYYYYYO..",
    "..OWYYYDDDYYYO..", ".OYYYYDYYYDYYYO.", ".OYYYYDYYYYYYYO.", ".OYYYYDYYYYYYYO.",
    ".OYYYYDYYYYYYYO.", ".OYYYYDYYYDYYYO.", "..OYYYYDDDYYYO..", "..OYYYYYYYYYDO..",
    "...OOYYYYYYDOO..", ".....OOOOOO.....", "................", "................",
};

// F is the feathers, S the shaft, M and W the metal tip. There is no outline, unlike the heart and
// coin.
const Picture kArrow = {
    "................", "..........MMMM..", "...........WMM..", "..........MMWM..",
    ".........SMM.M..", "........SS......", ".......SS.......", "......SS........",
    ".....SS.........", "....SS..........", "..FSS...........", ".FFS............",
    ".FF.F...........", "..F.............", "................", "................",
};

// Here W is the string and B the wood. B is not among the DrawItemIcon keys, so drawn that way the
// wood would come out clear; kBowIcon is the picture for that path.
const Picture kBow = {
    "................", "....WWWBB.......", ".......WBB......", "......W..BB.....",
    "......W...BB....", ".....W.....B....", ".....W.....BB...", "....W.......B...",
    "....W.......B...", "...W.......BB...", "...W.......B....", "..W.......BB....",
    "..W.....BBB.....", ".WWWBBBBB.......", "................", "................",
};

// Keeps to the five DrawItemIcon letters: D is the string, the others the bow itself.
const Picture kBowIcon = {
    "................", ".OOO............", ".OWLOO..........", "..OOLLOO........",
    "..D.OOLLO.......", "..D...OLLO......", "..D....OLMO.....", "..D.....OLMO....",
    "..D.....OLMO....", "..D....OLMO.....", "..D...OLLO......", "..D.OOLLO.......",
    "..OOLLOO........", ".OWLOO..........", ".OOO............", "................",
};

// K marks the eye sockets, the nose and the gaps between the teeth.
const Picture kSkull = {
    "................", "....OOOOOOOO....", "...OWWWWWWWWO...", "..OWWWWWWWWWWO..",
    "..OWWWWWWWWWWO..", "..OWKKWWWWKKWO..", "..OWKKWWWWKKWO..", "..OWWWWKKWWWWO..",
    "...OWWWKKWWWO...", "....OWWWWWWO....", "....OWKWKWKO....", "....OWWWWWWO....",
    ".....OOOOOO.....", "................", "................", "................",
};

// The inside of the shackle is '.', so the background shows through it; K is the keyhole.
const Picture kLock = {
    "................", ".....OOOOOO.....", "....OGGGGGGO....", "...OGO....OGO...",
    "...OGO....OGO...", "...OGO....OGO...", "..OOOOOOOOOOOO..", "..OYYYYYYYYYYO..",
    "..OYWWYYYYYYYO..", "..OYYYYKKYYYYO..", "..OYYYYKKYYYYO..", "..OYYYYYKYYYYO..",
    "..ODYYYYYYYYDO..", "..OOOOOOOOOOOO..", "................", "................",
};

// Light falls from the upper left: W lies on the top and left, M and D towards the lower right.
// The chest and pants pictures are shaded the same way. The face opening stays clear down to the
// lower edge.
const Picture kHelmetIcon = {
    "................", "................", "....OOOOOOOO....", "...OWWWWWWWLO...",
    "..OWWLLLLLLLMO..", "..OWLLLLLLLLMO..", "..OWLLLLLLLLMO..", "..OWLLOOOOLLMO..",
    "..OWLO....OLMO..", "..OWLO....OLMO..", "..OLMO....OMDO..", "..OOOO....OOOO..",
    "................", "................", "................", "................",
};

const Picture kChestIcon = {
    "................", ".OOOO......OOOO.", ".OWWLO....OLLMO.", ".OWLLLOOOOLLLMO.",
    ".OWLLLLLLLLLLMO.", ".OOWLLLLLLLLMOO.", "..OOWLLLLLLMOO..", "...OWLLLLLLMO...",
    "...OWLLLLLLMO...", "...OWLLLLLLMO...", "...OWLLLLLLMO...", "...OLLLLLLLMO...",
    "...OMMMMMMMDO...", "...OOOOOOOOOO...", "................", "................",
};

// The legs separate at row 7; from there columns 7 and 8 are clear.
const Picture kPantsIcon = {
    "................", "................", "...OOOOOOOOOO...", "...OWWWWWWWMO...",
    "...OWLLLLLLMO...", "...OWLLOOLLMO...", "...OWLLOOLLMO...", "...OWLO..OLMO...",
    "...OWLO..OLMO...", "...OWLO..OLMO...", "...OWLO..OLMO...", "...OWLO..OLMO...",
    "...OLMO..OMDO...", "...OOOO..OOOO...", "................", "................",
};

// Both boots keep their own outline, so columns 7 and 8 form a dark double line that separates
// them.
const Picture kBootsIcon = {
    "................", "................", "................", "....OOOOOOOO....",
    "....OWLOOWLO....", "....OWLOOWLO....", "....OWLOOWLO....", "....OWLOOWLO....",
    "....OWLOOWLO....", ".OOOOWLOOWLOOOO.", ".OWLLLLOOLLLLMO.", ".OWLLLLOOLLLLMO.",
    ".OMMMMDOOMMMMDO.", ".OOOOOOOOOOOOOO.", "................", "................",
};

const Picture kTick = {
    "................", "................", ".............OO.", "............OGGO",
    "...........OGGO.", "..........OGGO..", ".OO......OGGO...", "OGGO....OGGO....",
    ".OGGO..OGGO.....", "..OGGOOGGO......", "...OGGGGO.......", "....OGGO........",
    ".....OO.........", "................", "................", "................",
};

// Item icons are light greys that a UI image tints with the tier's colour.
void DrawItemIcon(AtlasImage& atlas, Tile tile, const Picture& rows) {
    // White keeps the full tint and the greys darken it: M is 156 of 255, about 61 per cent, if
    // the tint multiplies. The item pictures may use only these five letters and '.'.
    Painter p = TileOf(atlas, tile);
    Draw(p, rows,
         {{'O', Hex(0x202020)},
          {'W', Hex(0xffffff)},
          {'L', Hex(0xd4d4d4)},
          {'M', Hex(0x9c9c9c)},
          {'D', Hex(0x6c6c6c)}});
}

// Rows 2 to 7 mirror rows 13 to 8, so the two halves stay alike when the arrow is turned.
const Picture kStatArrow = {
    "................", "................", "........O.......", "........OO......",
    "........OWO.....", "........OWWO....", "OOOOOOOOOWWWO...", "OWWWWWWWWWWWWO..",
    "OWWWWWWWWWWWWO..", "OOOOOOOOOWWWO...", "........OWWO....", "........OWO.....",
    "........OO......", "........O.......", "................", "................",
};

}  // namespace

// Each picture comes with its own colour list, so one letter can stand for different colours: W is
// pink on the heart and pale yellow on the coin. Needs atlas.rgba at full size, as TileOf points
// into it.
void PaintIconTiles(AtlasImage& atlas) {
    const Rgba outline = Hex(0x2a1a10);
    {
        Painter p = TileOf(atlas, Tile::Heart);
        Draw(p, kHeart, {{'O', Hex(0x4a0c0c)}, {'R', Hex(0xd8262a)}, {'W', Hex(0xffa0a0)}});
    }
    {
        Painter p = TileOf(atlas, Tile::Coin);
        Draw(p, kCoin,
             {{'O', Hex(0x5e3c06)},
              {'Y', Hex(0xf2c232)},
              {'W', Hex(0xfff4b0)},
              {'D', Hex(0xb8860e)}});
    }
    {
        Painter p = TileOf(atlas, Tile::ArrowItem);
        Draw(p, kArrow,
             {{'M', Hex(0x9aa0a6)},
              {'W', Hex(0xe8ecef)},
              {'S', Hex(0x8a6a3e)},
              {'F', Hex(0xf0f0f0)}});
    }
    {
        Painter p = TileOf(atlas, Tile::BowItem);
        Draw(p, kBow, {{'B', Hex(0x7a4e22)}, {'W', Hex(0xe0e0d8)}});
    }
    {
        Painter p = TileOf(atlas, Tile::Skull);
        Draw(p, kSkull, {{'O', outline}, {'W', Hex(0xe6e6dc)}, {'K', Hex(0x202020)}});
    }
    {
        Painter p = TileOf(atlas, Tile::Lock);
        Draw(p, kLock,
             {{'O', outline},
              {'G', Hex(0xa0a4a8)},
              {'Y', Hex(0xe0b030)},
              {'W', Hex(0xfff0a0)},
              {'K', Hex(0x3a2a10)},
              {'D', Hex(0xa07818)}});
    }
    DrawItemIcon(atlas, Tile::HelmetIcon, kHelmetIcon);
    DrawItemIcon(atlas, Tile::ChestIcon, kChestIcon);
    DrawItemIcon(atlas, Tile::PantsIcon, kPantsIcon);
    DrawItemIcon(atlas, Tile::BootsIcon, kBootsIcon);
    DrawItemIcon(atlas, Tile::BowIcon, kBowIcon);
    {
        Painter p = TileOf(atlas, Tile::Tick);
        Draw(p, kTick, {{'O', Hex(0x0e3a12)}, {'G', Hex(0x5ad04a)}});
    }
    {
        // Points right; the UI turns it up or down. White so the image colour tints it.
        Painter p = TileOf(atlas, Tile::StatArrow);
        // Draw copies alpha unchanged, so the outline at 200 lets some background through while
        // the white body stays opaque.
        Draw(p, kStatArrow, {{'O', Hex(0x303030, 200)}, {'W', Hex(0xffffff)}});
    }
}

}  // namespace bb::atlas

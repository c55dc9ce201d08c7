// Block maps: the text format and its errors, meshing (hidden faces, occlusion, shadow) and the
// shapes physics and navigation build from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "BuildPaths.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/BlockMap.h"
#include "platform/render/ChunkMesher.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

// Checks block maps from text to geometry: parsing and its errors, loading through the component,
// the visible chunk mesh, and the shapes built from solid blocks. Most mesh and shape tests fill a
// small grid with this helper, build from it and compare areas, quad counts or winding with values
// worked out by hand. The visible mesh is compared with a tolerance because its faces overlap
// slightly, while the solid shapes are held to exact sizes. The component tests change the global
// asset root and must put it back.
BlockGrid Solid(int w, int h, int d, BlockKind kind = BlockKind::Stone, glm::ivec3 at = {0, 0, 0},
                glm::ivec3 size = {0, 0, 0}) {
    BlockGrid g(w, h, d);
    // A zero size stands for the whole grid. A box that starts anywhere but the origin needs its
    // own size, or the loops would run past the edge.
    if (size == glm::ivec3(0))
        size = {w, h, d};
    for (int y = at.y; y < at.y + size.y; ++y)
        for (int z = at.z; z < at.z + size.z; ++z)
            for (int x = at.x; x < at.x + size.x; ++x)
                g.Set(x, y, z, kind);
    return g;
}

// Sums over all chunks of a grid. Area shows whether the right faces are visible, and quads shows
// how far they were merged, which area cannot tell.
struct Shown {
    size_t quads = 0;
    float area = 0;  // in block faces
};

// The quads of every chunk of `g`, and the area they cover.
Shown ShownOf(const BlockGrid& g, bool transparent = false) {
    Shown shown;
    // Testing the start of each chunk against the grid size also covers a last chunk that is only
    // partly filled.
    for (int cy = 0; cy * ChunkSize < g.Height(); ++cy)
        for (int cz = 0; cz * ChunkSize < g.Depth(); ++cz)
            for (int cx = 0; cx * ChunkSize < g.Width(); ++cx) {
                ChunkMesh m;
                BuildChunkMesh(g, cx, cy, cz, MeshOptions{}, m);
                const std::vector<ChunkVertex>& v = transparent ? m.transparent : m.opaque;
                shown.quads += v.size() / 4;
                // Every four vertices form one quad.
                for (size_t q = 0; q < v.size(); q += 4) {
                    auto at = [&](size_t k) { return Vec3(v[q + k].x, v[q + k].y, v[q + k].z); };
                    // The cross product of the two edges at corner 0 has the area of the whole
                    // rectangle as its length, so it is not halved.
                    shown.area += glm::length(glm::cross(at(1) - at(0), at(3) - at(0)));
                }
            }
    return shown;
}

// Faces may overlap their neighbours by a hair, so areas are compared to a hundredth.
float AreaOf(const BlockGrid& g, bool transparent = false) {
    return ShownOf(g, transparent).area;
}

TEST(BlockMapFormat, ReadsRowsFarToNearLayersRangesFillsAndComments) {
    // The first row of a layer is the farthest, so with depth 2 it is z 1 and the next is z 0. One
    // pair of rows serves both layers of the range 1-2, and '.' means air without a palette line.
    BlockGrid g = ParseBlockMap(R"(# a comment line
size 3 4 2   # width height depth
palette S stone
palette ~ water
layer 0 fill S
layer 1-2
S..    # far row: z = 1
..~    # near row: z = 0
layer 3 fill .
)",
                                "maps/ok.map");
    EXPECT_EQ(g.Width(), 3);
    EXPECT_EQ(g.Height(), 4);
    EXPECT_EQ(g.Depth(), 2);
    EXPECT_EQ(g.At(2, 0, 0), BlockKind::Stone);
    for (int y : {1, 2}) {
        EXPECT_EQ(g.At(0, y, 1), BlockKind::Stone);
        EXPECT_EQ(g.At(2, y, 0), BlockKind::Water);
        EXPECT_EQ(g.At(0, y, 0), BlockKind::Air);
    }
    EXPECT_EQ(g.At(0, 3, 1), BlockKind::Air);
    EXPECT_EQ(g.At(-1, 0, 0), BlockKind::Air) << "outside reads as air";
}

TEST(BlockMapFormat, TheDocumentedExampleIsAValidMap) {
    std::ifstream in(std::string(BLOCKBOW_TEST_FIXTURES) + "/../../docs/block-maps.md");
    std::stringstream doc;
    doc << in.rdbuf();
    std::string text = doc.str();
    // Finds the first fence with nothing after its backticks, so the example must be the first
    // such block in the document. If the file cannot be read, the text is empty and the assertion
    // below stops the test.
    size_t start = text.find("```\n");
    ASSERT_NE(start, std::string::npos);
    // Skips the three backticks and the line break.
    start += 4;
    std::string example = text.substr(start, text.find("```", start) - start);
    BlockGrid g = ParseBlockMap(example, "docs/block-maps.md");
    EXPECT_EQ(g.At(3, 3, 3), BlockKind::Brick);
    EXPECT_EQ(g.At(4, 2, 3), BlockKind::Brick);
    EXPECT_EQ(g.At(2, 1, 2), BlockKind::Water);
    EXPECT_EQ(g.At(0, 0, 0), BlockKind::Dirt);
}

// These characters must work between words, around a row and alone on a line. Lines made only of
// them count as blank, even between a layer heading and its first row.
TEST(BlockMapFormat, FormFeedsAndVerticalTabsAreWhiteSpaceLikeSpaces) {
    // A line of such characters alone once crashed the reader.
    BlockGrid g = ParseBlockMap("size 2 1 1\n\f \v\npalette\fS stone \v\nlayer\v0\n\f\n\fS.\v\n",
                                "maps/ws.map");
    EXPECT_EQ(g.At(0, 0, 0), BlockKind::Stone);
    EXPECT_EQ(g.At(1, 0, 0), BlockKind::Air);
}

TEST(BlockMapFormat, MalformedMapsNameTheFileAndLine) {
    struct Case {
        const char* what;
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"unknown palette character", "size 2 1 2\npalette S stone\nlayer 0\nSS\nSQ\n", 5,
         "unknown block character 'Q' at column 2 (not in the palette)"},
        {"ragged row", "size 3 1 2\npalette S stone\nlayer 0\nSSS\nSS\n", 5,
         "row 2 of layer 0 has 2 blocks, expected 3 (the width)"},
        {"too few layers", "size 1 3 1\npalette S stone\nlayer 0\nS\nlayer 1\nS\n", 6,
         "the map has 2 layers, expected 3 (the height)"},
        {"too many layers", "size 1 1 1\npalette S stone\nlayer 0\nS\nlayer 1\nS\n", 5,
         "layer 1 is above the top (the height is 1)"},
        {"layers out of order", "size 1 3 1\npalette S stone\nlayer 0\nS\nlayer 2\nS\n", 5,
         "expected layer 1, found layer 2"},
        {"short layer", "size 2 2 3\npalette S stone\nlayer 0\nSS\nSS\nlayer 1 fill S\n", 3,
         "layer 0 has 2 rows, expected 3 (the depth)"},
        {"extra row", "size 1 1 1\npalette S stone\nlayer 0\nS\nS\n", 5,
         "layer 0 has more than 1 rows (the depth)"},
        {"unknown kind", "size 1 1 1\npalette S granite\n", 2, "unknown block kind 'granite'"},
        {"palette twice", "size 1 1 1\npalette S stone\npalette S sand\n", 3,
         "palette character 'S' is given twice"},
        {"no size", "# nothing\npalette S stone\n", 2, "no 'size WIDTH HEIGHT DEPTH' line"},
        {"bad size", "size 4 x 4\n", 1, "size: 'x' is not a whole number from 1 to 1024"},
        {"row outside a layer", "size 1 1 1\npalette S stone\nS\n", 3, "a row outside a layer"},
        {"unknown line", "size 1 1 1\nwater everywhere\n", 2, "unknown line 'water ...'"},
    };
    for (const Case& c : cases) {
        try {
            ParseBlockMap(c.text, "maps/bad.map");
            // Without this, a malformed map that was accepted would pass unnoticed.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const LoadError& e) {
            std::string expected = "maps/bad.map:" + std::to_string(c.line) + ": ";
            std::string got = e.what();
            EXPECT_EQ(got.substr(0, expected.size()), expected) << c.what << ": " << got;
            EXPECT_NE(got.find(c.message), std::string::npos) << c.what << ": " << got;
        }
    }
}

TEST(BlockMapComponent, BrokenMapFileStopsTheRunNamingFileAndLine) {
    // The root is shared by the whole process, so the end of the test sets it back for the tests
    // that follow.
    Assets::SetRoot(RenderFixtures());
    {
        LogCapture log;
        Engine engine;
        GameObject* go = engine.CreateObject("Level");
        auto map = std::make_unique<BlockMap>();
        // The name is set before the component is added, because the error is expected as soon as
        // AddComponent returns, without a frame.
        map->map = "broken.map";
        go->AddComponent(std::move(map));
        std::string path = Assets::Path("maps/broken.map").string();
        EXPECT_EQ(engine.FatalError().rfind(path + ":4: ", 0), 0u) << engine.FatalError();
        EXPECT_TRUE(engine.QuitRequested());
        EXPECT_TRUE(log.ContainsPart("broken.map:4:"));
    }
    {
        // A well-formed name whose file is missing becomes a fatal error of the engine. The
        // malformed names further down differ: the loader throws for them while it is still
        // reading the scene text.
        Engine engine;
        auto roots = engine.Loader().BuildFromText(
            R"({"objects": [{"name": "Level", "components": [{"type": "BlockMap", "fields": {"map": "missing.map"}}]}]})",
            "scene");
        engine.AddToScene(roots);
        EXPECT_NE(engine.FatalError().find("missing.map: cannot read the map file"),
                  std::string::npos)
            << engine.FatalError();
    }
    // A map name is a file in the maps folder, never a path out of it.
    for (const char* name : {"../scenes/Menu.json", "/etc/passwd", "sub/../../x.map", ".hidden"}) {
        SCOPED_TRACE(name);
        Engine engine;
        const std::string text = std::string(R"({"objects": [{"name": "Level", "components": [)") +
                                 R"({"type": "BlockMap", "fields": {"map": ")" + name +
                                 R"("}}]}]})";
        try {
            // The error has to name the scene, object, component and field, so that the bad value
            // can be found in the scene text.
            engine.Loader().BuildFromText(text, "scene.json");
            ADD_FAILURE() << "no error";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("scene.json: object 'Level': component 'BlockMap"
                                                 "': field 'map': bad map name"),
                      std::string::npos)
                << e.what();
        }
    }
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
}

TEST(ChunkMeshing, SolidCubeShowsOnlyItsOuterFacesAcrossChunkSeams) {
    // 4×4×4 = 64 blocks, 384 faces in all; only the 96 on the outside can be seen.
    EXPECT_NEAR(AreaOf(Solid(4, 4, 4)), 96, 0.96);
    // The cube covers blocks 14 to 17 on each axis, so a chunk border at 16 cuts through it.
    // Meshing must look across that border, or the cut faces would add to the 96 of the outside.
    BlockGrid seam = Solid(32, 32, 32, BlockKind::Stone, {14, 14, 14}, {4, 4, 4});
    EXPECT_NEAR(AreaOf(seam), 96, 0.96) << "faces between chunks must be culled too";
}

TEST(ChunkMeshing, SeeThroughBlocksHideOnlyWhatShould) {
    // Glass beside stone: the stone face behind the glass shows, the glass face on stone does not.
    BlockGrid g(2, 1, 1);
    // Stone goes to the opaque list and glass to the transparent one, so each is measured by
    // itself: stone keeps all 6 faces, and glass loses the one that touches stone.
    g.Set(0, 0, 0, BlockKind::Stone);
    g.Set(1, 0, 0, BlockKind::Glass);
    EXPECT_NEAR(AreaOf(g), 6, 0.06);
    EXPECT_NEAR(AreaOf(g, true), 5, 0.05);
    // Water shows no faces between its own blocks; each of its faces is its own quad, as
    // blended faces that overlapped would show the overlap.
    const Shown water = ShownOf(Solid(3, 1, 3, BlockKind::Water), true);
    // Nine blocks give 9 top and 9 bottom faces, and 12 side faces of height 0.875, because the
    // water surface lies below the top of its block: 28.5 in all.
    EXPECT_NEAR(water.area, 9 + 9 + 0.875f * 12, 0.05);
    // One quad per visible face, 30 in all, so nothing was merged.
    EXPECT_EQ(water.quads, 9u + 9u + 12u);
    // Leaves keep their inner faces, so a tree seen through its holes is not hollow.
    EXPECT_NEAR(AreaOf(Solid(2, 1, 1, BlockKind::Leaves)), 12, 0.12);
}

TEST(ChunkMeshing, FacesOfOneLookMergeWithTheirTextureOncePerBlock) {
    // A floor of 16 x 16 blocks, one occlusion and light all over its top.
    BlockGrid g = Solid(16, 3, 16, BlockKind::Stone, {0, 0, 0}, {16, 1, 16});
    const Shown floor = ShownOf(g);
    // Top and bottom have 256 faces each and the four sides 16 each, 576 together. The tolerance
    // is about a hundredth of that.
    EXPECT_NEAR(floor.area, 2 * 256 + 4 * 16, 5.8);
    // Unmerged, the floor would take 576 quads.
    EXPECT_LT(floor.quads, 40u) << "faces that look the same are not merged";
    ChunkMesh m;
    BuildChunkMesh(g, 0, 0, 0, MeshOptions{}, m);
    for (size_t q = 0; q < m.opaque.size(); q += 4) {
        Vec3 lo(1e9f), hi(-1e9f);
        Vec2 uvLo(1e9f), uvHi(-1e9f);
        for (size_t k = 0; k < 4; ++k) {
            const ChunkVertex& v = m.opaque[q + k];
            lo = glm::min(lo, Vec3(v.x, v.y, v.z));
            hi = glm::max(hi, Vec3(v.x, v.y, v.z));
            uvLo = glm::min(uvLo, Vec2(v.u, v.v));
            uvHi = glm::max(uvHi, Vec2(v.u, v.v));
        }
        // The texture spans as many tiles as the face spans blocks, each way.
        Vec3 extent = hi - lo;
        // Sorts the three components in place as an array. The smallest is then the flat direction
        // of the quad, and y and z hold its two sides in rising order.
        std::sort(&extent.x, &extent.x + 3);
        Vec2 tiles = uvHi - uvLo;
        // The texture may be turned on a face, so its spans are put in rising order too before
        // they are compared with the sides.
        if (tiles.x > tiles.y)
            std::swap(tiles.x, tiles.y);
        EXPECT_NEAR(tiles.x, extent.y, 1e-3f) << "quad " << q / 4;
        EXPECT_NEAR(tiles.y, extent.z, 1e-3f) << "quad " << q / 4;
    }
    // A block on the floor darkens the floor's corners around it: those faces are not merged
    // over, so the shading keeps its place.
    g.Set(8, 1, 8, BlockKind::Stone);
    BuildChunkMesh(g, 0, 0, 0, MeshOptions{}, m);
    int darkCorners = 0;
    // An occlusion of 3 is fully open, so anything lower is darkened. The height test leaves out
    // the top of the new block, which is at y 2.
    for (const ChunkVertex& v : m.opaque)
        darkCorners += v.face == uint8_t(Face::PosY) && v.ao < 3 && std::abs(v.y - 1) < 0.01f;
    // Corners are counted once per face and not once per place, which gives 8 + 4 = 12. Had these
    // faces been merged, fewer vertices would be found.
    EXPECT_EQ(darkCorners, 4 * 2 + 4) << "two corners of each face beside the block, one of each "
                                         "face at its corners";
}

TEST(ChunkMeshing, InnerCornerVertexIsDarkenedOpenOneIsNot) {
    // A floor with two walls meeting over its corner block.
    BlockGrid g = Solid(3, 2, 3, BlockKind::Stone, {0, 0, 0}, {3, 1, 3});
    // The walls stand along x 0 and z 0 and share the block at the corner, which is simply set
    // twice.
    for (int i = 0; i < 3; ++i) {
        g.Set(0, 1, i, BlockKind::Stone);
        g.Set(i, 1, 0, BlockKind::Stone);
    }
    ChunkMesh m;
    BuildChunkMesh(g, 0, 0, 0, MeshOptions{}, m);
    // The darkest occlusion each floor corner gets from the faces that share it.
    std::map<std::tuple<float, float, float>, int> topAo;
    for (const ChunkVertex& v : m.opaque) {
        // Keeps the upward faces of the floor. The tops of the walls face up as well, but at y 2.
        if (v.face != uint8_t(Face::PosY) || v.y != 1.0f)
            continue;
        // Faces overlap their neighbours by a hair: corners are named by the block corner.
        auto key = std::make_tuple(std::round(v.x), v.y, std::round(v.z));
        // Several faces meet at one corner and may disagree, so the first value is stored and
        // later ones can only lower it.
        auto [it, fresh] = topAo.emplace(key, int(v.ao));
        if (!fresh)
            it->second = std::min(it->second, int(v.ao));
    }
    // For the floor face at block (1, 1), the blocks on both sides of this corner are wall, which
    // gives the darkest value.
    EXPECT_EQ(topAo.at({1.0f, 1.0f, 1.0f}), 0) << "tucked into the corner of two walls";
    EXPECT_EQ(topAo.at({3.0f, 1.0f, 3.0f}), 3) << "open to the sky";
    // Here one side block and the diagonal block are wall and the other side is open, so the value
    // is 3 - 2 = 1.
    EXPECT_EQ(topAo.at({2.0f, 1.0f, 1.0f}), 1) << "beside one wall";
}

TEST(ChunkMeshing, FacesUnderCoverAreNotSunlit) {
    BlockGrid g = Solid(5, 4, 5, BlockKind::Stone, {0, 0, 0}, {5, 1, 5});
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x)
            g.Set(x, 3, z, BlockKind::Planks);  // a roof over the floor
    g.Set(2, 3, 2, BlockKind::Air);             // with one hole straight above the middle
    MeshOptions up;
    // With the sun straight overhead, a floor block is lit only if its own column is open, so the
    // hole lights exactly the block below it.
    up.toSun = Vec3(0, 1, 0);
    ChunkMesh m;
    BuildChunkMesh(g, 0, 0, 0, up, m);
    // Looks for the floor quad that covers a block. Merged quads can span several blocks, so it
    // tests whether the block's centre lies within the bounds of the quad, and then reads the flag
    // from the first vertex.
    auto floorLit = [&](int x, int z) {
        for (size_t q = 0; q < m.opaque.size(); q += 4) {
            Vec2 lo(1e9f), hi(-1e9f);
            for (size_t k = 0; k < 4; ++k) {
                lo = glm::min(lo, Vec2(m.opaque[q + k].x, m.opaque[q + k].z));
                hi = glm::max(hi, Vec2(m.opaque[q + k].x, m.opaque[q + k].z));
            }
            const Vec2 centre(float(x) + 0.5f, float(z) + 0.5f);
            if (m.opaque[q].face == uint8_t(Face::PosY) && m.opaque[q].y == 1 &&
                glm::all(glm::lessThan(lo, centre)) && glm::all(glm::lessThan(centre, hi)))
                return (m.opaque[q].flags & VertexSunlit) != 0;
        }
        // A missing face would otherwise return false and let the check for a shaded block pass.
        ADD_FAILURE() << "no floor face at " << x << ", " << z;
        return false;
    };
    EXPECT_TRUE(floorLit(2, 2));
    EXPECT_FALSE(floorLit(1, 1));
}

TEST(BlockShapes, SolidFacesMergeAndWindOutward) {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    AppendSolidFaceTriangles(Solid(4, 4, 4), Mat4(1), v, idx);
    // One rectangle is two triangles, or six indices, and the cube has six sides.
    ASSERT_EQ(idx.size(), 6u * 6u) << "each side of the cube is one rectangle";
    float area = 0;
    int up = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
        Vec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        area += glm::length(n) * 0.5f;
        // The cube runs from 0 to 4 on each axis, so its middle is at 2, and the vector from there
        // to a triangle must agree with the triangle's normal.
        Vec3 centre = (a + b + c) / 3.0f - Vec3(2);
        EXPECT_GT(glm::dot(n, centre), 0) << "triangle " << t / 3 << " faces inward";
        up += n.y > 0 ? 1 : 0;
    }
    // The area is exactly 6 * 16. Unlike the visible mesh, these faces do not overlap at their
    // edges.
    EXPECT_FLOAT_EQ(area, 96.0f);
    // The top is the only side that faces up, and it has two triangles.
    EXPECT_EQ(up, 2);

    // The function appends, so the lists must be emptied before an empty result can mean anything.
    v.clear();
    idx.clear();
    AppendSolidFaceTriangles(Solid(3, 1, 3, BlockKind::Water), Mat4(1), v, idx);
    EXPECT_TRUE(idx.empty()) << "water is not solid";
}

TEST(BlockShapes, MergedBoxesCoverEverySolidBlockOnce) {
    BlockGrid g(9, 5, 7);
    // The fixed seed makes the same irregular grid on each run, so a failure can be repeated. The
    // unsigned arithmetic below wraps round by definition.
    uint32_t seed = 12345;
    for (int y = 0; y < 5; ++y)
        for (int z = 0; z < 7; ++z)
            for (int x = 0; x < 9; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // Uses the top eight bits, 0 to 255, which divide evenly by 4: about a quarter of
                // the blocks become air, a quarter water and half dirt.
                int r = int(seed >> 24) % 4;
                g.Set(x, y, z,
                      r == 0   ? BlockKind::Air
                      : r == 1 ? BlockKind::Water
                               : BlockKind::Dirt);
            }
    std::map<std::tuple<int, int, int>, int> covered;
    auto boxes = MergeSolidBoxes(g);
    // The upper corner of a box is exclusive, so a box from 0 to 2 covers blocks 0 and 1.
    for (const BlockBox& b : boxes)
        for (int y = b.min.y; y < b.max.y; ++y)
            for (int z = b.min.z; z < b.max.z; ++z)
                for (int x = b.min.x; x < b.max.x; ++x)
                    ++covered[{x, y, z}];
    for (int y = 0; y < 5; ++y)
        for (int z = 0; z < 7; ++z)
            for (int x = 0; x < 9; ++x) {
                int want = g.IsSolid(x, y, z) ? 1 : 0;
                int got = covered.count({x, y, z}) ? covered[{x, y, z}] : 0;
                // A count of 0 at a solid block is a gap, and 2 is an overlap. Air and water must
                // stay at 0, so a box may not bridge them to grow larger.
                EXPECT_EQ(got, want) << x << "," << y << "," << z;
            }
    EXPECT_EQ(MergeSolidBoxes(Solid(4, 4, 4)).size(), 1u);
}

TEST(BlockMapComponent, StaticTrianglesFollowTheObjectsTransform) {
    Engine engine;
    GameObject* go = engine.CreateObject("Level");
    go->GetTransform().SetPosition(Vec3(10, 0, -5));
    auto* map = go->AddComponent<BlockMap>();
    map->LoadText("size 2 1 1\npalette S stone\nlayer 0\nSS\n", "inline");
    EXPECT_TRUE(map->IsSolid(1, 0, 0));
    EXPECT_FALSE(map->IsSolid(2, 0, 0));
    // Relative to the object at (10, 0, -5) this point is (1.5, 0.5, 0.5), inside block (1, 0, 0).
    // The next check uses those local numbers as a world position, where there is no block.
    EXPECT_TRUE(map->IsSolidAt(Vec3(11.5f, 0.5f, -4.5f)));
    EXPECT_FALSE(map->IsSolidAt(Vec3(1.5f, 0.5f, 0.5f)));
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    static_cast<const StaticGeometrySource*>(map)->AppendStaticTriangles(v, idx);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : v) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The bounds are the 2 x 1 x 1 grid moved by the object's position, compared exactly.
    EXPECT_EQ(lo, Vec3(10, 0, -5));
    EXPECT_EQ(hi, Vec3(12, 1, -4));

    // Read before the change, because only a difference matters: whatever draws the chunk can
    // compare revisions to see that its mesh is out of date.
    uint32_t before = map->ChunkRevision(0, 0, 0);
    map->SetBlock(0, 0, 0, BlockKind::Air);
    EXPECT_NE(map->ChunkRevision(0, 0, 0), before) << "a changed block must be re-meshed";
    EXPECT_FALSE(map->IsSolid(0, 0, 0));
}

}  // namespace
}  // namespace bb::test

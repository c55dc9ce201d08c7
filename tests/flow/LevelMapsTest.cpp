// The shipped block maps look built: no clump of leaves hangs in the air.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "BuildPaths.h"
#include "platform/render/BlockGrid.h"

namespace bb::test {
namespace {

/// A block of the first clump of leaves (blocks that touch, corners too) that touches no other
/// solid block, as "x y z"; empty when every clump is held by a trunk, a wall or the ground.
std::string FloatingLeaves(const BlockGrid& g) {
    std::vector<glm::ivec3> sides;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy || dz)
                    sides.push_back({dx, dy, dz});
    std::vector<bool> seen(size_t(g.Width()) * g.Height() * g.Depth());
    auto index = [&](glm::ivec3 p) { return (size_t(p.y) * g.Depth() + p.z) * g.Width() + p.x; };
    for (int y = 0; y < g.Height(); ++y)
        for (int z = 0; z < g.Depth(); ++z)
            for (int x = 0; x < g.Width(); ++x) {
                const glm::ivec3 start{x, y, z};
                if (g.At(x, y, z) != BlockKind::Leaves || seen[index(start)])
                    continue;
                bool held = false;
                std::vector<glm::ivec3> open{start};
                seen[index(start)] = true;
                while (!open.empty()) {
                    const glm::ivec3 p = open.back();
                    open.pop_back();
                    for (glm::ivec3 d : sides) {
                        const glm::ivec3 q = p + d;
                        const BlockKind kind = g.At(q.x, q.y, q.z);
                        if (kind == BlockKind::Leaves && !seen[index(q)]) {
                            seen[index(q)] = true;
                            open.push_back(q);
                        } else if (kind != BlockKind::Leaves && g.IsSolid(q.x, q.y, q.z)) {
                            held = true;
                        }
                    }
                }
                if (!held)
                    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
            }
    return "";
}

TEST(ShippedMaps, NoClumpOfLeavesFloats) {
    const std::filesystem::path maps = std::filesystem::path(BLOCKBOW_SOURCE_ASSETS) / "maps";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(maps)) {
        if (entry.path().extension() != ".map")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(FloatingLeaves(ParseBlockMap(text.str(), name)), "")
            << name << ": leaves with nothing under or beside them (a tree past the map's edge?)";
        ++read;
    }
    EXPECT_GT(read, 30);
}

}  // namespace
}  // namespace bb::test

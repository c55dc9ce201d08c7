// Navigation costs against plain Recast/Detour: the mesh build of a 64 x 64 block level, and one
// crowd step of 100 walking agents. Compare each *Ours figure with its *Detour twin.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/StaticGeometry.h"

namespace bb {
namespace {

// Times two jobs, building a navigation mesh and stepping a crowd, once through NavMesh and
// NavigationSystem and once through direct Recast and Detour calls. Both sides take their
// triangles from TheLevel, and BuildDirect supplies the mesh for both direct benchmarks. Spots
// draws starts and goals from fixed seeds, so the two crowds are sent on the same walks. A change
// to settings, seeds or iteration counts on one side has to be made on the other, or the figures
// stop being comparable.
constexpr int kLevel = 64;
constexpr int kAgents = 100;
constexpr float kStep = 1.0f / 60;
// With the 1200 iterations registered for both crowds, new goals are set at steps 0, 120 and so on
// up to 1080.
constexpr int kRetargetEvery = 120;  // steps between new destinations, so agents keep walking
// Both crowds run the same 10 rounds of destinations: equal work per step on average.

// The least of the repetitions: on a shared machine it is the figure to compare.
double Least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

struct Level {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};

// Top faces wind +Y by cross product, as plain Recast wants them.
void AddBox(Level& l, Vec3 lo, Vec3 hi, bool sides = true) {
    // Indices are offset by the vertices already present, so boxes can be added to a level that is
    // not empty.
    const auto b = static_cast<uint32_t>(l.vertices.size());
    // The bits of i choose the corner: bit 0 takes the high x, bit 1 the high y, bit 2 the high z.
    // Corner 6 is therefore low x, high y, high z.
    for (int i = 0; i < 8; ++i) {
        l.vertices.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    }
    // For 2, 6, 7 on a unit box the edges are (0, 0, 1) and (1, 0, 1), whose cross product is (0,
    // 1, 0). Reversed winding would point down and fail Recast's slope test.
    const uint32_t top[2][3] = {{2, 6, 7}, {2, 7, 3}};
    const uint32_t side[8][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6},
                                 {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (auto& f : top) {
        for (uint32_t v : f)
            l.indices.push_back(b + v);
    }
    // All eight corners are stored even when only the top is indexed, so the lower ones still
    // count in the bounds that rcCalcBounds takes.
    if (!sides)
        return;
    for (auto& f : side) {
        for (uint32_t v : f)
            l.indices.push_back(b + v);
    }
}

// A linear congruential generator that relies on unsigned wraparound and advances the caller's
// seed in place. The low 8 bits are dropped because they repeat with short periods.
uint32_t Next(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

// Ground blocks (one top face each), scattered 1 x 1 x 2 pillars and a few walls.
const Level& TheLevel() {
    // Built on the first call and kept until the program ends, so returned references stay valid.
    // The build benchmarks fetch it before their loops, which keeps this work out of the timing.
    static const Level level = [] {
        Level l;
        for (int x = 0; x < kLevel; ++x) {
            for (int z = 0; z < kLevel; ++z) {
                AddBox(l, Vec3(x, -1, z), Vec3(x + 1, 0, z + 1), false);
            }
        }
        uint32_t seed = 7;
        for (int i = 0; i < 200; ++i) {
            float x = static_cast<float>(Next(seed) % kLevel),
                  z = static_cast<float>(Next(seed) % kLevel);
            AddBox(l, Vec3(x, 0, z), Vec3(x + 1, 2, z + 1));
        }
        for (int i = 0; i < 6; ++i) {
            // Starts lie between 8 and 51, so a wall 12 long ends at 63 at the latest and stays
            // inside the 64-unit level.
            float x = static_cast<float>(8 + Next(seed) % 44),
                  z = static_cast<float>(8 + Next(seed) % 44);
            if (i % 2) {
                AddBox(l, Vec3(x, 0, z), Vec3(x + 12, 3, z + 1));
            } else {
                AddBox(l, Vec3(x, 0, z), Vec3(x + 1, 3, z + 12));
            }
        }
        return l;
    }();
    return level;
}

// --- the build -----------------------------------------------------------------------------------

void BM_NavBuildOurs(benchmark::State& state) {
    const Level& l = TheLevel();
    for (auto _ : state) {
        // The mesh lives inside the iteration, so its destruction is timed too, as the direct twin
        // times its frees.
        NavMesh mesh;
        if (!mesh.Build(l.vertices, l.indices, NavBuildSettings{}))
            state.SkipWithError("build");
        benchmark::DoNotOptimize(mesh.PolygonCount());
    }
}
BENCHMARK(BM_NavBuildOurs)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

// The same pipeline and settings, straight from the Recast and Detour samples' order of steps.
dtNavMesh* BuildDirect(const Level& l) {
    // Default settings, the same as the other build passes, so a changed default reaches both
    // sides. The literals further down are set only here.
    const NavBuildSettings s;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so whole cells never grant an agent more
    // than its real size allows. With a cell height of 0.3, a height of 2 would become 7 cells and
    // a climb of 0.5 would become 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Converts an area in world units to a count of cells, whereas the merge area below is already
    // in cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    // Recast reads a flat float array, so Vec3 must be three packed floats and the level must not
    // be empty.
    const float* verts = &l.vertices[0].x;
    const int nv = static_cast<int>(l.vertices.size());
    const int nt = static_cast<int>(l.indices.size() / 3);
    const int* tris = reinterpret_cast<const int*>(l.indices.data());
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Has to start at zero, the null area: the marking call writes only the triangles that are
    // flat enough.
    std::vector<unsigned char> areas(nt, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
    rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *hf, cfg.walkableClimb);
    // The filters change which spans are walkable, so they run before compaction, which keeps only
    // walkable spans.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    // Shrinks the walkable area by the agent's radius, so a path for the agent's centre keeps its
    // body off the walls. The distance field must come next, since the regions are grown from it.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                          *dmesh);
    // The compact heightfield is kept until here because the detail mesh samples its heights.
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    // A default dtQueryFilter rejects polygons whose flags are 0, so without this no query would
    // find any ground.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = 1;
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&p, &data, &size);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    dtNavMesh* nav = dtAllocNavMesh();
    // The data block holds copies, which is why both meshes could be freed already. The flag hands
    // the block to the mesh, and dtFreeNavMesh releases both; the caller owns the returned mesh.
    nav->init(data, size, DT_TILE_FREE_DATA);
    return nav;
}

void BM_NavBuildDetour(benchmark::State& state) {
    const Level& l = TheLevel();
    for (auto _ : state) {
        dtNavMesh* nav = BuildDirect(l);
        dtNavMeshQuery* q = dtAllocNavMeshQuery();
        q->init(nav, 2048);
        benchmark::DoNotOptimize(nav);
        dtFreeNavMeshQuery(q);
        dtFreeNavMesh(nav);
    }
}
BENCHMARK(BM_NavBuildDetour)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

// --- one crowd step ------------------------------------------------------------------------------

class LevelGeometry : public Component, public StaticGeometrySource {
  public:
    void AppendStaticTriangles(std::vector<Vec3>& v, std::vector<uint32_t>& i) const override {
        const Level& l = TheLevel();
        // The buffers may already hold triangles from other sources, so the indices are shifted
        // past them.
        const auto base = static_cast<uint32_t>(v.size());
        v.insert(v.end(), l.vertices.begin(), l.vertices.end());
        for (uint32_t x : l.indices)
            i.push_back(base + x);
    }
};

// Start points and destinations on the mesh, the same for both crowds.
std::vector<Vec3> Spots(const NavMesh& mesh, uint32_t seed, int count) {
    std::vector<Vec3> out;
    // Candidates run from 2 to 61.99 on both axes, and those with no mesh within 0.3 are dropped.
    // Rejected draws use up random numbers as well, so equal lists need equal meshes as well as
    // equal seeds.
    while (static_cast<int>(out.size()) < count) {
        Vec3 p(static_cast<float>(Next(seed) % 6000) / 100.0f + 2, 0,
               static_cast<float>(Next(seed) % 6000) / 100.0f + 2);
        Vec3 on;
        if (mesh.SamplePosition(p, 0.3f, on))
            out.push_back(on);
    }
    return out;
}

void BM_CrowdStepOurs(benchmark::State& state) {
    Engine engine;
    // The geometry has to be in the scene before the build below collects it.
    engine.CreateObject("Level")->AddComponent<LevelGeometry>();
    NavigationSystem& nav = NavigationSystem::Of(engine);
    if (!nav.Build(NavBuildSettings{}))
        state.SkipWithError("build");
    const std::vector<Vec3> starts = Spots(nav.Mesh(), 11, kAgents);
    std::vector<NavMeshAgent*> agents;
    for (const Vec3& s : starts) {
        GameObject* go = engine.CreateObject("Walker");
        go->GetTransform().SetPosition(s);
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    uint32_t seed = 99;
    int step = 0;
    for (auto _ : state) {
        if (step++ % kRetargetEvery == 0) {
            // Spots takes its seed by value, so the increment is what gives each round new goals.
            // The drawing falls inside the timed loop for both crowds.
            std::vector<Vec3> goals = Spots(nav.Mesh(), seed++, kAgents);
            for (int i = 0; i < kAgents; ++i)
                agents[i]->SetDestination(goals[i]);
        }
        nav.AfterUpdate(kStep);
    }
    if (nav.AgentCount() != kAgents)
        state.SkipWithError("agents missing from the crowd");
    // Counts agents faster than 0.1 after the last step, to show that the crowd was really moving
    // while it was timed.
    int moving = 0;
    for (NavMeshAgent* a : agents)
        moving += glm::length(a->Velocity()) > 0.1f;
    state.counters["walking"] = moving;
}
BENCHMARK(BM_CrowdStepOurs)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->ComputeStatistics("least", Least);

void BM_CrowdStepDetour(benchmark::State& state) {
    NavMesh forSpots;  // only to pick the same spots
    forSpots.Build(TheLevel().vertices, TheLevel().indices, NavBuildSettings{});
    dtNavMesh* mesh = BuildDirect(TheLevel());
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);
    dtCrowd* crowd = dtAllocCrowd();
    // Room for 128 agents of radius up to 1, which covers the 100 added below.
    crowd->init(128, 1.0f, mesh);
    dtObstacleAvoidanceParams oa;
    std::memcpy(&oa, crowd->getObstacleAvoidanceParams(0), sizeof oa);
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 7;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 3;
    // Stored in slot 2, which obstacleAvoidanceType selects for the agents below.
    crowd->setObstacleAvoidanceParams(2, &oa);
    dtCrowdAgentParams ap{};
    ap.radius = 0.5f;
    ap.height = 2;
    ap.maxAcceleration = 8;
    ap.maxSpeed = 3.5f;
    ap.collisionQueryRange = ap.radius * 12;
    ap.pathOptimizationRange = ap.radius * 30;
    ap.separationWeight = 2;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_OBSTACLE_AVOIDANCE;
    ap.obstacleAvoidanceType = 2;
    // A new crowd fills its slots in order, so agent i is the i-th spot and the loops below can
    // use i as its index.
    for (const Vec3& s : Spots(forSpots, 11, kAgents))
        crowd->addAgent(&s.x, &ap);
    const float ext[3] = {2, 4, 2};
    dtQueryFilter filter;
    std::vector<Vec3> positions(kAgents), velocities(kAgents);
    uint32_t seed = 99;
    int step = 0;
    for (auto _ : state) {
        if (step++ % kRetargetEvery == 0) {
            std::vector<Vec3> goals = Spots(forSpots, seed++, kAgents);
            for (int i = 0; i < kAgents; ++i) {
                dtPolyRef ref = 0;
                float pt[3];
                // A move request needs a polygon reference, so the goal is first snapped to the
                // nearest polygon within these half extents.
                query->findNearestPoly(&goals[i].x, ext, &filter, &ref, pt);
                crowd->requestMoveTarget(i, ref, pt);
            }
        }
        crowd->update(kStep, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            positions[i] = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
            velocities[i] = Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
        }
        benchmark::DoNotOptimize(positions.data());
    }
    int moving = 0;
    for (const Vec3& v : velocities)
        moving += glm::length(v) > 0.1f;
    state.counters["walking"] = moving;
    // The crowd and the query both point into the mesh, so the mesh goes last.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}
BENCHMARK(BM_CrowdStepDetour)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->ComputeStatistics("least", Least);

}  // namespace
}  // namespace bb

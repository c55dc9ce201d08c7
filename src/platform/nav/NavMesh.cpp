// Builds the solo-tile navigation mesh with Recast and answers point and path queries with Detour.
#include "platform/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/nav/NavDetour.h"

namespace bb {
namespace {

// Recast reports failures through its context log; keep the first error line for the message.
class BuildContext : public rcContext {
  public:
    // The base class needs true for its log to reach doLog; the timers it also turns on are
    // switched off again.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // The text is copied by its length, because the message is only lent for this call.
        if (category == RC_LOG_ERROR && firstError.empty())
            firstError.assign(msg, len);
    }
};

// These deleters give Recast's objects back through its own free functions, so an early return
// from Build releases the stages made so far.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Returns the first problem found, or empty text when there is none. The later checks are written
// as !(x >= 0) rather than x < 0 so that NaN fails them too.
std::string CheckSettings(const NavBuildSettings& s) {
    auto positive = [](const char* name, float v) -> std::string {
        // NaN fails v > 0 and infinity fails isfinite. Build divides by the cell sizes, so zero
        // must not get through.
        if (v > 0 && std::isfinite(v))
            return "";
        return std::string(name) + " must be above 0 (got " + std::to_string(v) + ")";
    };
    for (auto [name, v] : {std::pair{"cellSize", s.cellSize},
                           {"cellHeight", s.cellHeight},
                           {"agentHeight", s.agentHeight}}) {
        if (auto e = positive(name, v); !e.empty())
            return e;
    }
    if (!(s.agentRadius >= 0))
        return "agentRadius must not be negative";
    if (!(s.agentMaxClimb >= 0))
        return "agentMaxClimb must not be negative";
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
        return "agentMaxSlope must be in [0, 90)";
    if (!(s.minRegionArea >= 0))
        return "minRegionArea must not be negative";
    return "";
}

// Both windings of a gentle enough triangle are walkable (Recast alone wants +Y by cross product).
void MarkWalkable(const std::vector<Vec3>& v, const std::vector<uint32_t>& idx, float maxSlope,
                  std::vector<unsigned char>& areas) {
    // The cosine of the steepest slope is the least upward share a face's normal may have. At 45
    // degrees it is about 0.707: a 30 degree face (0.866) passes and a 60 degree one (0.5) does
    // not.
    const float minUp = std::cos(maxSlope * Math::Deg2Rad);
    const size_t n = idx.size() / 3;
    areas.assign(n, RC_NULL_AREA);
    for (size_t t = 0; t < n; ++t) {
        const Vec3& a = v[idx[t * 3]];
        Vec3 nrm = glm::cross(v[idx[t * 3 + 1]] - a, v[idx[t * 3 + 2]] - a);
        float len = glm::length(nrm);
        // Scaling the limit by the length saves normalising, and len > 0 leaves triangles without
        // area unwalkable.
        if (len > 0 && std::fabs(nrm.y) > minUp * len)
            areas[t] = RC_WALKABLE_AREA;
    }
}

// Each box becomes one span a cell, from its bottom to its top, walkable on top; spans of boxes
// stacked in a column merge. It covers the cells that tracing its faces would: up to and with
// the cell its far sides lie on, so that ways keep the width they had.
bool FillBoxes(rcContext* ctx, const std::vector<SolidBox>& boxes, const rcConfig& cfg,
               rcHeightfield& hf) {
    const float ics = 1.0f / cfg.cs, ich = 1.0f / cfg.ch;
    // The small nudge makes a side that rounding put at 3.9999 cells count as lying on 4.
    auto cell = [](float at) { return static_cast<int>(std::floor(at + 1e-3f)); };
    for (const SolidBox& b : boxes) {
        // Ranges are half-open and clipped to the grid. The + 1 takes in the cell of the far side:
        // with cells of 0.5 from 0, a box from 1 to 2 gives x0 = 2 and x1 = 5, so cells 2, 3 and
        // 4.
        const int x0 = std::max(cell((b.min.x - cfg.bmin[0]) * ics), 0);
        const int x1 = std::min(cell((b.max.x - cfg.bmin[0]) * ics) + 1, cfg.width);
        const int z0 = std::max(cell((b.min.z - cfg.bmin[2]) * ics), 0);
        const int z1 = std::min(cell((b.max.z - cfg.bmin[2]) * ics) + 1, cfg.height);
        // Heights round outward and the top is kept above the bottom, so a thin box still makes a
        // span. With cells 0.2 high, 0.5 to 0.9 above the grid's base becomes 2 to 5.
        const int bottom = rcClamp(static_cast<int>(std::floor((b.min.y - cfg.bmin[1]) * ich)), 0,
                                   RC_SPAN_MAX_HEIGHT);
        const int top = rcClamp(static_cast<int>(std::ceil((b.max.y - cfg.bmin[1]) * ich)),
                                bottom + 1, RC_SPAN_MAX_HEIGHT);
        for (int z = z0; z < z1; ++z) {
            for (int x = x0; x < x1; ++x) {
                // Adding a span fails when memory runs out. The climb height is the gap between
                // tops within which merging spans keep the walkable mark.
                if (!rcAddSpan(ctx, hf, x, z, static_cast<unsigned short>(bottom),
                               static_cast<unsigned short>(top), RC_WALKABLE_AREA,
                               cfg.walkableClimb)) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

// Flood-fills across shared edges and numbers each connected piece, so that reachability is later
// a single comparison. If polygons 0 and 1 touch and 2 stands alone, the result is 0, 0, 1.
void NavMesh::Impl::FindIslands() {
    // Build makes a single tile, so it is at index 0. The cast picks the const getTile, which is
    // the public one.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    const int n = tile->header->polyCount;
    island.assign(n, -1);
    std::vector<int> open;
    int next = 0;
    for (int seed = 0; seed < n; ++seed) {
        if (island[seed] >= 0)
            continue;
        // A polygon is numbered when it is pushed, not when it is popped, so it can't be pushed
        // twice.
        island[seed] = next;
        open.push_back(seed);
        while (!open.empty()) {
            const dtPoly& p = tile->polys[open.back()];
            open.pop_back();
            for (int j = 0; j < p.vertCount; ++j) {
                unsigned short nei = p.neis[j];
                // Detour stores a neighbour as its index plus one, so 5 means polygon 4 and 0
                // means an outer edge. External links lead to other tiles and are no index here.
                if (nei == 0 || (nei & DT_EXT_LINK))
                    continue;
                if (island[nei - 1] < 0) {
                    island[nei - 1] = next;
                    open.push_back(nei - 1);
                }
            }
        }
        ++next;
    }
}

// Tries each polygon of the piece that holds `from`, so the cost grows with the mesh. `from` must
// be a valid reference. If nothing is found it returns 0 and leaves `out` as it was.
dtPolyRef NavMesh::Impl::NearestReachable(dtPolyRef from, const float* targetIn, float* out) const {
    float target[3];
    dtVcopy(target, targetIn);  // `out` may be the same array
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    const int want = island[mesh->decodePolyIdPoly(from)];
    // The base reference carries the tile's part; adding the polygon's index in the low bits gives
    // a full reference.
    const dtPolyRef base = mesh->getPolyRefBase(tile);
    dtPolyRef best = 0;
    float bestD = 1e30f;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        if (island[i] != want)
            continue;
        float pt[3];
        if (dtStatusFailed(
                query->closestPointOnPoly(base | static_cast<dtPolyRef>(i), target, pt, nullptr))) {
            continue;
        }
        // Squared distances order the same way as real ones, and on a tie the earlier polygon
        // stays.
        float d = dtVdistSqr(pt, target);
        if (d < bestD) {
            bestD = d;
            best = base | static_cast<dtPolyRef>(i);
            dtVcopy(out, pt);
        }
    }
    return best;
}

dtPolyRef NavMesh::Impl::NearestToDestination(const float* destination, float* out,
                                              bool* wide) const {
    // Half sizes of the search boxes: the near one reaches 2 sideways and 4 up and down, the wide
    // one 8 each way.
    static const float kNear[3] = {2, 4, 2}, kWide[3] = {8, 8, 8};
    dtPolyRef ref = 0;
    // A search that finds nothing still succeeds with a reference of 0, so the reference is tested
    // and not the status.
    query->findNearestPoly(destination, kNear, &filter, &ref, out);
    // This is also true when the wide search then finds nothing, so callers check the returned
    // reference as well.
    if (wide)
        *wide = !ref;
    if (!ref)
        query->findNearestPoly(destination, kWide, &filter, &ref, out);
    return ref;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the whole Impl type to delete it.
NavMesh::~NavMesh() = default;

void NavMesh::Clear() {
    // The Impl object stays while its Detour objects are freed, so a NavCrowd over this mesh has
    // to be gone before a clear or a rebuild.
    impl_->Reset();
}
bool NavMesh::IsBuilt() const {
    return impl_->mesh != nullptr;
}
int NavMesh::PolygonCount() const {
    return impl_->polygons;
}

// Runs Recast's stages in their fixed order, each feeding the next, then packs the result into one
// Detour tile and sets up the query. The old mesh goes first, so a failed build leaves no mesh and
// the reason in error_.
bool NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
                    const std::vector<SolidBox>& boxesIn, const NavBuildSettings& s) {
    Clear();
    settings_ = s;
    error_.clear();
    auto fail = [this](std::string why) {
        error_ = "navigation mesh: " + why;
        impl_->Reset();
        return false;
    };
    if (auto e = CheckSettings(s); !e.empty())
        return fail(e);
    std::vector<SolidBox> boxes;
    // Boxes that are flat, inverted or not finite are dropped without failing the build; an
    // infinite one would ruin the bounds below.
    for (const SolidBox& b : boxesIn) {
        bool finite = true;
        for (int i = 0; i < 3; ++i)
            finite = finite && std::isfinite(b.min[i]) && std::isfinite(b.max[i]);
        if (finite && b.max.x > b.min.x && b.max.y > b.min.y && b.max.z > b.min.z)
            boxes.push_back(b);
    }
    // Boxes alone are enough, so no indices at all is fine if one box is left. A count that isn't
    // a multiple of 3 fails either way.
    if (indices.size() % 3 != 0 || (indices.size() < 3 && boxes.empty())) {
        return fail("no triangles (" + std::to_string(indices.size()) + " indices)");
    }
    // Checked once here, because the slope test, the bounds and Recast all index the vertices
    // without looking.
    for (uint32_t i : indices) {
        if (i >= vertices.size()) {
            return fail("index " + std::to_string(i) + " is past the " +
                        std::to_string(vertices.size()) + " vertices");
        }
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the mesh never promises more room than
    // the agent needs. With cells 0.2 high, a height of 1.5 becomes 8 cells and a climb of 0.5
    // becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // Long border edges are split at 12 world units, counted in cells: 48 when a cell is 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Converts an area to a number of cells: 2 square units at a cell size of 0.5 is 8 cells. The
    // merge limit below is in cells already.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = 400;
    // Detour refuses polygons with more corners than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;

    // Recast reads the vertices as packed triples of floats. With boxes only there may be no first
    // vertex to point at.
    const float* verts = vertices.empty() ? nullptr : &vertices[0].x;
    const int nv = static_cast<int>(vertices.size());
    // Signed and unsigned forms of one type may alias; indices were checked above.
    const int* tris = reinterpret_cast<const int*>(indices.data());
    const int nt = static_cast<int>(indices.size() / 3);
    std::vector<unsigned char> areas;
    MarkWalkable(vertices, indices, s.agentMaxSlope, areas);
    // Boxes bring walkable tops of their own, so steep triangles end the build here only when
    // there are no boxes.
    if (boxes.empty() && std::find(areas.begin(), areas.end(), RC_WALKABLE_AREA) == areas.end()) {
        return fail("no walkable surface in the level geometry (every face is too steep)");
    }
    // The bounds start inside out, so the first point sets both. Only vertices that a triangle
    // uses count, so stray ones don't enlarge the grid.
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (uint32_t i : indices) {
        lo = glm::min(lo, vertices[i]);
        hi = glm::max(hi, vertices[i]);
    }
    for (const SolidBox& b : boxes) {
        lo = glm::min(lo, b.min);
        hi = glm::max(hi, b.max);
    }
    // Cells start on whole multiples of the cell size, so block edges fall on cell edges.
    lo.x = std::floor(lo.x / cfg.cs) * cfg.cs;
    // floor moves outward for negative values too: with cells of 0.5, a lowest z of 1.3 starts the
    // grid at 1.0 and -0.2 starts it at -0.5.
    lo.z = std::floor(lo.z / cfg.cs) * cfg.cs;
    // Recast rounds span tops up to the next cell: a floor lying on a cell boundary would come
    // out a whole cell high. Put boundaries just below whole multiples of the cell height, so
    // block-world floors keep their height.
    lo.y = std::floor(lo.y / cfg.ch) * cfg.ch - cfg.ch + 1e-3f * cfg.ch;
    // With a cell height of 0.2 and a lowest y of 0, the base is -0.1998. A floor at 0 is then
    // 0.999 cells up, rounds to 1 and comes out at 0.0002.
    rcVcopy(cfg.bmin, &lo.x);
    rcVcopy(cfg.bmax, &hi.x);
    // Height here is the grid's extent along z, not upward. Sizes round to the nearest cell, so a
    // level under half a cell wide gets none and is refused below.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < 1 || cfg.height < 1)
        return fail("the walkable faces have no area");
    // Widened before multiplying, since the product could overflow an int. The limit is on the
    // total, so 8192 x 2048 cells still passes.
    if (static_cast<int64_t>(cfg.width) * cfg.height > 4096LL * 4096) {
        return fail("level too large for one tile (" + std::to_string(cfg.width) + " x " +
                    std::to_string(cfg.height) + " cells)");
    }

    BuildContext ctx;
    auto recastFail = [&](const char* step) {
        return fail(std::string(step) + " failed" +
                    (ctx.firstError.empty() ? "" : ": " + ctx.firstError));
    };
    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch)) {
        return recastFail("heightfield");
    }
    // With boxes only there are no triangles to pass on, so this stage is skipped.
    if (nt > 0 &&
        !rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *hf, cfg.walkableClimb)) {
        return recastFail("rasterising");
    }
    if (!FillBoxes(&ctx, boxes, cfg, *hf))
        return recastFail("filling solid boxes");
    // The order matters: this filter makes low steps walkable again and would undo some of the
    // ledge filter's work if it ran after it. The last one removes floors with too little
    // headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        return recastFail("compact heightfield");
    }
    // The compact form replaces the solid heightfield, which is freed now to lower the peak
    // memory.
    hf.reset();
    // Eroding first draws the ground in from walls by the agent's radius, so a path can treat the
    // agent as a point. Regions are grown from the distance field, which must therefore exist. The
    // border is 0 because a single tile has no neighbours.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return recastFail("regions");
    }
    std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return recastFail("contours");
    }
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        return recastFail("polygon mesh");
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    // Surface heights are sampled from the compact heightfield, so it has to live until here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        return recastFail("detail mesh");
    }
    // Recast counts an empty mesh as success, for instance when erosion has eaten every narrow
    // surface.
    if (pmesh->npolys == 0)
        return fail("no walkable surface in the level geometry");
    for (int i = 0; i < pmesh->npolys; ++i) {
        // The query filters accept polygons by this flag, so without it no search would find any
        // ground.
        pmesh->flags[i] = pmesh->areas[i] != RC_NULL_AREA ? nav::kWalkFlag : 0;
    }

    // The arrays are only borrowed from the two Recast meshes, which must stay alive until Detour
    // has packed them. Fields not set stay zero, so there are no off-mesh links.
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
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // The tree of bounds lets nearest-polygon searches skip most of the tile.
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        return fail("Detour rejected the polygon mesh (" + std::to_string(pmesh->nverts) +
                    " vertices, " + std::to_string(pmesh->npolys) + " polygons)");
    }
    impl_->mesh = dtAllocNavMesh();
    // With this flag a mesh that takes the tile owns the data and frees it on Reset.
    if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // a tile that was not taken is still ours
        return fail("Detour could not take the tile");
    }
    impl_->query = dtAllocNavMeshQuery();
    // 2048 is the number of nodes a search may use; CalculatePath deals with one that runs out.
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, 2048))) {
        return fail("Detour query could not be set up");
    }
    impl_->filter.setIncludeFlags(nav::kWalkFlag);
    impl_->filter.setExcludeFlags(0);
    impl_->polygons = pmesh->npolys;
    // Reads the finished tile, and has to run before any path query, which compares island
    // numbers.
    impl_->FindIslands();
    return true;
}

// Finds the mesh point nearest `point` within a true distance. `out` is written only on success.
bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const {
    if (!IsBuilt() || !(maxDistance >= 0))
        return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(
            impl_->query->findNearestPoly(nav::Ptr(point), ext, &impl_->filter, &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    Vec3 found = nav::ToVec(nearest);
    // The search box reaches further at its corners than the distance allows: with a limit of 1, a
    // point 0.9 away on both x and z is about 1.27 off and is refused.
    if (glm::distance(found, point) > maxDistance)
        return false;
    out = found;
    return true;
}

// Snaps both ends to the mesh, finds the polygons between them and pulls a straight line through
// those. Partial means that the path ends somewhere other than near the destination asked for;
// Invalid leaves the corners empty.
NavPathStatus NavMesh::CalculatePath(const Vec3& from, const Vec3& to,
                                     std::vector<Vec3>& corners) const {
    corners.clear();
    if (!IsBuilt())
        return NavPathStatus::Invalid;
    const dtNavMeshQuery& q = *impl_->query;
    const float ext[3] = {2, 4, 2};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // The start gets only the near box, while the destination may also use the wide one, which
    // already makes the path partial.
    q.findNearestPoly(nav::Ptr(from), ext, &impl_->filter, &startRef, start);
    bool partial = false;
    endRef = impl_->NearestToDestination(nav::Ptr(to), end, &partial);
    if (!startRef || !endRef)
        return NavPathStatus::Invalid;
    // On separate pieces no route exists, so the goal moves to the closest point on the start's
    // own piece. That also spares a search of the whole piece for a goal it can't reach.
    if (!impl_->SameIsland(startRef, endRef)) {
        endRef = impl_->NearestReachable(startRef, end, end);
        partial = true;
    }
    constexpr int kMaxPolys = 1024;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int npolys = 0;
    dtStatus st =
        q.findPath(startRef, endRef, start, end, &impl_->filter, polys.data(), &npolys, kMaxPolys);
    if (dtStatusFailed(st) || npolys == 0)
        return NavPathStatus::Invalid;
    if (polys[npolys - 1] != endRef) {  // the search ran out of nodes
        // The end is pulled back onto the last polygon reached, so that the straight path stays
        // within the polygons found. A path that fills the polygon buffer ends up here too.
        q.closestPointOnPoly(polys[npolys - 1], end, end, nullptr);
        partial = true;
    }
    std::vector<float> pts(kMaxPolys * 3);
    int npts = 0;
    // The first corner is the start as snapped to the mesh, which may differ from `from`.
    q.findStraightPath(start, end, polys.data(), npolys, pts.data(), nullptr, nullptr, &npts,
                       kMaxPolys);
    for (int i = 0; i < npts; ++i)
        corners.push_back(nav::ToVec(&pts[i * 3]));
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float PathLength(const std::vector<Vec3>& corners) {
    float sum = 0;
    // Starting at 1 gives 0 for an empty or one-corner path. Corners (0,0,0), (3,0,0) and (3,0,4)
    // give 3 + 4 = 7.
    for (size_t i = 1; i < corners.size(); ++i)
        sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

}  // namespace bb

// Private to the navigation sources: the Detour objects behind NavMesh and the crowd.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "platform/nav/NavMesh.h"

namespace bb {

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;  // walkable polygons, every area at cost 1
    int polygons = 0;
    std::vector<int> island;  // per polygon: which connected piece of the mesh it is in

    ~Impl() { Reset(); }
    void Reset() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        polygons = 0;
        island.clear();
    }
    void FindIslands();
    bool SameIsland(dtPolyRef a, dtPolyRef b) const {
        return island[mesh->decodePolyIdPoly(a)] == island[mesh->decodePolyIdPoly(b)];
    }
    /// The point nearest `target` on the piece of mesh that holds `from`.
    dtPolyRef NearestReachable(dtPolyRef from, const float* target, float* out) const;
    /// The mesh point nearest a destination: near it first, then in a wider box, so that a
    /// destination set inside a wall or a hill still leads toward it.
    /// `wide` tells which found it.
    dtPolyRef NearestToDestination(const float* destination, float* out,
                                   bool* wide = nullptr) const;
};

namespace nav {

/// Polygon flag of walkable ground; Recast leaves flags 0, which the default filter rejects.
constexpr unsigned short kWalkFlag = 1;

inline const float* Ptr(const Vec3& v) {
    return &v.x;
}
inline Vec3 ToVec(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}

}  // namespace nav
}  // namespace bb

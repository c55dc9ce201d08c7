// A navigation mesh built from world-space level triangles, with the few queries the game needs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/StaticGeometry.h"

namespace bb {

/// How the walkable surface is found. Lengths in world units, angles in degrees.
struct NavBuildSettings {
    float cellSize = 0.2f;    // horizontal voxel size; 0.2 or 0.25 suits one-unit blocks
    float cellHeight = 0.1f;  // vertical voxel size
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.5f;  // highest ledge walked up or down
    float agentMaxSlope = 45;
    float minRegionArea = 1;  // square units; smaller walkable islands are dropped
};

enum class NavPathStatus { Invalid, Partial, Complete };

/// One solo tile: meant for levels up to about 100 x 100 units.
class NavMesh {
  public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds from triangles (three indices each). Triangles count as walkable when they slope
    /// no more than agentMaxSlope whichever way they wind, so sources need not agree on a
    /// winding. On failure the mesh is empty and LastError() says why.
    bool Build(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
               const NavBuildSettings& settings) {
        return Build(vertices, indices, {}, settings);
    }
    /// Triangles and solid boxes together; a box's top is walkable, its inside solid.
    bool Build(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
               const std::vector<SolidBox>& boxes, const NavBuildSettings& settings);
    void Clear();
    bool IsBuilt() const;
    const std::string& LastError() const { return error_; }
    const NavBuildSettings& Settings() const { return settings_; }
    int PolygonCount() const;

    /// The nearest mesh point within maxDistance of `point`.
    bool SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const;
    /// Corner points of the shortest path from the mesh point nearest `from` toward the one
    /// nearest `to`. Partial: `to` cannot be reached; the path ends at the nearest reachable point.
    NavPathStatus CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    struct Impl;

  private:
    friend class NavCrowd;
    friend class NavMeshAgent;
    Impl& Detail() const { return *impl_; }

    std::unique_ptr<Impl> impl_;
    NavBuildSettings settings_;
    std::string error_;
};

/// Length of a polyline.
float PathLength(const std::vector<Vec3>& corners);

}  // namespace bb

// Private to the navigation sources: Detour's crowd over one mesh, with its avoidance presets.
#pragma once

#include <DetourCrowd.h>

#include "platform/nav/NavDetour.h"

namespace bb {

class NavCrowd {
  public:
    /// A crowd of up to `capacity` agents no wider than `maxRadius`. Check Ok() afterwards.
    NavCrowd(const NavMesh& mesh, int capacity, float maxRadius);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool Ok() const { return ok_; }
    int Capacity() const { return capacity_; }
    float MaxRadius() const { return maxRadius_; }
    int Count() const { return count_; }
    dtCrowd& Crowd() { return *crowd_; }
    const NavMesh::Impl& Mesh() const { return mesh_; }

    /// Index of the new agent, or -1 when the crowd is full.
    int Add(const Vec3& position, const dtCrowdAgentParams& params);
    void Remove(int index);
    /// Length of the agent's whole corridor path from its position to the corridor's end.
    float CorridorLength(const dtCrowdAgent& agent) const;

  private:
    const NavMesh::Impl& mesh_;
    dtCrowd* crowd_ = nullptr;
    int capacity_;
    float maxRadius_;
    int count_ = 0;
    bool ok_ = false;
};

}  // namespace bb

// Detour crowd set-up (avoidance quality presets) and the corridor length behind remaining
// distance.
#include "platform/nav/NavCrowd.h"

#include <cstring>

namespace bb {

// Sets up one Detour crowd over a built mesh, counts its agents and measures how far an agent
// still has to go. If allocation or initialisation fails, or there is no mesh, ok_ stays false, so
// Ok() has to be checked before agents are added. The mesh data is held by reference and must
// outlive the crowd.
NavCrowd::NavCrowd(const NavMesh& mesh, int capacity, float maxRadius)
    : mesh_(mesh.Detail()), capacity_(capacity), maxRadius_(maxRadius) {
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !mesh_.mesh || !crowd_->init(capacity, maxRadius, mesh_.mesh))
        return;
    crowd_->getEditableFilter(0)->setIncludeFlags(nav::kWalkFlag);
    // Presets 0..3 from cheap to thorough velocity sampling; agents use preset 2.
    dtObstacleAvoidanceParams p;
    // Starting from Detour's own preset keeps its values in the fields not set below.
    std::memcpy(&p, crowd_->getObstacleAvoidanceParams(0), sizeof p);
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i][0];
        p.adaptiveRings = presets[i][1];
        p.adaptiveDepth = presets[i][2];
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
    ok_ = true;
}

NavCrowd::~NavCrowd() {
    dtFreeCrowd(crowd_);
}

int NavCrowd::Add(const Vec3& position, const dtCrowdAgentParams& params) {
    int index = crowd_->addAgent(nav::Ptr(position), &params);
    // A full crowd gives -1 and leaves the count alone; Remove ignores that -1 in turn.
    if (index >= 0)
        ++count_;
    return index;
}

void NavCrowd::Remove(int index) {
    if (index < 0)
        return;
    crowd_->removeAgent(index);
    // The count drops on each call with a valid index, so an agent is to be removed once.
    --count_;
}

float NavCrowd::CorridorLength(const dtCrowdAgent& agent) const {
    const dtPathCorridor& c = agent.corridor;
    constexpr int kMaxCorners = 64;
    float pts[kMaxCorners * 3];
    int n = 0;
    mesh_.query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), pts,
                                  nullptr, nullptr, &n, kMaxCorners);
    // Without corners, the straight distance stands in.
    if (n == 0)
        return glm::distance(nav::ToVec(c.getPos()), nav::ToVec(c.getTarget()));
    float sum = 0;
    Vec3 prev = nav::ToVec(c.getPos());
    for (int i = 0; i < n; ++i) {
        Vec3 p = nav::ToVec(&pts[i * 3]);
        // Corners at 0, 3 and 7 along a line add 0, 3 and 4, since the first corner is the start
        // itself.
        sum += glm::distance(prev, p);
        prev = p;
    }
    // A path with more corners than the buffer: finish with the straight rest.
    return sum + glm::distance(prev, nav::ToVec(c.getTarget()));
}

}  // namespace bb

// Hands the surface's build settings to the navigation system at start.
#include "platform/nav/NavMeshSurface.h"

#include "platform/nav/NavigationSystem.h"

namespace bb {

// Offers the build settings as reflected fields and packs them into one NavBuildSettings value for
// each build. Start only queues that value, so the build waits for the frame's navigation step,
// while BuildNavMesh builds at once and returns whether a mesh came out.
BB_REFLECT(NavMeshSurface) {
    r.Field("cellSize", &NavMeshSurface::cellSize);
    r.Field("cellHeight", &NavMeshSurface::cellHeight);
    r.Field("agentRadius", &NavMeshSurface::agentRadius);
    r.Field("agentHeight", &NavMeshSurface::agentHeight);
    r.Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
    r.Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
    r.Field("minRegionArea", &NavMeshSurface::minRegionArea);
}

// A setting added to the component has to be copied here as well, or builds would keep the default
// of NavBuildSettings.
NavBuildSettings NavMeshSurface::Settings() const {
    NavBuildSettings s;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.minRegionArea = minRegionArea;
    return s;
}

bool NavMeshSurface::BuildNavMesh() {
    return NavigationSystem::Of(Engine::Current()).Build(Settings());
}

void NavMeshSurface::Start() {
    NavigationSystem::Of(Engine::Current()).RequestBuild(Settings());
}

}  // namespace bb

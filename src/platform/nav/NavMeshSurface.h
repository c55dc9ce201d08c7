// Scene component that asks for the navigation mesh of the scene, with its build settings.
#pragma once

#include "platform/nav/NavMesh.h"
#include "platform/scene/Component.h"

namespace bb {

/// At its start the scene's mesh is built with these settings, in the navigation step of that
/// frame (after every Start, so every geometry source is ready).
class NavMeshSurface : public Behaviour {
    BB_COMPONENT(NavMeshSurface, Behaviour)
  public:
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.5f;
    float agentMaxSlope = 45;
    float minRegionArea = 1;

    NavBuildSettings Settings() const;
    /// Builds at once (after level geometry changed).
    bool BuildNavMesh();

    void Start() override;
};

}  // namespace bb

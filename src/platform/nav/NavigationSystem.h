// The scene's navigation: builds the mesh from static level geometry and steps the agents' crowd.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/nav/NavMesh.h"
#include "platform/scene/Engine.h"

namespace bb {

class NavCrowd;
class NavMeshAgent;

/// Gathers the triangles (or solid boxes) of every StaticGeometrySource component on live active
/// objects (disabled behaviours left out). The mesh is built when a NavMeshSurface starts, on Build
/// or Rebuild, or else lazily at the first frame that has agents. It is dropped before a scene
/// unloads; agents kept across the load lose their paths and join the next scene's mesh.
class NavigationSystem : public EngineSystem {
  public:
    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;

    /// The engine's navigation system, created on first use.
    static NavigationSystem& Of(Engine& engine);

    /// Builds now from the scene's geometry; every agent (re)joins the new mesh.
    bool Build(const NavBuildSettings& settings);
    /// Builds again with the settings of the last build.
    bool Rebuild() { return Build(settings_); }
    /// Builds with `settings` in this frame's navigation step, once every Start has run.
    void RequestBuild(const NavBuildSettings& settings);
    /// Drops the mesh (agents leave it); no lazy build follows until the next scene.
    void Clear();

    const NavMesh& Mesh() const { return mesh_; }
    bool HasMesh() const { return mesh_.IsBuilt(); }
    const NavBuildSettings& Settings() const { return settings_; }
    /// Number of agents on the mesh.
    int AgentCount() const;

    void AfterUpdate(float dt) override;
    void BeforeSceneUnload() override;

    /// The level triangles and solid boxes the mesh is built from.
    void GatherGeometry(std::vector<Vec3>& vertices, std::vector<uint32_t>& indices,
                        std::vector<SolidBox>& boxes) const;

  private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void JoinAll();
    bool JoinOne(NavMeshAgent& agent);
    void DropCrowd();

    Engine& engine_;
    NavMesh mesh_;
    NavBuildSettings settings_;
    std::optional<NavBuildSettings> requested_;
    bool attempted_ = false;  // a build was tried for this scene
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;  // registered in OnEnable, removed in OnDisable/OnDestroy
};

}  // namespace bb

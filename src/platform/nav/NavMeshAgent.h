// A walker on the navigation mesh: heads for a destination along a path, avoiding other agents.
#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace bb {

class NavCrowd;
class NavigationSystem;

/// Moves its object over the scene's navigation mesh (a member of the scene's crowd). The crowd
/// steps once per frame after Update, with scaled time; at time scale 0 agents stand still.
/// An agent joins the mesh at the nearest point within 1 unit across and 2 units up or down of
/// its object; one created before the mesh exists joins when the mesh is built.
/// It arrives within stoppingDistance (at least 0.05) of its path's end, or when it gets no
/// nearer for a second within four radii of the end (held off by a wall edge or other agents);
/// Then it stands; the same destination set again sends it back once it was pushed 0.25 away.
class NavMeshAgent : public Behaviour {
    BB_COMPONENT(NavMeshAgent, Behaviour)
  public:
    float speed = 3.5f;          // top speed, units per second; 0 stands
    float angularSpeed = 120;    // degrees per second, when updateRotation
    float acceleration = 8;      // units per second squared
    float stoppingDistance = 0;  // the agent stops this far (along the path) from its destination
    float radius = 0.5f;         // for avoidance (the mesh itself is cut for its own radius)
    float height = 2;
    bool updatePosition = true;  // the agent moves its object (onto the mesh surface)
    bool updateRotation = true;  // the agent turns its object toward its velocity
    // Slow down on the way in; otherwise full speed up to the stop, then halt there.
    bool autoBraking = true;

    /// Plans a path to the mesh point nearest `target` (within 2 units across, 4 up or down).
    /// An unreachable target leads to the nearest reachable point. False when no mesh point is
    /// near `target`; the current path is kept then. Before the agent is on a mesh the request
    /// is kept and planned when it joins (true).
    bool SetDestination(const Vec3& target);
    /// The destination as last requested.
    Vec3 Destination() const { return destination_; }
    /// Distance along the path to its end. 0 without a destination; while the path is pending
    /// or failed, or the agent is off the mesh: the straight distance to the destination.
    float RemainingDistance() const;
    /// Steering velocity (after avoidance) that the agent wants; zero when it has no path to
    /// follow, has arrived, is stopped or is disabled.
    Vec3 DesiredVelocity() const;
    Vec3 Velocity() const;
    /// The agent's own position on the mesh (the object's when updatePosition is on).
    Vec3 NextPosition() const;
    /// A stopped agent keeps its path but brakes and stands until set going again.
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped) { stopped_ = stopped; }
    /// Teleports the agent (and its object) to the mesh point nearest `position`; clears the path.
    bool Warp(const Vec3& position);
    void ResetPath();
    /// A path was found for the current destination (it stays after arrival, until reset).
    bool HasPath() const;
    /// A destination is set but its path is not computed yet.
    bool PathPending() const;
    bool IsOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class NavigationSystem;
    enum class PathState : uint8_t { None, Pending, Found, Failed };

    // Crowd steps, run by the navigation system.
    bool Join(NavCrowd& crowd);
    void Leave();
    void BeforeStep();
    void AfterStep(float dt);
    bool RequestTarget();
    void Steer(float dt);
    float RestFromCorners(bool& endKnown) const;

    NavigationSystem* system_ = nullptr;  // set while registered
    NavCrowd* crowd_ = nullptr;           // set while on the mesh
    int index_ = -1;
    PathState path_ = PathState::None;
    Vec3 destination_{0};
    Vec3 target_{0};       // destination snapped onto the mesh
    Vec3 pathEnd_{0};      // where the path ends: the target or the nearest reachable point
    Vec3 written_{0};      // object position last written, to notice moves made by others
    Vec3 lastTry_{1e30f};  // where joining last failed
    Vec3 arrivedAt_{0};
    bool requested_ = false;  // the crowd was asked to plan to target_
    bool arrived_ = false;
    bool finalDash_ = false;  // without auto-braking: the last stretch is driven by velocity
    bool retarget_ = false;   // the destination changed while a long search ran
    bool stopped_ = false;
    float brakeSpeed_ = 1e30f;
    float held_ = 0;  // seconds near the end without getting nearer
    float holdRest_ = 1e30f;
    mutable float remainingCache_ = -1;
};

}  // namespace bb

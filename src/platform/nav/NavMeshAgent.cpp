// The agent's side of the crowd: joining, destinations, arrival and braking, object sync.
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Engine.h"

namespace bb {

// Keeps one Detour crowd agent and its scene object in step, from joining the mesh to halting at
// the path's end. BeforeStep carries outside moves and the current speed limit into the crowd;
// AfterStep copies position and heading back, follows the state of the path search and hands over
// to Steer, which decides on braking and arrival. Destinations go through RequestTarget, which
// needs the agent in a crowd, so one set earlier waits as Pending until Join plans it. path_ is
// the state callers see, while requested_, arrived_, finalDash_ and retarget_ track how far the
// current request has come.
BB_REFLECT(NavMeshAgent) {
    r.Field("speed", &NavMeshAgent::speed);
    r.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    r.Field("acceleration", &NavMeshAgent::acceleration);
    r.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    r.Field("radius", &NavMeshAgent::radius);
    r.Field("height", &NavMeshAgent::height);
    r.Field("updatePosition", &NavMeshAgent::updatePosition);
    r.Field("updateRotation", &NavMeshAgent::updateRotation);
    r.Field("autoBraking", &NavMeshAgent::autoBraking);
    r.Op("ResetPath", &NavMeshAgent::ResetPath);
    r.Op("SetStopped", &NavMeshAgent::SetStopped);
}

namespace {

const float kPlaceExtents[3] = {1, 2, 1};
constexpr float kArriveDistance = 0.05f;  // "at the destination" when stoppingDistance is 0
constexpr float kDragLimit = 1.0f;        // object moves longer than this are teleports
constexpr float kHoldTime = 1.0f;         // this long without getting nearer the end ...
constexpr float kHoldProgress = 0.05f;    // ... by this much counts as arrived
constexpr float kNoLimit = 1e30f;
// So far away that the distance test in Join cannot match: the squared difference overflows to
// infinity, which is not below 1e-4.
const Vec3 kNowhere{1e30f};

// maxSpeed is passed in rather than read from the agent, because stopping and braking lower it.
// Negative inputs are clamped, and both ranges scale with the radius: 0.5 gives a query range of 6
// and an optimization range of 15.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, maxSpeed);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 2;
    return p;
}

// Compares just the fields that ParamsOf varies; the flags and avoidance type are the same for
// every agent. A field that starts to vary must be added here, or BeforeStep will not pass its
// changes on.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange;
}

// The mesh point to head for: the one nearest `destination` that the agent can reach.
dtPolyRef FindTarget(NavCrowd& crowd, int index, const Vec3& destination, float* pt) {
    const NavMesh::Impl& m = crowd.Mesh();
    dtPolyRef ref = m.NearestToDestination(nav::Ptr(destination), pt);
    if (!ref)
        return 0;
    // Detour's partial paths end where the search gave up, not at the nearest point; go there.
    dtPolyRef here = crowd.Crowd().getAgent(index)->corridor.getFirstPoly();
    // Without a first corridor polygon there is nothing to compare islands with, so the snapped
    // point is kept as it is.
    if (here && !m.SameIsland(here, ref))
        ref = m.NearestReachable(here, pt, pt);
    return ref;
}

}  // namespace

// --- lifecycle -----------------------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
    NavigationSystem::Of(Engine::Current()).Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_)
        system_->Unregister(*this);
    // Comes last because Leave turns a set path into Pending; ending at None keeps the old
    // destination from being planned when the agent is enabled again.
    ResetPath();
}

void NavMeshAgent::OnDestroy() {
    if (system_)
        system_->Unregister(*this);
}

bool NavMeshAgent::Join(NavCrowd& crowd) {
    Vec3 pos = GetTransform().Position();
    // Skips the mesh search until the object has moved, since the same spot would miss again.
    if (glm::distance(pos, lastTry_) < 1e-4f)
        return false;  // failed from here already
    const NavMesh::Impl& m = crowd.Mesh();
    dtPolyRef ref = 0;
    float pt[3];
    m.query->findNearestPoly(nav::Ptr(pos), kPlaceExtents, &m.filter, &ref, pt);
    if (!ref) {
        lastTry_ = pos;
        return false;
    }
    // Joins with top speed 0; BeforeStep then sees different parameters and sets the real limit.
    const int index = crowd.Add(nav::ToVec(pt), ParamsOf(*this, 0));
    // A refusal by the crowd does not set lastTry_, so joining can be tried again from the same
    // spot.
    if (index < 0)
        return false;
    crowd_ = &crowd;
    index_ = index;
    lastTry_ = kNowhere;
    if (updatePosition)
        GetTransform().SetPosition(nav::ToVec(pt));
    // Read back after the snap, so that BeforeStep does not take the agent's own placement for a
    // move by someone else.
    written_ = GetTransform().Position();
    // Plans a destination that was set off the mesh or kept by Leave. If that fails the path is
    // Failed, but the agent has still joined.
    if (path_ != PathState::None && !RequestTarget())
        path_ = PathState::Failed;
    return true;
}

void NavMeshAgent::Leave() {
    if (crowd_)
        crowd_->Remove(index_);
    crowd_ = nullptr;
    index_ = -1;
    // These flags describe a request held by the crowd slot just given up. An agent that had
    // arrived therefore plans to its destination again after rejoining.
    requested_ = arrived_ = finalDash_ = retarget_ = false;
    brakeSpeed_ = kNoLimit;
    // The destination stays: it is planned again on the next mesh.
    if (path_ != PathState::None)
        path_ = PathState::Pending;
}

// --- operations ----------------------------------------------------------------------------------

bool NavMeshAgent::RequestTarget() {
    float pt[3];
    dtPolyRef ref = FindTarget(*crowd_, index_, destination_, pt);
    // No member changes before the crowd accepts the request, so the caller can restore
    // destination_ and carry on with the old path.
    if (!ref || !crowd_->Crowd().requestMoveTarget(index_, ref, pt))
        return false;
    // The path's end is taken to be the target until AfterStep can read the real end from the
    // corridor.
    target_ = pathEnd_ = nav::ToVec(pt);
    path_ = PathState::Pending;
    requested_ = true;
    arrived_ = finalDash_ = retarget_ = false;
    brakeSpeed_ = kNoLimit;
    held_ = 0;
    holdRest_ = kNoLimit;
    remainingCache_ = -1;
    return true;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!system_)
        return false;
    if (!crowd_) {
        destination_ = target;
        path_ = PathState::Pending;
        return true;
    }
    // Game code repeats the same destination every frame; only a change (or being pushed away
    // after arrival) plans again.
    if (requested_ && glm::distance(target, destination_) < 1e-3f) {
        // Pushed 0.2 from where it halted, the agent stays put and the call still returns true; at
        // 0.3 it plans again.
        bool drifted = arrived_ && glm::distance(NextPosition(), arrivedAt_) > 0.25f;
        if (!drifted)
            return true;
    }
    // RequestTarget reads destination_, so the new value goes in first and the old one is put back
    // if planning cannot start.
    const Vec3 before = destination_;
    destination_ = target;
    float pt[3];
    const dtPolyRef ref = FindTarget(*crowd_, index_, destination_, pt);
    if (!ref) {
        destination_ = before;
        return false;
    }
    dtCrowdAgent* ag = crowd_->Crowd().getEditableAgent(index_);
    // True only while the crowd itself steers along a path. Arrival clears the crowd's target and
    // the final dash replaces it with a velocity, so neither leaves a path end to slide.
    const bool following = requested_ && !arrived_ && !finalDash_;
    if (following && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        glm::distance(nav::ToVec(pt), target_) <= kDragLimit) {
        // A target that moved a little (one being chased): slide the path's end along the
        // surface instead of searching again every frame.
        const NavMesh::Impl& m = crowd_->Mesh();
        if (ag->corridor.moveTargetPosition(pt, m.query, &m.filter)) {
            // The crowd gets the wanted point, while pathEnd_ below takes the end the corridor
            // really reached; the two differ when the slide was blocked.
            dtVcopy(ag->targetPos, pt);
            ag->targetRef = ref;  // the crowd replans itself if the slide fell short
            target_ = nav::ToVec(pt);
            pathEnd_ = nav::ToVec(ag->corridor.getTarget());
            held_ = 0;
            holdRest_ = kNoLimit;
            remainingCache_ = -1;
            return true;
        }
    }
    if (following && (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                      ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)) {
        // destination_ already holds the new value, so several changes during one search lead to a
        // single new request, for the last of them.
        retarget_ = true;  // a long search is under way: ask again once it is done
        return true;
    }
    if (RequestTarget())
        return true;
    destination_ = before;
    return false;
}

void NavMeshAgent::ResetPath() {
    if (crowd_)
        crowd_->Crowd().resetMoveTarget(index_);
    // destination_ keeps its old value; None is what makes RemainingDistance return 0 and stops
    // Join from planning.
    path_ = PathState::None;
    requested_ = arrived_ = finalDash_ = retarget_ = false;
    brakeSpeed_ = kNoLimit;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!system_ || !system_->HasMesh())
        return false;
    const NavMesh::Impl& m = system_->Mesh().Detail();
    dtPolyRef ref = 0;
    float pt[3];
    m.query->findNearestPoly(nav::Ptr(position), kPlaceExtents, &m.filter, &ref, pt);
    // Nothing has been changed yet, so a failed warp leaves the agent and its path as they were.
    if (!ref)
        return false;
    // Must come before Leave, which would turn the path into Pending and have the old destination
    // planned on joining.
    ResetPath();
    if (crowd_)
        Leave();
    // Join places the agent from its object's position, so the object moves first, even when
    // updatePosition is off.
    GetTransform().SetPosition(nav::ToVec(pt));
    lastTry_ = kNowhere;
    return system_->JoinOne(*this);
}

// --- state ---------------------------------------------------------------------------------------

bool NavMeshAgent::HasPath() const {
    return path_ == PathState::Found;
}
bool NavMeshAgent::PathPending() const {
    return path_ == PathState::Pending;
}

bool NavMeshAgent::IsOnNavMesh() const {
    return crowd_ && crowd_->Crowd().getAgent(index_)->state != DT_CROWDAGENT_STATE_INVALID;
}

Vec3 NavMeshAgent::NextPosition() const {
    return crowd_ ? nav::ToVec(crowd_->Crowd().getAgent(index_)->npos) : GetTransform().Position();
}

Vec3 NavMeshAgent::Velocity() const {
    return crowd_ ? nav::ToVec(crowd_->Crowd().getAgent(index_)->vel) : Vec3(0);
}

Vec3 NavMeshAgent::DesiredVelocity() const {
    if (!crowd_ || !requested_ || arrived_ || stopped_ || path_ == PathState::Failed)
        return Vec3(0);
    return nav::ToVec(crowd_->Crowd().getAgent(index_)->nvel);
}

// Adds up the distances from the agent through the crowd's next corners: 3 to the first and 4 more
// to the second give 7. The crowd holds only the nearest few corners, so the sum is the whole way
// only when endKnown comes back true.
float NavMeshAgent::RestFromCorners(bool& endKnown) const {
    const dtCrowdAgent& ag = *crowd_->Crowd().getAgent(index_);
    Vec3 pos = nav::ToVec(ag.npos);
    // The crowd does not refresh corners while it is driven by velocity, so the dash measures
    // straight to the path's end.
    if (finalDash_ || ag.ncorners == 0) {
        endKnown = true;
        return glm::distance(pos, pathEnd_);
    }
    float rest = 0;
    for (int i = 0; i < ag.ncorners; ++i) {
        Vec3 c = nav::ToVec(&ag.cornerVerts[i * 3]);
        rest += glm::distance(pos, c);
        pos = c;
    }
    endKnown = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return rest;
}

float NavMeshAgent::RemainingDistance() const {
    if (path_ == PathState::None)
        return 0;
    if (!crowd_ || !requested_)
        return glm::distance(NextPosition(), destination_);
    if (arrived_ || finalDash_)
        return glm::distance(NextPosition(), pathEnd_);
    const dtCrowdAgent& ag = *crowd_->Crowd().getAgent(index_);
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID)
        return glm::distance(NextPosition(), target_);
    // A negative value means not computed, as distances cannot be negative. AfterStep, a new
    // request and a slid target clear it, so repeated calls between steps cost one computation.
    if (remainingCache_ < 0) {
        bool endKnown = false;
        float rest = RestFromCorners(endKnown);
        remainingCache_ = endKnown ? rest : crowd_->CorridorLength(ag);
    }
    return remainingCache_;
}

// --- crowd steps ---------------------------------------------------------------------------------

void NavMeshAgent::BeforeStep() {
    dtCrowd& crowd = crowd_->Crowd();
    dtCrowdAgent* ag = crowd.getEditableAgent(index_);
    if (updatePosition) {
        Vec3 pos = GetTransform().Position();
        if (glm::distance(pos, written_) > 1e-4f) {
            // Moved by someone else: a nudge is followed over the surface, a jump re-places.
            if (ag->state == DT_CROWDAGENT_STATE_WALKING &&
                glm::distance(pos, nav::ToVec(ag->npos)) <= kDragLimit) {
                // The corridor may stop at a mesh edge, so its position, not the object's, becomes
                // the agent's. An object moved 0.4 from the agent is followed this way; one moved
                // 3 units goes through Leave and Join.
                const NavMesh::Impl& m = crowd_->Mesh();
                ag->corridor.movePosition(nav::Ptr(pos), m.query, &m.filter);
                dtVcopy(ag->npos, ag->corridor.getPos());
                written_ = pos;
            } else {
                // Leave clears crowd_, so the crowd is held here for joining again.
                NavCrowd& c = *crowd_;
                Leave();
                if (!Join(c))
                    return;
                // Joining may hand out another slot, which makes the earlier pointer stale.
                ag = crowd.getEditableAgent(index_);
            }
        }
    }
    // Stopping only caps the speed at 0, so the crowd keeps the target and path. brakeSpeed_ comes
    // from Steer in the previous step.
    float maxSpeed = stopped_ ? 0 : std::min(speed, brakeSpeed_);
    dtCrowdAgentParams p = ParamsOf(*this, maxSpeed);
    if (!SameParams(p, ag->params))
        crowd.updateAgentParameters(index_, &p);
}

void NavMeshAgent::AfterStep(float dt) {
    const dtCrowdAgent& ag = *crowd_->Crowd().getAgent(index_);
    remainingCache_ = -1;
    if (ag.state == DT_CROWDAGENT_STATE_INVALID)
        return;
    Transform& t = GetTransform();
    if (updatePosition) {
        t.SetPosition(nav::ToVec(ag.npos));
        written_ = t.Position();
    }
    if (updateRotation) {
        Vec3 flat(ag.vel[0], 0, ag.vel[2]);
        // Below this speed the direction is mostly noise, so the object keeps its facing. At 120
        // degrees per second a 0.02 second step turns it at most 2.4 degrees.
        if (glm::length(flat) > 0.05f) {
            t.SetRotation(
                Math::RotateTowards(t.Rotation(), Math::LookRotation(flat), angularSpeed * dt));
        }
    }
    if (!requested_ || arrived_)
        return;
    if (retarget_ && (ag.targetState == DT_CROWDAGENT_TARGET_VALID ||
                      ag.targetState == DT_CROWDAGENT_TARGET_FAILED)) {
        // The finished path leads to the outdated destination, so its result is ignored. If the
        // request fails, retarget_ stays set and the next step tries again.
        RequestTarget();
        return;
    }
    if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
        path_ = PathState::Failed;
        return;
    }
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
        path_ = PathState::Found;
        pathEnd_ = nav::ToVec(ag.corridor.getTarget());  // short of target_ when unreachable
    } else if (!finalDash_) {
        // During the final dash the target state is a velocity, not VALID, yet Steer must still
        // run to notice arrival.
        return;  // still planning
    }
    Steer(dt);
}

void NavMeshAgent::Steer(float dt) {
    dtCrowd& crowd = crowd_->Crowd();
    bool endKnown = false;
    float rest = RestFromCorners(endKnown);
    // Close but held off (a wall edge the agent's radius cannot pass, a knot of agents at the
    // same goal): no progress toward the end for a while counts as arriving.
    const float stop = std::max(stoppingDistance, kArriveDistance);
    const dtCrowdAgent& ag = *crowd.getAgent(index_);
    if (endKnown && rest <= stop + 4 * radius && ag.params.maxSpeed > 0 &&
        rest > holdRest_ - kHoldProgress) {
        // holdRest_ moves only on real progress: from 1.00, a rest of 0.97 keeps the timer
        // running, while 0.94 restarts it and becomes the new mark. A stopped agent has top speed
        // 0 and so never times out into arrival.
        held_ += dt;
    } else {
        holdRest_ = rest;
        held_ = 0;
    }
    if (endKnown && (rest <= stop || held_ >= kHoldTime)) {
        // Drops the target so that the crowd stops steering; path_ stays Found.
        crowd.resetMoveTarget(index_);
        dtCrowdAgent* halted = crowd.getEditableAgent(index_);
        if (!autoBraking) {
            // Came in at full speed: halt here rather than coast past the stop.
            dtVset(halted->vel, 0, 0, 0);
            dtVset(halted->nvel, 0, 0, 0);
        }
        arrivedAt_ = nav::ToVec(halted->npos);
        arrived_ = true;
        finalDash_ = false;
        brakeSpeed_ = kNoLimit;
        return;
    }
    if (autoBraking) {
        // The crowd slows within two radii of the end; a stopping distance needs braking sooner.
        float room = std::max(0.0f, rest - stoppingDistance);
        // Top speed from which the agent can still brake in the room left, v = sqrt(2 * a * d):
        // acceleration 8 with 0.25 left gives 2. The floor of 0.1 keeps it creeping forward
        // instead of stalling short of the stop.
        brakeSpeed_ = endKnown && stoppingDistance > 0
                          ? std::max(0.1f, std::sqrt(2 * std::max(0.0f, acceleration) * room))
                          : kNoLimit;
        return;
    }
    // No auto-braking: the crowd's own slow-down is bypassed by steering the last stretch.
    if (!finalDash_ && endKnown && rest < 2 * radius + speed * dt)
        finalDash_ = true;
    // Once set, the dash lasts until arrival, a reset or a new request. With radius 0.5, speed 3.5
    // and a 0.02 second step it begins within 1.07 of the end.
    if (!finalDash_)
        return;
    Vec3 to = pathEnd_ - nav::ToVec(ag.npos);
    to.y = 0;
    float len = glm::length(to);
    // Limits the speed so that one step cannot overshoot: 0.06 left in 0.02 seconds allows 3. The
    // difference is positive, as arrival was ruled out above, and the lower bound on dt avoids
    // dividing by zero.
    float v = stopped_ ? 0 : std::min(speed, (rest - stoppingDistance) / std::max(dt, 1e-4f));
    Vec3 vel = len > 1e-6f ? to * (v / len) : Vec3(0);
    // Sent again every step, because the allowed speed shrinks as the end comes nearer.
    crowd.requestMoveVelocity(index_, nav::Ptr(vel));
}

}  // namespace bb

// Mesh building from the scene's static geometry, agent membership and the per-frame crowd step.
#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/StaticGeometry.h"

namespace bb {
namespace {
// Turns static scene geometry into a mesh, keeps registered agents in a Detour crowd on it, and
// steps that crowd after each update. AfterUpdate sets the order of a frame: a requested or lazy
// build, then joins for agents without a crowd, then the crowd steps. The crowd is made on mesh_,
// so it is dropped before the mesh is rebuilt or cleared. The agent list outlasts both, which lets
// agents register before a mesh exists and join later.
constexpr int kMinCrowd = 32;
constexpr float kMinCrowdRadius = 1.0f;
constexpr float kMaxCrowdStep = 0.1f;  // longer frames are stepped in parts
constexpr int kMaxCrowdSteps = 4;
}  // namespace

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine) {}

// Agents leave while the crowd still exists, then lose their back pointer, which would otherwise
// dangle.
NavigationSystem::~NavigationSystem() {
    DropCrowd();
    for (NavMeshAgent* a : agents_)
        a->system_ = nullptr;
}

NavigationSystem& NavigationSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<NavigationSystem>())
        return *s;
    return *static_cast<NavigationSystem*>(
        engine.AddSystem(std::make_unique<NavigationSystem>(engine)));
}

void NavigationSystem::GatherGeometry(std::vector<Vec3>& vertices, std::vector<uint32_t>& indices,
                                      std::vector<SolidBox>& boxes) const {
    for (const auto& o : engine_.Objects()) {
        if (!o->IsLive() || !o->Life()->alive || o->DestroyRequested() || !o->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& c : o->Components()) {
            auto* source = dynamic_cast<const StaticGeometrySource*>(c.get());
            if (!source)
                continue;
            if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->Enabled())
                continue;
            // A source that gives boxes is done here; its triangles are not asked for, so its
            // geometry is not counted twice.
            if (source->AppendStaticBoxes(boxes))
                continue;
            // The sizes before the append allow a bad source to be cut off again without losing
            // what earlier sources gave.
            const size_t v0 = vertices.size(), i0 = indices.size();
            source->AppendStaticTriangles(vertices, indices);
            bool bad = (indices.size() - i0) % 3 != 0;
            for (size_t i = i0; i < indices.size() && !bad; ++i)
                bad = indices[i] >= vertices.size();
            if (bad) {
                Log::Error("navigation: " + c->GetType().Name() + " on '" +
                           o->GetTransform().Path() +
                           "' gave triangles with indices past its vertices; left out");
                vertices.resize(v0);
                indices.resize(i0);
            }
        }
    }
}

bool NavigationSystem::Build(const NavBuildSettings& settings) {
    settings_ = settings;
    // Set even when the build fails, so AfterUpdate does not repeat a failing lazy build every
    // frame.
    attempted_ = true;
    requested_.reset();
    DropCrowd();
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    std::vector<SolidBox> boxes;
    GatherGeometry(vertices, indices, boxes);
    if (!mesh_.Build(vertices, indices, boxes, settings)) {
        Log::Warning(mesh_.LastError() + " (" + std::to_string(indices.size() / 3) +
                     " triangles and " + std::to_string(boxes.size()) +
                     " solid boxes in the scene); agents stay off the mesh");
        return false;
    }
    JoinAll();
    return true;
}

void NavigationSystem::RequestBuild(const NavBuildSettings& settings) {
    requested_ = settings;
}

void NavigationSystem::Clear() {
    DropCrowd();
    mesh_.Clear();
    attempted_ = true;  // no lazy build behind the caller's back
    requested_.reset();
}

int NavigationSystem::AgentCount() const {
    return crowd_ ? crowd_->Count() : 0;
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    // A second registration changes nothing, which keeps duplicates out of agents_.
    if (agent.system_ == this)
        return;
    agent.system_ = this;
    agents_.push_back(&agent);
    if (mesh_.IsBuilt())
        JoinOne(agent);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    agent.Leave();
    agent.system_ = nullptr;
    std::erase(agents_, &agent);
}

void NavigationSystem::DropCrowd() {
    for (NavMeshAgent* a : agents_)
        a->Leave();
    crowd_.reset();
}

// On a fresh mesh the first JoinOne makes the crowd and joins the other agents too. Later turns
// return early for those or try again for the ones that failed.
void NavigationSystem::JoinAll() {
    for (NavMeshAgent* a : agents_) {
        a->lastTry_ = Vec3(1e30f);
        JoinOne(*a);
    }
}

bool NavigationSystem::JoinOne(NavMeshAgent& agent) {
    if (agent.crowd_ || !mesh_.IsBuilt())
        return agent.crowd_ != nullptr;
    // Counts all registered agents, even those off the mesh, so the crowd is not remade as they
    // join one by one. With 70 agents the capacity doubles from 32 to 64 to 128.
    const int needed =
        std::max((crowd_ ? crowd_->Count() : 0) + 1, static_cast<int>(agents_.size()));
    if (!crowd_ || needed > crowd_->Capacity() || agent.radius > crowd_->MaxRadius()) {
        // Detour's crowd has a fixed size: make a larger one and move everyone over.
        int capacity = crowd_ ? crowd_->Capacity() : kMinCrowd;
        while (capacity < needed)
            capacity *= 2;
        float radius = kMinCrowdRadius;
        for (NavMeshAgent* a : agents_)
            radius = std::max(radius, a->radius);
        // Everyone leaves the old crowd before it is freed, and the loop below joins them to the
        // new one. The asking agent joins last, as its result is the return value.
        DropCrowd();
        crowd_ = std::make_unique<NavCrowd>(mesh_, capacity, radius);
        if (!crowd_->Ok()) {
            Log::Error("navigation: the crowd for " + std::to_string(capacity) +
                       " agents could not be made");
            crowd_.reset();
            return false;
        }
        for (NavMeshAgent* a : agents_) {
            if (a != &agent)
                a->Join(*crowd_);
        }
    }
    return agent.Join(*crowd_);
}

void NavigationSystem::AfterUpdate(float dt) {
    if (requested_) {
        Build(*requested_);
    } else if (!mesh_.IsBuilt() && !attempted_ && !agents_.empty()) {
        Build(settings_);
    }
    if (!mesh_.IsBuilt())
        return;
    for (NavMeshAgent* a : agents_) {
        if (!a->crowd_)
            JoinOne(*a);  // off the mesh: tried again once its object moves
    }
    if (!crowd_ || dt <= 0)
        return;
    // A frame of 0.25 s runs as 3 steps of about 0.083 s. The cap limits the number of steps, not
    // the time covered: 1 s runs as 4 steps of 0.25 s.
    const int steps = std::min(kMaxCrowdSteps, static_cast<int>(std::ceil(dt / kMaxCrowdStep)));
    const float h = dt / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s) {
        // Each part step has its own pass before and after the crowd update; agents that could not
        // join are skipped.
        for (NavMeshAgent* a : agents_) {
            if (a->crowd_)
                a->BeforeStep();
        }
        crowd_->Crowd().update(h, nullptr);
        for (NavMeshAgent* a : agents_) {
            if (a->crowd_)
                a->AfterStep(h);
        }
    }
}

void NavigationSystem::BeforeSceneUnload() {
    DropCrowd();
    for (NavMeshAgent* a : agents_)
        a->ResetPath();
    mesh_.Clear();
    // Unlike Clear, this allows a lazy build again, for the next scene.
    attempted_ = false;
    requested_.reset();
}

}  // namespace bb

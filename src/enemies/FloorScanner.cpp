// Tells what kind of floor a body stands on, for its footstep sounds.
#include "enemies/FloorScanner.h"

#include "flow/SceneVocabulary.h"
#include "platform/physics/Physics.h"

namespace bb {
namespace {
constexpr uint64_t kRescanFrames = 8;
constexpr float kLift = 0.05f;
}  // namespace

BB_REFLECT(FloorScanner) {
    r.Field("Range", &FloorScanner::Range);
    r.Field("WoodFloor", &FloorScanner::WoodFloor);
    r.Field("GrassFloor", &FloorScanner::GrassFloor);
    r.Field("StoneFloor", &FloorScanner::StoneFloor);
    r.Field("GroundFloor", &FloorScanner::GroundFloor);
}

void FloorScanner::Update() {
    const Transform& t = GetTransform();
    // From a little above the feet: a body stands on its floor's face, and a cast that starts on
    // a face counts as starting inside it and never sees that floor.
    const Vec3 down = -t.Up(), origin = t.Position() - down * kLift;
    const float length = Range + kLift;
    RaycastHit hit;
    // An upright body over the level top it last scanned keeps that floor between its turns.
    const bool upright = glm::length(down - Vec3(0, -1, 0)) < 1e-6f;
    const bool ownTurn = (++scans_ + InstanceId()) % kRescanFrames == 0;
    if (!upright || ownTurn || !floor_.Recall(origin, length, hit)) {
        const bool found =
            Physics::Raycast(origin, down, length, hit, Physics::AllLayers, QueryTriggers::Ignore);
        floor_.Remember(origin, length, found && upright ? &hit : nullptr);
        // Without a hit (mid-jump, over a gap) the last floor is kept.
        if (!found)
            return;
    }
    const GameObject& floor = *hit.gameObject;
    WoodFloor = floor.CompareTag(Tags::HousePlayer);
    GrassFloor = floor.CompareTag(Tags::GrassFloor);
    StoneFloor = floor.CompareTag(Tags::StoneFloor);
    GroundFloor = floor.CompareTag(Tags::GroundFloor);
}

}  // namespace bb

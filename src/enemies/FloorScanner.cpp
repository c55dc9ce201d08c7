// Tells what kind of floor a body stands on, for its footstep sounds.
#include "enemies/FloorScanner.h"

#include "flow/SceneVocabulary.h"
#include "platform/physics/Physics.h"

namespace bb {

BB_REFLECT(FloorScanner) {
    r.Field("Range", &FloorScanner::Range);
    r.Field("WoodFloor", &FloorScanner::WoodFloor);
    r.Field("GrassFloor", &FloorScanner::GrassFloor);
    r.Field("StoneFloor", &FloorScanner::StoneFloor);
    r.Field("GroundFloor", &FloorScanner::GroundFloor);
}

void FloorScanner::Update() {
    const Transform& t = GetTransform();
    RaycastHit hit;
    // Without a hit (mid-jump, over a gap) the last floor is kept.
    if (!Physics::Raycast(t.Position(), -t.Up(), Range, hit, Physics::AllLayers,
                          QueryTriggers::Ignore))
        return;
    const GameObject& floor = *hit.gameObject;
    WoodFloor = floor.CompareTag(Tags::HousePlayer);
    GrassFloor = floor.CompareTag(Tags::GrassFloor);
    StoneFloor = floor.CompareTag(Tags::StoneFloor);
    GroundFloor = floor.CompareTag(Tags::GroundFloor);
}

}  // namespace bb

// First-person hands that trail a follow point and turn lazily toward a target.
#include "archery/PlayerHands.h"

namespace bb {

BB_REFLECT(PlayerHands) {
    r.Field("Target", &PlayerHands::Target);
    r.Field("Position", &PlayerHands::Position);
    r.Field("RotationalDamp", &PlayerHands::RotationalDamp);
}

namespace {
// Short enough to feel attached, long enough to show the hands' weight.
constexpr float kFollowTime = 0.05f;
}  // namespace

void PlayerHands::Update() {
    Transform& own = GetTransform();
    const float dt = Time::DeltaTime();
    if (Target) {
        Quat look = Math::LookRotation(Target->Position() - own.Position());
        own.SetRotation(Math::Slerp(own.Rotation(), look, RotationalDamp * dt));
    }
    if (Position) {
        own.SetPosition(Math::SmoothDamp(own.Position(), Position->GetTransform().Position(),
                                         velocity, kFollowTime, dt));
    }
}

}  // namespace bb

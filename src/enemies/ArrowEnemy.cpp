// The homing part of an enemy arrow: flies forward while steering onto the player's hit target.
#include "enemies/ArrowEnemy.h"

#include "archery/Arrow.h"
#include "flow/SceneVocabulary.h"
#include "platform/physics/Collider.h"

namespace bb {

BB_REFLECT(ArrowEnemy) {
    r.Field("Target", &ArrowEnemy::Target);
    r.Field("arrowSpeed", &ArrowEnemy::arrowSpeed);
    r.Field("rotationSpeed", &ArrowEnemy::rotationSpeed);
    r.Field("rotate", &ArrowEnemy::rotate);
    r.Field("MissEffect", &ArrowEnemy::MissEffect);
    r.Field("HitEffect", &ArrowEnemy::HitEffect);
    r.Op("PlayerHit", &ArrowEnemy::PlayerHit);
}

namespace {
// Component-wise blend of two rotations, taking the short way round.
Quat LerpRotation(const Quat& from, Quat to, float t) {
    t = Math::Clamp01(t);
    if (glm::dot(from, to) < 0)
        to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}
}  // namespace

void ArrowEnemy::Start() {
    Target = GameObject::FindWithTag(Tags::TargetPlayer);
}

void ArrowEnemy::Update() {
    if (!Target || spent_)
        return;
    const float dt = Time::DeltaTime();
    Transform& self = GetTransform();
    self.Translate(Vec3(0, 0, arrowSpeed * dt));
    if (rotate) {
        const Vec3 toTarget = Target->GetTransform().Position() - self.Position();
        self.SetRotation(
            LerpRotation(self.Rotation(), Math::LookRotation(toTarget), rotationSpeed * dt));
    }
}

void ArrowEnemy::OnTriggerEnter(Collider& other) {
    if (spent_)
        return;
    if (other.CompareTag(Tags::TargetPlayer)) {
        rotate = false;  // past the target it flies on straight; the player decides the harm
        return;
    }
    if (Arrow::IsLevelLogic(other))
        return;  // waypoints and the like are invisible: it flies on through them
    EndWith(MissEffect);
}

void ArrowEnemy::PlayerHit() {
    if (!spent_)
        EndWith(HitEffect);
}

void ArrowEnemy::EndWith(const Ref<GameObject>& effect) {
    spent_ = true;
    if (effect)
        Instantiate(*effect, GetTransform().Position(), Quat(1, 0, 0, 0));
    GetGameObject().SetActive(false);
    Destroy(&GetGameObject());
}

}  // namespace bb

// The body of an enemy creature: locomotion, health by hit zone, death into a ragdoll, footsteps.
#include "enemies/ThirdPersonCharacter.h"

#include <cmath>

#include "economy/ItemKeys.h"
#include "enemies/AICharacterControl.h"
#include "enemies/Enderman.h"
#include "enemies/FloorScanner.h"
#include "enemies/HitReaction.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"

namespace bb {

BB_REFLECT(ThirdPersonCharacter) {
    r.Field("HP", &ThirdPersonCharacter::HP);
    r.Field("HeadDamage", &ThirdPersonCharacter::HeadDamage);
    r.Field("BodyDamage", &ThirdPersonCharacter::BodyDamage);
    r.Field("LimbDamage", &ThirdPersonCharacter::LimbDamage);
    r.Field("HitHead", &ThirdPersonCharacter::HitHead);
    r.Field("HitBody", &ThirdPersonCharacter::HitBody);
    r.Field("HitLimb", &ThirdPersonCharacter::HitLimb);
    r.Field("DamageMultiplierStone", &ThirdPersonCharacter::DamageMultiplierStone);
    r.Field("DamageMultiplierIron", &ThirdPersonCharacter::DamageMultiplierIron);
    r.Field("DamageMultiplierGold", &ThirdPersonCharacter::DamageMultiplierGold);
    r.Field("DamageMultiplierDiamond", &ThirdPersonCharacter::DamageMultiplierDiamond);
    r.Field("BoneRigidBodies", &ThirdPersonCharacter::BoneRigidBodies);
    r.Field("DieDirection", &ThirdPersonCharacter::DieDirection);
    r.Field("ExplosionDirection", &ThirdPersonCharacter::ExplosionDirection);
    r.Field("m_AudioSource", &ThirdPersonCharacter::m_AudioSource);
    r.Field("FootStep1", &ThirdPersonCharacter::FootStep1);
    r.Field("FootStep2", &ThirdPersonCharacter::FootStep2);
    r.Field("m_MovingTurnSpeed", &ThirdPersonCharacter::m_MovingTurnSpeed);
    r.Field("m_StationaryTurnSpeed", &ThirdPersonCharacter::m_StationaryTurnSpeed);
    r.Field("m_JumpPower", &ThirdPersonCharacter::m_JumpPower);
    r.Field("m_GravityMultiplier", &ThirdPersonCharacter::m_GravityMultiplier);
    r.Field("m_RunCycleLegOffset", &ThirdPersonCharacter::m_RunCycleLegOffset);
    r.Field("m_MoveSpeedMultiplier", &ThirdPersonCharacter::m_MoveSpeedMultiplier);
    r.Field("m_AnimSpeedMultiplier", &ThirdPersonCharacter::m_AnimSpeedMultiplier);
    r.Field("m_GroundCheckDistance", &ThirdPersonCharacter::m_GroundCheckDistance);
    r.Op("Hitted", &ThirdPersonCharacter::Hitted);
    r.Op("Die", &ThirdPersonCharacter::Die);
    r.Op("DieExplosion", &ThirdPersonCharacter::DieExplosion);
    r.Op("RagdollOn", &ThirdPersonCharacter::RagdollOn);
    r.Op("BonePhysicOn", &ThirdPersonCharacter::BonePhysicOn);
    r.Op("BonePhysicOff", &ThirdPersonCharacter::BonePhysicOff);
    r.Op("DamageMultiply", &ThirdPersonCharacter::DamageMultiply);
    r.Op("Step", &ThirdPersonCharacter::Step);
}

namespace {
constexpr float kGravity = 9.81f;
constexpr float kGroundSkin = 0.02f;   // how far past its length the ground probe still counts
constexpr float kRisingSpeed = 0.05f;  // slower upward drift than this is resting, not a jump
constexpr float kMaxPassedMove = 4;    // agent speeds up to this reach the animator unchanged
constexpr float kDampTime = 0.1f;
// A standing capsule meets a ceiling too low for it only when something pushes it there, and a
// body at rest keeps its floor: both are looked at every few moves, each body on its own turn.
constexpr uint64_t kStandingHeadroomMoves = 8;
constexpr uint64_t kRestingGroundMoves = 8;
// A walking body over the level top it last stood on knows its floor without a cast; it casts
// anyway on its own turn, for what may have come between.
constexpr uint64_t kRememberedFloorMoves = 8;
constexpr float kRestingSpeed = 0.01f;

}  // namespace

void ThirdPersonCharacter::Awake() {
    // The hit zones overlap the body and each other all the time: nothing here wants to hear it.
    Physics::QuietTriggersWithin(GetGameObject());
    BonePhysicOff();
}

void ThirdPersonCharacter::Start() {
    DamageMultiply();
    m_Animator = GetComponent<Animator>();
    m_Rigidbody = GetComponent<Rigidbody>();
    m_Capsule = GetComponent<CapsuleCollider>();
    if (m_Capsule) {
        m_CapsuleHeight = m_Capsule->height;
        m_CapsuleCenter = m_Capsule->center;
    }
    if (m_Rigidbody)
        m_Rigidbody->SetFreezeRotation(true);
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::DamageMultiply() {
    const float factors[4] = {DamageMultiplierStone, DamageMultiplierIron, DamageMultiplierGold,
                              DamageMultiplierDiamond};
    const auto& keys = Items::BetterBowKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!Prefs::HasKey(keys[i]))
            continue;
        HeadDamage *= factors[i];
        BodyDamage *= factors[i];
        LimbDamage *= factors[i];
    }
}

// ---- damage and death ----

void ThirdPersonCharacter::Hitted() {
    if (GetComponent<Enderman>())
        return;  // endermen cannot be shot dead
    if (HitHead)
        HP -= HeadDamage;
    if (HitBody)
        HP -= BodyDamage;
    if (HitLimb)
        HP -= LimbDamage;
    auto* reaction = GetComponent<HitReaction>();
    if (HP <= 0) {
        if (reaction && !IsDead())
            reaction->React(false);
        Die();
        return;
    }
    if (reaction)
        reaction->React(true);
    static const char* const kImpacts[4] = {"impact1", "impact2", "impact3", "impact4"};
    const int which = Random::Range(0, 4);
    if (m_Animator && m_Animator->Enabled())
        m_Animator->SetTrigger(kImpacts[which]);
}

bool ThirdPersonCharacter::IsDead() const {
    if (auto* ai = GetComponent<AICharacterControl>())
        return ai->Dead;
    return dead_;
}

void ThirdPersonCharacter::BeginDeath() {
    auto* ai = GetComponent<AICharacterControl>();
    if (ai)
        ai->StopAgr();
    NavMeshAgent* agent = ai ? ai->agent() : GetComponentInChildren<NavMeshAgent>(true);
    if (agent)
        agent->speed = 0;
    RagdollOn();
}

void ThirdPersonCharacter::FinishDeath() {
    dead_ = true;
    auto* ai = GetComponent<AICharacterControl>();
    if (ai)
        ai->Dead = true;
    if (m_Animator)
        m_Animator->SetBool("Die", true);
    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    WinChecker* checker = hub ? hub->GetComponent<WinChecker>() : nullptr;
    if (!checker)
        return;
    checker->KillEnemy();
    if (!ai)
        return;
    if (ai->Zombie)
        ++checker->DeadZombies;
    if (ai->Creeper)
        ++checker->DeadCreepers;
    if (ai->Skeleton)
        ++checker->DeadSkeletons;
    if (ai->Pillager)
        ++checker->DeadPillagers;
}

void ThirdPersonCharacter::Die() {
    if (IsDead())
        return;  // a body dies once
    BeginDeath();
    if (BoneRigidBodies.size() > 5 && BoneRigidBodies[5]) {
        Rigidbody* bone = BoneRigidBodies[5].Get();
        const Vec3 push = DieDirection ? DieDirection->GetTransform().Forward() : Vec3(0);
        bone->AddForce(push * static_cast<float>(Random::Range(40, 120)), ForceMode::Impulse);
        bone->AddForce(GetTransform().Up() * static_cast<float>(Random::Range(40, 120)),
                       ForceMode::Impulse);
    }
    FinishDeath();
}

void ThirdPersonCharacter::DieExplosion() {
    if (GetGameObject().CompareTag(Tags::Enderman))
        return;
    // The ragdoll stops the root detecting contacts, so a blast only reaches a living body; the
    // check also covers a dead body touched by a blast in the same step it died.
    if (IsDead())
        return;
    BeginDeath();
    if (BoneRigidBodies.size() > 5 && BoneRigidBodies[5]) {
        Rigidbody* bone = BoneRigidBodies[5].Get();
        bone->AddForce(ExplosionDirection * static_cast<float>(Random::Range(10, 20)),
                       ForceMode::Impulse);
        bone->AddForce(GetTransform().Up() * static_cast<float>(Random::Range(100, 150)),
                       ForceMode::Impulse);
    }
    FinishDeath();
}

void ThirdPersonCharacter::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().CompareTag(Tags::Explosion))
        return;
    ExplosionDirection = GetTransform().Position() - other.GetTransform().Position();
    DieExplosion();
}

void ThirdPersonCharacter::RagdollOn() {
    BonePhysicOn();
    if (m_Rigidbody) {
        m_Rigidbody->SetKinematic(true);
        m_Rigidbody->SetDetectCollisions(false);
    }
    if (m_Animator)
        m_Animator->SetEnabled(false);
    if (auto* ai = GetComponent<AICharacterControl>())
        ai->SetEnabled(false);
}

namespace {
// An animated bone's solid box would stop arrows and walkers short of the hit zones, so it only
// takes part in contacts while the body is a ragdoll.
void SetBoneSolid(Rigidbody& bone, bool solid) {
    for (auto* collider : bone.GetGameObject().GetComponents<Collider>()) {
        if (!collider->isTrigger)
            collider->SetEnabled(solid);
    }
}
}  // namespace

void ThirdPersonCharacter::BonePhysicOn() {
    for (auto& bone : BoneRigidBodies) {
        if (!bone)
            continue;
        SetBoneSolid(*bone, true);
        bone->SetUseGravity(true);
        bone->SetKinematic(false);
    }
}

void ThirdPersonCharacter::BonePhysicOff() {
    for (auto& bone : BoneRigidBodies) {
        if (!bone)
            continue;
        bone->SetUseGravity(false);
        bone->SetKinematic(true);
        SetBoneSolid(*bone, false);
    }
}

// ---- footsteps ----

void ThirdPersonCharacter::Step() {
    if (!m_AudioSource)
        return;
    if (auto* floor = GetComponent<FloorScanner>()) {
        if (floor->WoodFloor && !FootStep1.empty())
            m_AudioSource->SetClip(FootStep1[Random::Range(0, static_cast<int>(FootStep1.size()))]);
        if (floor->GrassFloor && !FootStep2.empty())
            m_AudioSource->SetClip(FootStep2[Random::Range(0, static_cast<int>(FootStep2.size()))]);
    }
    m_AudioSource->PlayOneShot(m_AudioSource->clip);
}

// ---- locomotion ----

void ThirdPersonCharacter::Move(Vec3 move, bool crouch, bool jump) {
    if (Math::Magnitude(move) > kMaxPassedMove)
        move = Math::Normalized(move);
    const bool resting = Math::Magnitude(move) < 1e-6f && m_IsGrounded && groundKnown_ &&
                         (!m_Rigidbody || Math::Magnitude(m_Rigidbody->Velocity()) < kRestingSpeed);
    move = GetTransform().InverseTransformDirection(move);
    ++moves_;
    if (!resting || OwnTurn(kRestingGroundMoves))
        CheckGroundStatus();
    move = Math::ProjectOnPlane(move, m_GroundNormal);
    m_TurnAmount = std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;
    ApplyExtraTurnRotation();
    if (m_IsGrounded)
        HandleGroundedMovement(crouch, jump);
    else
        HandleAirborneMovement();
    headroomKnown_ = false;
    // Standing and staying up: the last look at the headroom holds between turns.
    if (!crouch && !m_Crouching && standingClear_ && !OwnTurn(kStandingHeadroomMoves)) {
        headroomKnown_ = true;
        headroomBlocked_ = false;
    }
    ScaleCapsuleForCrouching(crouch);
    PreventStandingInLowHeadroom();
    UpdateAnimator(move);
}

bool ThirdPersonCharacter::OwnTurn(uint64_t period) const {
    // Counted in moves, not frames, and offset by the body's id, so that bodies take turns.
    return (moves_ + InstanceId()) % period == 0;
}

void ThirdPersonCharacter::CheckGroundStatus() {
    groundKnown_ = true;
    RaycastHit hit;
    const Vec3 origin = GetTransform().Position() + Vec3(0, 0.1f, 0);
    // The probe's end lies exactly on the floor of a body at rest: a skin past it makes the
    // floor count.
    const float length = m_GroundCheckDistance + kGroundSkin;
    bool grounded = !OwnTurn(kRememberedFloorMoves) && floor_.Recall(origin, length, hit);
    if (!grounded) {
        grounded = Physics::Raycast(origin, Vec3(0, -1, 0), length, hit, Physics::AllLayers,
                                    QueryTriggers::Ignore);
        floor_.Remember(origin, length, grounded ? &hit : nullptr);
    }
    if (grounded) {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
        m_RootMotion = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = Vec3(0, 1, 0);
        m_RootMotion = false;
    }
}

void ThirdPersonCharacter::ApplyExtraTurnRotation() {
    const float turnSpeed =
        Math::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, Math::Clamp01(m_ForwardAmount));
    GetTransform().Rotate(Vec3(0, m_TurnAmount * turnSpeed * Time::DeltaTime(), 0));
}

void ThirdPersonCharacter::HandleGroundedMovement(bool crouch, bool jump) {
    const bool inGroundedState = m_Animator && m_Animator->IsInState("Grounded");
    if (!jump || crouch || !inGroundedState)
        return;
    if (m_Rigidbody) {
        Vec3 v = m_Rigidbody->Velocity();
        m_Rigidbody->SetVelocity(Vec3(v.x, m_JumpPower, v.z));
    }
    m_IsGrounded = false;
    m_RootMotion = false;
    m_GroundCheckDistance = 0.1f;
}

void ThirdPersonCharacter::HandleAirborneMovement() {
    const float vy = m_Rigidbody ? m_Rigidbody->Velocity().y : 0.0f;
    if (m_Rigidbody && !m_Rigidbody->IsKinematic())
        m_Rigidbody->AddForce(Vec3(0, -kGravity * (m_GravityMultiplier - 1), 0));
    // A body resting after a landing has no vertical speed at all: that is not rising.
    m_GroundCheckDistance = vy < kRisingSpeed ? m_OrigGroundCheckDistance : 0.01f;
}

bool ThirdPersonCharacter::HeadroomBlocked() {
    // The world does not change within one move, so one cast answers both of its checks.
    if (headroomKnown_)
        return headroomBlocked_;
    headroomKnown_ = true;
    headroomBlocked_ = HeadroomCast();
    standingClear_ = !headroomBlocked_ && !m_Crouching;
    return headroomBlocked_;
}

bool ThirdPersonCharacter::HeadroomCast() const {
    if (!m_Capsule)
        return false;
    const float radius = m_Capsule->radius * k_Half;
    const Vec3 base =
        m_Rigidbody ? m_Rigidbody->GetTransform().Position() : GetTransform().Position();
    RaycastHit hit;
    return Physics::SphereCast(base + Vec3(0, radius, 0), radius, Vec3(0, 1, 0), hit,
                               m_CapsuleHeight - radius, Physics::AllLayers, QueryTriggers::Ignore);
}

void ThirdPersonCharacter::ScaleCapsuleForCrouching(bool crouch) {
    if (m_IsGrounded && crouch) {
        if (m_Crouching || !m_Capsule)
            return;
        m_Capsule->height = m_CapsuleHeight * k_Half;
        m_Capsule->center = m_CapsuleCenter * k_Half;
        m_Crouching = true;
        return;
    }
    if (HeadroomBlocked()) {
        m_Crouching = true;
        return;
    }
    if (m_Capsule) {
        m_Capsule->height = m_CapsuleHeight;
        m_Capsule->center = m_CapsuleCenter;
    }
    m_Crouching = false;
}

void ThirdPersonCharacter::PreventStandingInLowHeadroom() {
    if (!m_Crouching && HeadroomBlocked())
        m_Crouching = true;
}

void ThirdPersonCharacter::UpdateAnimator(const Vec3& move) {
    if (!m_Animator || !m_Animator->Enabled())
        return;
    Animator& a = *m_Animator;
    // Damped toward the new amounts over about kDampTime, as the blend trees expect.
    const float dt = Time::DeltaTime();
    const float k = dt > 0 ? Math::Clamp01(dt / kDampTime) : 1.0f;
    a.SetFloat("Forward", Math::Lerp(a.GetFloat("Forward"), m_ForwardAmount, k));
    a.SetFloat("Turn", Math::Lerp(a.GetFloat("Turn"), m_TurnAmount, k));
    a.SetBool("Crouch", m_Crouching);
    a.SetBool("OnGround", m_IsGrounded);
    if (!m_IsGrounded) {
        a.SetFloat("Jump", m_Rigidbody ? m_Rigidbody->Velocity().y : 0.0f);
    } else {
        const float runCycle = Math::Repeat(a.NormalizedTime() + m_RunCycleLegOffset, 1);
        const float jumpLeg = (runCycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
        a.SetFloat("JumpLeg", jumpLeg);
    }
    const bool moving = Math::Magnitude(move) > 0;
    a.SetSpeed(m_IsGrounded && moving ? m_AnimSpeedMultiplier : 1.0f);
}

void ThirdPersonCharacter::OnAnimatorMove(Animator& animator) {
    const float dt = Time::DeltaTime();
    if (!m_IsGrounded || dt <= 0 || !m_Rigidbody || m_Rigidbody->IsKinematic())
        return;
    Vec3 v = animator.DeltaPosition() * m_MoveSpeedMultiplier / dt;
    v.y = m_Rigidbody->Velocity().y;
    m_Rigidbody->SetVelocity(v);
}

}  // namespace bb

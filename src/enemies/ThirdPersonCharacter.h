// The body of an enemy creature: locomotion, health by hit zone, death into a ragdoll, footsteps.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/FloorMemo.h"
#include "platform/scene/Engine.h"

namespace bb {

class AudioSource;
class CapsuleCollider;
class Rigidbody;

class ThirdPersonCharacter : public Behaviour, public RootMotionReceiver {
    BB_COMPONENT(ThirdPersonCharacter, Behaviour)
  public:
    float HP = 0;
    float HeadDamage = 0;
    float BodyDamage = 0;
    float LimbDamage = 0;
    // Set by an arrow around a single Hitted call: which zone it reached.
    bool HitHead = false;
    bool HitBody = false;
    bool HitLimb = false;
    float DamageMultiplierStone = 1.05f;
    float DamageMultiplierIron = 1.2f;
    float DamageMultiplierGold = 1.25f;
    float DamageMultiplierDiamond = 2.0f;
    /// Ragdoll bones; the sixth takes the death impulses.
    std::vector<Ref<Rigidbody>> BoneRigidBodies;
    Ref<GameObject> DieDirection;  // the last arrow that hit; its forward pushes the corpse
    Vec3 ExplosionDirection{0};    // body minus blast position; nearer blasts push less
    Ref<AudioSource> m_AudioSource;
    std::vector<ClipRef> FootStep1;  // wood
    std::vector<ClipRef> FootStep2;  // grass
    Ref<Animator> m_Animator;

    float m_MovingTurnSpeed = 360;
    float m_StationaryTurnSpeed = 180;
    float m_JumpPower = 12;
    float m_GravityMultiplier = 2;
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1;
    float m_AnimSpeedMultiplier = 1;
    float m_GroundCheckDistance = 0.1f;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnAnimatorMove(Animator& animator) override;

    /// One locomotion step toward `move` (world space, length up to 4 passes unchanged).
    void Move(Vec3 move, bool crouch, bool jump);
    /// One arrow hit on the zone whose flag is set.
    void Hitted();
    void Die();
    void DieExplosion();
    void RagdollOn();
    void BonePhysicOn();
    void BonePhysicOff();
    /// Applies the equipped bow's factor to the zone damages; once, before the first frame.
    void DamageMultiply();
    /// One footstep, bound to walk and run animation events.
    void Step();

    /// True once the body has died.
    bool IsDead() const;
    bool IsGrounded() const { return m_IsGrounded; }
    float ForwardAmount() const { return m_ForwardAmount; }
    float TurnAmount() const { return m_TurnAmount; }
    bool IsCrouching() const { return m_Crouching; }

  private:
    static constexpr float k_Half = 0.5f;

    void CheckGroundStatus();
    /// True on one move in `period` of this body.
    bool OwnTurn(uint64_t period) const;
    void ApplyExtraTurnRotation();
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    void ScaleCapsuleForCrouching(bool crouch);
    void PreventStandingInLowHeadroom();
    bool HeadroomBlocked();
    bool HeadroomCast() const;
    void UpdateAnimator(const Vec3& move);
    void BeginDeath();
    void FinishDeath();

    Ref<Rigidbody> m_Rigidbody;
    Ref<CapsuleCollider> m_Capsule;
    bool m_IsGrounded = true;
    float m_OrigGroundCheckDistance = 0.1f;
    float m_TurnAmount = 0;
    float m_ForwardAmount = 0;
    Vec3 m_GroundNormal{0, 1, 0};
    float m_CapsuleHeight = 2;
    Vec3 m_CapsuleCenter{0, 1, 0};
    bool m_Crouching = false;
    bool m_RootMotion = true;
    bool dead_ = false;           // a body without an AI still dies once
    bool headroomKnown_ = false;  // within the current Move
    bool headroomBlocked_ = false;
    bool standingClear_ = false;  // the last headroom cast of a standing body found room
    bool groundKnown_ = false;    // the ground probe has run once
    uint64_t moves_ = 0;
    FloorMemo floor_;
};

}  // namespace bb

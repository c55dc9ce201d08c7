// The walking player: capsule movement, jump, crouch, camera bob, footsteps and mouse look.
#pragma once

#include <vector>

#include "archery/CameraBob.h"
#include "archery/MouseLook.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Engine.h"

namespace bb {

class Camera;
class DinamicJoystick;

class FirstPersonController : public Behaviour, public ControllerHitReceiver {
    BB_COMPONENT(FirstPersonController, Behaviour)
  public:
    /// Desktop controls: keyboard axes, mouse look, locked pointer, no on-screen controls.
    bool PcControls = false;
    /// Picks m_WalkSpeed (true) or m_RunSpeed (false).
    bool m_IsWalking = false;
    float m_WalkSpeed = 0;
    float m_RunSpeed = 0;
    /// The speeds taken at start; standing up from a crouch restores them.
    float normalWalkSpeed = 0;
    float normalRunSpeed = 0;
    float m_RunstepLenghten = 0;
    float m_JumpSpeed = 0;
    float m_StickToGroundForce = 0;
    float m_GravityMultiplier = 0;
    MouseLook m_MouseLook;
    bool m_UseHeadBob = false;
    HeadBob m_HeadBob;
    LandingDip m_JumpBob;
    float m_StepInterval = 0;
    std::vector<ClipRef> m_FootstepSounds;
    ClipRef m_JumpSound;
    ClipRef m_LandSound;

    Ref<Camera> m_Camera;
    bool m_Jump = false;
    Vec2 m_Input{0};
    Vec3 m_MoveDir{0};
    Ref<CharacterController> m_CharacterController;
    CollisionFlags m_CollisionFlags = CollisionFlags::None;
    bool m_PreviouslyGrounded = false;
    Vec3 m_OriginalCameraPosition{0};
    float m_StepCycle = 0;
    float m_NextStep = 0;
    bool m_Jumping = false;
    Ref<AudioSource> m_AudioSource;
    Ref<DinamicJoystick> DJstick;
    float horizontal = 0;
    float vertical = 0;

    /// While true the mouse does not turn the view.
    bool LockRotateView = false;
    bool crouch = false;
    /// While true a crouching player cannot stand up.
    bool crouchLimiter = false;
    /// The enemy that the turn mode faces.
    Ref<Transform> viewDirectionMarker;
    /// The camera object that the turn mode pitches.
    Ref<GameObject> PlayerCam;
    /// Turn mode: body and camera ease toward the first enemy.
    bool Catch = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override;

    /// Toggles crouching; standing up is refused while crouchLimiter.
    void Crouch();
    /// One frame of the turn toward the first enemy.
    void Turn();
    /// Desktop only: freezes the view and faces the body and camera straight ahead.
    void RestoreLook();
    /// Desktop only: lets the mouse turn the view again.
    void UnlockView();

  private:
    float GetInput();
    void ProgressStepCycle(float speed);
    void PlayFootStepAudio();
    void PlayLandingSound();
    void PlayJumpSound();
    void UpdateCameraPosition(float speed);
    /// The speed's factor in the step cycle and the head bob: 1 walking, m_RunstepLenghten
    /// running.
    float StepFactor() const { return m_IsWalking ? 1.0f : m_RunstepLenghten; }

    RoutineHandle dip_;
};

}  // namespace bb

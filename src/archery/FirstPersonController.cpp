// The walking player: capsule movement, jump, crouch, camera bob, footsteps and mouse look.
#include "archery/FirstPersonController.h"

#include <utility>

#include "archery/DinamicJoystick.h"
#include "flow/SceneVocabulary.h"
#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace bb {

// Drives the player in two rhythms. Each frame, Update turns the view, latches a jump press and
// reacts to landing or leaving the ground. Each physics step, FixedUpdate turns the input into a
// velocity kept in m_MoveDir, moves the capsule by it, then advances the footsteps and the camera
// bob from the speed the capsule reached. The two halves meet in m_Jump, m_Jumping and m_MoveDir,
// which both write. Start must run first, as it finds the capsule, camera, audio source and
// joystick and records the rest values that the bob and crouching return to.
BB_REFLECT(FirstPersonController) {
    r.Field("PcControls", &FirstPersonController::PcControls);
    r.Field("m_IsWalking", &FirstPersonController::m_IsWalking);
    r.Field("m_WalkSpeed", &FirstPersonController::m_WalkSpeed);
    r.Field("m_RunSpeed", &FirstPersonController::m_RunSpeed);
    r.Field("m_RunstepLenghten", &FirstPersonController::m_RunstepLenghten);
    r.Field("m_JumpSpeed", &FirstPersonController::m_JumpSpeed);
    r.Field("m_StickToGroundForce", &FirstPersonController::m_StickToGroundForce);
    r.Field("m_GravityMultiplier", &FirstPersonController::m_GravityMultiplier);
    r.Field("m_MouseLook", &FirstPersonController::m_MouseLook);
    r.Field("m_UseHeadBob", &FirstPersonController::m_UseHeadBob);
    r.Field("m_HeadBob", &FirstPersonController::m_HeadBob);
    r.Field("m_JumpBob", &FirstPersonController::m_JumpBob);
    r.Field("m_StepInterval", &FirstPersonController::m_StepInterval);
    r.Field("m_FootstepSounds", &FirstPersonController::m_FootstepSounds);
    r.Field("m_JumpSound", &FirstPersonController::m_JumpSound);
    r.Field("m_LandSound", &FirstPersonController::m_LandSound);
    r.Field("LockRotateView", &FirstPersonController::LockRotateView);
    r.Field("crouch", &FirstPersonController::crouch);
    r.Field("crouchLimiter", &FirstPersonController::crouchLimiter);
    r.Field("viewDirectionMarker", &FirstPersonController::viewDirectionMarker);
    r.Field("PlayerCam", &FirstPersonController::PlayerCam);
    r.Field("Catch", &FirstPersonController::Catch);
    r.Op("Crouch", &FirstPersonController::Crouch);
    r.Op("Turn", &FirstPersonController::Turn);
    r.Op("RestoreLook", &FirstPersonController::RestoreLook);
    r.Op("UnlockView", &FirstPersonController::UnlockView);
}

namespace {
// Scales the whole object's height, so everything parented under it is squashed as well.
constexpr float kCrouchHeightScale = 0.3f;
constexpr float kCrouchSpeed = 1;
// Share of the remaining angle closed per second: at 60 frames a second, 6 / 60 turns a tenth of
// what is left each frame.
constexpr float kTurnRate = 6;
constexpr float kPushShare = 0.1f;
// Below this a camera move is rounding from the capsule resting on the ground, not walking.
constexpr float kStillSpeed = 1e-3f;

}  // namespace

// Runs before Start, which reads PcControls to choose between the locked pointer and the touch
// set-up.
void FirstPersonController::Awake() {
    // On a touch screen the joystick and the drag panel are the only way to walk and look.
    if (Application::TouchControls())
        PcControls = false;
}

void FirstPersonController::Start() {
    // The menu needs a visible, free pointer, so desktop play hides it only in the other scenes.
    if (SceneManager::GetActiveScene().name != Scenes::Menu && PcControls) {
        if (GameObject* controls = GameObject::FindWithTag(Tags::Controls))
            controls->SetActive(false);
        Cursor::SetLockState(CursorLockMode::Locked);
        Cursor::SetVisible(false);
    }
    m_CharacterController = GetComponent<CharacterController>();
    // The player's own camera is its view; a rig elsewhere in the scene is the fallback.
    m_Camera = GetComponentInChildren<Camera>();
    if (!m_Camera)
        m_Camera = Camera::Main();
    if (m_Camera) {
        // The camera's local rest position, read before any bob moves it. UpdateCameraPosition
        // measures its standing height from this value, so a later reading would build the bob
        // into it.
        m_OriginalCameraPosition = m_Camera->GetTransform().LocalPosition();
        m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
        m_MouseLook.Init(GetTransform(), m_Camera->GetTransform());
    } else {
        Log::Warning("FirstPersonController on '" + GetGameObject().Name() +
                     "': no camera to look through");
    }
    m_Jumping = false;
    m_StepCycle = 0;
    m_NextStep = 0;
    m_AudioSource = GetComponent<AudioSource>();
    DJstick = DinamicJoystick::FirstInScene();
    // Crouch overwrites both speeds, so the standing values are kept here. A speed changed after
    // Start is lost at the next stand-up unless these copies change too.
    normalWalkSpeed = m_WalkSpeed;
    normalRunSpeed = m_RunSpeed;
    if (!GameObject::FindWithTag(Tags::CameraHead)) {
        Log::Warning(std::string("FirstPersonController on '") + GetGameObject().Name() +
                     "': the scene has no object tagged \"" + Tags::CameraHead + "\"");
    }
    // Touch play keeps the mouse look locked for good: UnlockView does nothing without PcControls.
    if (PcControls)
        m_MouseLook.lockCursor = true;
    else
        LockRotateView = true;
}

void FirstPersonController::Update() {
    // The player's field of view, changed from the settings screen over this very scene.
    if (m_Camera)
        m_Camera->fieldOfView = Settings::Current().GetFloat("video.fov");
    if (!LockRotateView && PcControls && m_Camera)
        m_MouseLook.LookRotation(GetTransform(), m_Camera->GetTransform());
    // A button-down lasts one frame and a physics step may not fall in it, so the press is held
    // until FixedUpdate spends it on a jump.
    if (!m_Jump)
        m_Jump = Input::GetButtonDown("Jump");

    bool grounded = m_CharacterController && m_CharacterController->IsGrounded();
    // The frame of touching down. A dip still running from an earlier landing is stopped first, so
    // that two routines never drive m_JumpBob at once.
    if (!m_PreviouslyGrounded && grounded) {
        if (dip_)
            StopCoroutine(dip_);
        dip_ = StartCoroutine(m_JumpBob.DoBobCycle());
        PlayLandingSound();
        m_MoveDir.y = 0;
        m_Jumping = false;
    }
    // Walking off an edge without a jump. FixedUpdate has been holding the vertical speed at
    // -m_StickToGroundForce; clearing it lets the fall start from rest instead of with a downward
    // jerk.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded)
        m_MoveDir.y = 0;
    m_PreviouslyGrounded = grounded;

    // This local is the key press of this frame and hides the member of the same name, which holds
    // whether the player is crouched.
    const bool crouch =
        Input::GetActionDown(Action::Crouch) || Input::GetPadActionDown(Action::Crouch);
    // While a control is being rebound, the key pressed belongs to the settings screen and must
    // not crouch the player.
    if (crouch && !InputSystem::Get().rebinding)
        Crouch();
    if (Catch)
        Turn();
}

// Stores the move direction in m_Input and returns the speed to use with it. Input longer than 1
// is shortened to 1: two keys giving (1, 1) have a squared length of 2 and become about (0.71,
// 0.71). Shorter input is left as it is.
float FirstPersonController::GetInput() {
    if (PcControls) {
        horizontal = Input::GetAxis("Horizontal");
        vertical = Input::GetAxis("Vertical");
    } else if (DJstick) {
        horizontal = DJstick->Horizontal();
        vertical = DJstick->Vertical();
    } else {
        horizontal = vertical = 0;
    }
    float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
    m_Input = Vec2(horizontal, vertical);
    if (glm::dot(m_Input, m_Input) > 1) {
        float length = glm::length(m_Input);
        m_Input = length > 1e-5f ? m_Input / length : Vec2(0);
    }
    return speed;
}

void FirstPersonController::FixedUpdate() {
    const float dt = Time::DeltaTime();
    float speed = GetInput();
    Transform& body = GetTransform();
    Vec3 desiredMove = body.Forward() * m_Input.y + body.Right() * m_Input.x;

    CharacterController* cc = m_CharacterController.Get();
    if (cc) {
        // Walk along the ground's slope rather than into it or off it.
        RaycastHit hit;
        // Sweeps a ball of the capsule's radius down half its height to find the ground's normal.
        // Triggers are ignored so that a trigger volume is not taken for ground.
        if (Physics::SphereCast(body.Position(), cc->radius, -Math::Up, hit, cc->height / 2,
                                Physics::AllLayers, QueryTriggers::Ignore)) {
            desiredMove = Math::ProjectOnPlane(desiredMove, hit.normal);
        }
    }
    // Only the direction is kept, so the size of the input does not scale the speed. The small
    // threshold avoids normalizing a zero vector when there is no input.
    desiredMove = glm::length(desiredMove) > 1e-5f ? glm::normalize(desiredMove) : Vec3(0);
    // Only x and z come from the slope direction. Straight up a 30 degree slope the unit vector
    // has a horizontal part of 0.87, so the horizontal speed is 0.87 of the full one.
    m_MoveDir.x = desiredMove.x * speed;
    m_MoveDir.z = desiredMove.z * speed;

    if (cc && cc->IsGrounded()) {
        // A steady downward push keeps the capsule in contact on descents. It is set afresh each
        // step, so it does not build up as gravity does in the air.
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump) {
            m_MoveDir.y = m_JumpSpeed;
            PlayJumpSound();
            m_Jump = false;
            m_Jumping = true;
        }
    } else {
        // Gravity adds to the velocity here and the velocity is multiplied by dt again in Move,
        // which gives an accelerating fall.
        m_MoveDir += Physics::Gravity() * m_GravityMultiplier * dt;
    }
    if (cc && cc->Enabled())
        m_CollisionFlags = cc->Move(m_MoveDir * dt);

    // Both calls read the capsule's velocity, so they come after Move to see this step's motion.
    ProgressStepCycle(speed);
    UpdateCameraPosition(speed);
    if (m_MouseLook.lockCursor)
        m_MouseLook.UpdateCursorLock();
}

// Counts up by actual speed plus chosen speed, so faster movement brings steps closer together.
// Moving at 5 with speed 5 and factor 1 adds 10 a second; an interval of 5 then gives a step every
// half second. Being carried without input adds nothing.
void FirstPersonController::ProgressStepCycle(float speed) {
    const float dt = Time::DeltaTime();
    Vec3 velocity = m_CharacterController ? m_CharacterController->Velocity() : Vec3(0);
    if (glm::length(velocity) > 0 && (m_Input.x != 0 || m_Input.y != 0))
        m_StepCycle += (glm::length(velocity) + speed * StepFactor()) * dt;
    if (!(m_StepCycle > m_NextStep))
        return;
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

// In the air the step is dropped silently, although the caller has already scheduled the next one.
void FirstPersonController::PlayFootStepAudio() {
    if (!m_CharacterController || !m_CharacterController->IsGrounded())
        return;
    // The draw below starts at index 1, so it needs at least two clips.
    if (!m_AudioSource || m_FootstepSounds.size() < 2)
        return;
    // Clip 0 is the one just played: it sits out the next draw.
    int n = Random::Range(1, static_cast<int>(m_FootstepSounds.size()));
    m_AudioSource->clip = m_FootstepSounds[n];
    m_AudioSource->PlayOneShot(m_AudioSource->clip);
    // With clips A, B, C, D and n = 2 the order becomes C, B, A, D: C cannot come up next, while A
    // can again.
    std::swap(m_FootstepSounds[n], m_FootstepSounds[0]);
}

void FirstPersonController::PlayLandingSound() {
    if (m_AudioSource) {
        m_AudioSource->clip = m_LandSound;
        m_AudioSource->Play();
    }
    // Replaces whatever wait was left, so the next footstep comes half a cycle unit after the
    // landing.
    m_NextStep = m_StepCycle + 0.5f;
}

void FirstPersonController::PlayJumpSound() {
    if (!m_AudioSource)
        return;
    m_AudioSource->clip = m_JumpSound;
    m_AudioSource->Play();
}

// Places the camera for this step. The landing dip is subtracted in both branches, so it also
// shows when the player lands and stands still.
void FirstPersonController::UpdateCameraPosition(float speed) {
    if (!m_UseHeadBob || !m_Camera)
        return;
    Transform& camera = m_Camera->GetTransform();
    CharacterController* cc = m_CharacterController.Get();
    float moving = cc ? glm::length(cc->Velocity()) : 0;
    Vec3 position;
    // A missing capsule gives a speed of 0, so the short circuit keeps cc from being dereferenced
    // when null.
    if (moving > kStillSpeed && cc->IsGrounded()) {
        position = m_HeadBob.DoHeadBob(moving + speed * StepFactor(), Time::DeltaTime());
        position.y -= m_JumpBob.Offset();
    } else {
        // Standing or airborne, the sideways bob stays where it stopped and only the height
        // returns to rest.
        position = camera.LocalPosition();
        position.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
    }
    camera.SetLocalPosition(position);
}

void FirstPersonController::Crouch() {
    if (crouch) {
        if (crouchLimiter)
            return;
        crouch = false;
        GetTransform().SetLocalScale(Vec3(1));
        m_WalkSpeed = normalWalkSpeed;
        m_RunSpeed = normalRunSpeed;
    } else {
        crouch = true;
        GetTransform().SetLocalScale(Vec3(1, kCrouchHeightScale, 1));
        // Walking and running share one speed while crouched, so m_IsWalking makes no difference
        // to it.
        m_WalkSpeed = m_RunSpeed = kCrouchSpeed;
    }
}

// Looks the enemy up on each call, so the target may change between frames and any marker set from
// outside is overwritten. The body takes only the yaw and the camera only the pitch; each keeps
// its other angles, so the capsule never leans toward a target above or below.
void FirstPersonController::Turn() {
    GameObject* enemy = GameObject::FindWithTag(Tags::Enemy);
    viewDirectionMarker = enemy ? &enemy->GetTransform() : nullptr;
    if (!viewDirectionMarker)
        return;
    const Vec3 marker = viewDirectionMarker->Position();
    const float t = kTurnRate * Time::DeltaTime();

    Transform& body = GetTransform();
    Vec3 own = body.EulerAngles();
    float yaw = Math::ToEuler(Math::LookRotation(marker - body.Position())).y;
    body.SetRotation(Math::Slerp(body.Rotation(), Math::Euler(own.x, yaw, own.z), t));

    if (PlayerCam) {
        Transform& cam = PlayerCam->GetTransform();
        // Read after the body has turned, so a camera parented to the body keeps the new yaw.
        Vec3 camOwn = cam.EulerAngles();
        float pitch = Math::ToEuler(Math::LookRotation(marker - cam.Position())).x;
        cam.SetRotation(Math::Slerp(cam.Rotation(), Math::Euler(pitch, camOwn.y, camOwn.z), t));
    }
}

// Body and stored look targets go to zero rotation together, so they agree when UnlockView lets
// the mouse look run again.
void FirstPersonController::RestoreLook() {
    if (!PcControls)
        return;
    LockRotateView = true;
    m_MouseLook.m_CharacterTargetRot = Quat(1, 0, 0, 0);
    m_MouseLook.m_CameraTargetRot = Quat(1, 0, 0, 0);
    GetTransform().SetEulerAngles(Vec3(0));
}

void FirstPersonController::UnlockView() {
    if (PcControls)
        LockRotateView = false;
}

void FirstPersonController::OnControllerColliderHit(const ControllerColliderHit& hit) {
    // Standing on a body is not pushing it.
    if (hit.controller && hit.controller->Flags() == CollisionFlags::Below)
        return;
    if (!hit.rigidbody || hit.rigidbody->IsKinematic())
        return;
    Vec3 velocity = hit.controller ? hit.controller->Velocity() : Vec3(0);
    // The impulse grows with the player's speed: at 5 it is 0.5. Applied at the contact point, it
    // can spin the body as well as push it.
    hit.rigidbody->AddForceAtPosition(velocity * kPushShare, hit.point, ForceMode::Impulse);
}

}  // namespace bb

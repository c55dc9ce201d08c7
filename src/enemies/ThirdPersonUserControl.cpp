// Drives a creature body from player input instead of an AI (camera-relative walking).
#include "enemies/ThirdPersonUserControl.h"

#include "archery/DinamicJoystick.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace bb {

// Moves one ThirdPersonCharacter by keyboard axes or by the on-screen joystick. Awake settles
// which of the two is read, and Start captures the cursor and looks up the camera and the body.
// After that Update only latches jump presses, while FixedUpdate turns the axes into a world-space
// direction and hands it to Move once per physics step.
BB_REFLECT(ThirdPersonUserControl) {
    r.Field("PcControls", &ThirdPersonUserControl::PcControls);
    r.Field("DJstick", &ThirdPersonUserControl::DJstick);
}

void ThirdPersonUserControl::Awake() {
    // On a touch screen the on-screen joystick is the only way to walk.
    if (Application::TouchControls())
        PcControls = false;
}

void ThirdPersonUserControl::Start() {
    if (SceneManager::GetActiveScene().name != Scenes::Menu && PcControls) {
        if (GameObject* controls = GameObject::FindWithTag(Tags::Controls))
            controls->SetActive(false);
        Cursor::SetLockState(CursorLockMode::Locked);
        Cursor::SetVisible(false);
        if (GameObject* freeLook = GameObject::FindWithTag(Tags::CameraTP)) {
            for (auto* b : freeLook->GetComponents<Behaviour>())
                b->SetEnabled(true);
        }
    }
    if (Camera* cam = Camera::Main()) {
        m_Cam = &cam->GetGameObject();
    } else {
        Log::Warning(
            "Warning: no main camera found. Third person character needs a Camera tagged "
            "\"MainCamera\", for camera-relative controls. (" +
            GetTransform().Path() + ")");
    }
    m_Character = GetComponent<ThirdPersonCharacter>();
    if (!DJstick)
        DJstick = DinamicJoystick::FirstInScene();
}

void ThirdPersonUserControl::Update() {
    // A press is reported for a single frame, and a frame can pass without a physics step, so it
    // is held until FixedUpdate uses it.
    if (!m_Jump)
        m_Jump = Input::GetButtonDown("Jump");
}

void ThirdPersonUserControl::FixedUpdate() {
    if (PcControls) {
        horizontal = VirtualInput::GetAxis("Horizontal");
        vertical = VirtualInput::GetAxis("Vertical");
    } else if (DJstick) {
        horizontal = DJstick->Horizontal();
        vertical = DJstick->Vertical();
    }
    const bool crouch = Input::GetKey(KeyCode::C);
    if (m_Cam) {
        const Transform& cam = m_Cam->GetTransform();
        // Flattened and normalized so that a tilted camera does not slow the walk: a forward of
        // (0, -0.6, 0.8) becomes (0, 0, 1).
        m_CamForward = Math::Normalized(Vec3(cam.Forward().x, 0, cam.Forward().z));
        // With both axes at 1 and a level camera the length is about 1.41, below the 4 above which
        // Move would normalize it.
        m_Move = vertical * m_CamForward + horizontal * cam.Right();
    } else {
        m_Move = vertical * Math::Forward + horizontal * Math::Right;
    }
    if (m_Character)
        m_Character->Move(m_Move, crouch, m_Jump);
    m_Jump = false;
}

}  // namespace bb

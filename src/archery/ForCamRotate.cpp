// The touch camera rig: drag-panel movement turns the rig's yaw and its pivot's pitch.
#include "archery/ForCamRotate.h"

#include "archery/FirstPersonController.h"
#include "flow/ModalPanel.h"
#include "flow/SceneVocabulary.h"
#include "platform/ui/Slider.h"

namespace bb {

// Turns drag movement into two stored angles, yaw for the rig and pitch for a separate pivot
// object. Start finds the drag panel and picks the pivot by the player's name. Update then applies
// the stored yaw, adds the new drag to both angles and hands the pitch to SetPitch. FollowTarget
// is independent of this: it moves the rig and leaves its rotation alone.
BB_REFLECT(ForCamRotate) {
    r.Field("SliderSens", &ForCamRotate::SliderSens);
    r.Field("Target", &ForCamRotate::Target);
    r.Field("MoveSpeed", &ForCamRotate::MoveSpeed);
    r.Field("_mouseSensivity", &ForCamRotate::_mouseSensivity);
    r.Field("_RotatingX", &ForCamRotate::_RotatingX);
    r.Field("_RotatingY", &ForCamRotate::_RotatingY);
    r.Field("rotatingPanel", &ForCamRotate::rotatingPanel);
    r.Field("TiltMax", &ForCamRotate::TiltMax);
    r.Field("TiltMin", &ForCamRotate::TiltMin);
    r.Field("HorizontalMin", &ForCamRotate::HorizontalMin);
    r.Field("HorizontalMax", &ForCamRotate::HorizontalMax);
    r.Field("Pivot", &ForCamRotate::Pivot);
    r.Field("Player", &ForCamRotate::Player);
    r.Field("HorizontalClamp", &ForCamRotate::HorizontalClamp);
    r.Op("FollowTarget", &ForCamRotate::FollowTarget);
}

namespace {
// Takes the first match in the engine's object order, skipping objects that are dead or inactive
// at that moment.
Rotation_Panel* FirstPanelInScene() {
    for (auto& object : Engine::Current().Objects()) {
        if (!object->IsLive() || !object->ActiveInHierarchy())
            continue;
        if (auto* panel = object->GetComponent<Rotation_Panel>())
            return panel;
    }
    return nullptr;
}
}  // namespace

void ForCamRotate::Start() {
    rotatingPanel = FirstPanelInScene();
    Player = GameObject::FindWithTag(Tags::Player);
    if (!Player)
        return;
    // A player with neither name leaves Pivot as it was set beforehand.
    if (Player->Name() == Names::FPSController) {
        Pivot = GameObject::Find(Names::FirstPersonCharacter);
    } else if (Player->Name() == Names::ThirdPersonController) {
        Pivot = GameObject::FindWithTag(Tags::PivotCamera);
    }
}

void ForCamRotate::Update() {
    if (auto* walker = GetComponent<FirstPersonController>(); walker && walker->PcControls)
        return;
    if (_mouseSensivity == 0)
        return;
    // Last frame's yaw: a drag reaches the rig one frame after it reaches the pivot.
    GetTransform().SetRotation(Math::Euler(0, -_RotatingY, 0));
    if (rotatingPanel && rotatingPanel->isDragging) {
        Vec3 d = rotatingPanel->MY_GetAngle();
        // Behind a panel the pointer moves over the panel, not the view; the movement is spent
        // so that the view does not jump when the panel closes.
        if (ModalPanel::AnyOpen())
            d = Vec3(0);
        // At sensitivity 40 the factor is 0.4, so a drag of 10 to the right lowers _RotatingY by 4
        // and, through the negation above, yaws the rig by +4 degrees.
        float k = _mouseSensivity / 100;
        _RotatingX = Math::Clamp(_RotatingX - d.y * k, -TiltMin, TiltMax);
        _RotatingY -= d.x * k;
        if (HorizontalClamp)
            _RotatingY = Math::Clamp(_RotatingY, HorizontalMin, HorizontalMax);
        SetPitch(_RotatingX);
    }
    if (SliderSens) {
        if (auto* slider = SliderSens->GetComponent<Slider>())
            _mouseSensivity = slider->Value();
    }
}

// Clamps again because callers can pass any angle. The angle is stored even without a pivot.
void ForCamRotate::SetPitch(float degrees) {
    _RotatingX = Math::Clamp(degrees, -TiltMin, TiltMax);
    if (Pivot)
        Pivot->GetTransform().SetLocalRotation(Math::Euler(_RotatingX, 0, 0));
}

void ForCamRotate::FollowTarget(float deltaTime) {
    if (!Target)
        return;
    Transform& own = GetTransform();
    // At speed 5 and 0.02 s this covers a tenth of the remaining distance. A step of 0.25 s would
    // give 1.25; the clamp makes it land on the target instead of passing it.
    float t = Math::Clamp01(MoveSpeed * deltaTime);
    own.SetPosition(Math::Lerp(own.Position(), Target->GetTransform().Position(), t));
}

}  // namespace bb

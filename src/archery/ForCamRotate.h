// The touch camera rig: drag-panel movement turns the rig's yaw and its pivot's pitch.
#pragma once

#include "archery/Rotation_Panel.h"
#include "platform/scene/Engine.h"

namespace bb {

/// On the object tagged "CameraTP". Under desktop controls of a first-person controller on the
/// same object it does nothing: the mouse look turns the view there.
class ForCamRotate : public Behaviour {
    BB_COMPONENT(ForCamRotate, Behaviour)
  public:
    /// Optional settings slider whose value replaces the sensitivity every frame.
    Ref<GameObject> SliderSens;
    Ref<GameObject> Target;
    float MoveSpeed = 5;
    /// Drag sensitivity: at 100 one screen unit turns one degree; 0 switches the rig off.
    float _mouseSensivity = 40;
    float _RotatingX = 0;
    /// Negated yaw of the rig, degrees.
    float _RotatingY = 0;
    Ref<Rotation_Panel> rotatingPanel;
    float TiltMax = 45;
    /// Largest upward pitch as a positive number.
    float TiltMin = 45;
    float HorizontalMin = -90;
    float HorizontalMax = 90;
    Ref<GameObject> Pivot;
    Ref<GameObject> Player;
    bool HorizontalClamp = true;

    void Start() override;
    void Update() override;

    /// Eases this object's position toward `Target`'s at `MoveSpeed`.
    void FollowTarget(float deltaTime);
    /// Puts the pivot's pitch at `degrees`, within the tilt limits.
    void SetPitch(float degrees);
};

}  // namespace bb

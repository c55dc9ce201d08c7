// The aim button: press to step out and aim, release to shoot; camera glide, zoom, arrow supply.
#pragma once

#include "platform/scene/Engine.h"
#include "platform/ui/PointerEvents.h"

namespace bb {

class ForCamRotate;
class Rotation_Panel;
class Player;
class PlayerAimRay;
class Camera;

class RotatingBtn : public Behaviour, public PointerDownHandler, public PointerUpHandler {
    BB_COMPONENT(RotatingBtn, Behaviour)
  public:
    static constexpr int NoPointer = -1000;

    Ref<GameObject> RoatatingPanel;
    float SpeedZoom = 6;
    float ZoomIn = 40;
    float ZoomOut = 60;
    float SpeedFov = 70;
    float ArrowForce = 30;
    float AfetrShootDelay = 0.75f;
    Ref<GameObject> Camera;
    Ref<GameObject> CameraRoot;
    Ref<Transform> CameraCoords;
    Ref<Transform> AimCoords;
    bool Zooming = false;
    float CurrentSens = 0;
    float ZoomSens = 0;
    Ref<GameObject> AimBtn;
    Ref<GameObject> BowRoot;
    Ref<GameObject> Bow;
    Ref<GameObject> Arrow;  // the template a shot copies
    int Arrows = 10;
    Ref<GameObject> Gun;
    Ref<GameObject> Player;
    Ref<GameObject> Archer;
    Ref<GameObject> Rig;
    Ref<GameObject> BowArrow;
    bool CanShoot = false;
    Ref<GameObject> CancelShootBtn;
    Ref<GameObject> CircleAim;
    Ref<GameObject> AimPoint;
    /// How strongly the aim button still shows while aiming (0 none, 1 fully).
    float AimingAlpha = 0.15f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void AimOn();
    void AimOff();
    void Shoot();
    void CancelShoot();
    void ArrowTextUpd();
    void AgrEnemies();

    /// The pointer of the press being held, or NoPointer; a cancel forgets the press.
    int PressPointer() const { return pressPointer_; }

  private:
    Routine MoveToAim();
    Routine MoveToCameraCoords();
    Routine FovIn();
    Routine FovOut();
    Routine AfterShootDelay();
    Routine ArrowsEmpty();
    /// A press held through the return to cover steps out again once the body is back.
    Routine StepOutWhenBack();

    Rotation_Panel* Panel() const;
    ForCamRotate* Rotator() const;
    bb::Player* PlayerBody() const;
    PlayerAimRay* AimRay() const;
    bb::Camera* Lens() const;
    void SetSensitivity(float sensitivity);
    void ReleasePanel();
    int PlayerHP() const;
    /// The press's part of stepping out: the held pointer drags the view, the body steps out.
    void StepOut(int pointerId);
    bool CameraNearAim() const;
    void ShowBody();
    void ApplyButtonLook();

    int pressPointer_ = NoPointer;
    bool bodyPending_ = false;  // the body shows once the camera has left it
};

}  // namespace bb

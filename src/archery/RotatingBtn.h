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

    void Start() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void AimOn();
    void AimOff();
    void Shoot();
    void CancelShoot();
    void ArrowTextUpd();
    void AgrEnemies();

    /// The pointer of the press being held, or NoPointer.
    int PressPointer() const { return pressPointer_; }

  private:
    Routine MoveToAim();
    Routine MoveToCameraCoords();
    Routine FovIn();
    Routine FovOut();
    Routine AfterShootDelay();
    Routine ArrowsEmpty();

    Rotation_Panel* Panel() const;
    ForCamRotate* Rotator() const;
    bb::Player* PlayerBody() const;
    PlayerAimRay* AimRay() const;
    bb::Camera* Lens() const;
    void SetSensitivity(float sensitivity);
    void ReleasePanel();
    int PlayerHP() const;

    int pressPointer_ = NoPointer;
};

}  // namespace bb

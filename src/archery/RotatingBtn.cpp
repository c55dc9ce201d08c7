// The aim button: press to step out and aim, release to shoot; camera glide, zoom, arrow supply.
#include "archery/RotatingBtn.h"

#include <string>

#include "archery/ForCamRotate.h"
#include "archery/Player.h"
#include "archery/PlayerAimRay.h"
#include "archery/Rotation_Panel.h"
#include "archery/ShootActivator.h"
#include "enemies/AICharacterControl.h"
#include "flow/ModalPanel.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace bb {

// Runs the cycle of a shot. A press goes through StepOut to Player::Aim, and Player::Zoom later
// calls AimOn, which starts the camera and lens glides. Release shoots if CanShoot is set and
// otherwise goes back through AimOff; after a shot AfterShootDelay makes that return. Zooming is
// shared by the opposing glides, each of which moves only while the flag points its way, so it
// must be set before they start. pressPointer_ tells the delayed steps whether a press is still
// held.
BB_REFLECT(RotatingBtn) {
    r.Field("RoatatingPanel", &RotatingBtn::RoatatingPanel);
    r.Field("SpeedZoom", &RotatingBtn::SpeedZoom);
    r.Field("ZoomIn", &RotatingBtn::ZoomIn);
    r.Field("ZoomOut", &RotatingBtn::ZoomOut);
    r.Field("SpeedFov", &RotatingBtn::SpeedFov);
    r.Field("ArrowForce", &RotatingBtn::ArrowForce);
    r.Field("AfetrShootDelay", &RotatingBtn::AfetrShootDelay);
    r.Field("Camera", &RotatingBtn::Camera);
    r.Field("CameraRoot", &RotatingBtn::CameraRoot);
    r.Field("CameraCoords", &RotatingBtn::CameraCoords);
    r.Field("AimCoords", &RotatingBtn::AimCoords);
    r.Field("Zooming", &RotatingBtn::Zooming);
    r.Field("CurrentSens", &RotatingBtn::CurrentSens);
    r.Field("ZoomSens", &RotatingBtn::ZoomSens);
    r.Field("AimBtn", &RotatingBtn::AimBtn);
    r.Field("BowRoot", &RotatingBtn::BowRoot);
    r.Field("Bow", &RotatingBtn::Bow);
    r.Field("Arrow", &RotatingBtn::Arrow);
    r.Field("Arrows", &RotatingBtn::Arrows);
    r.Field("Gun", &RotatingBtn::Gun);
    r.Field("Player", &RotatingBtn::Player);
    r.Field("Archer", &RotatingBtn::Archer);
    r.Field("Rig", &RotatingBtn::Rig);
    r.Field("BowArrow", &RotatingBtn::BowArrow);
    r.Field("CanShoot", &RotatingBtn::CanShoot);
    r.Field("CancelShootBtn", &RotatingBtn::CancelShootBtn);
    r.Field("CircleAim", &RotatingBtn::CircleAim);
    r.Field("AimPoint", &RotatingBtn::AimPoint);
    r.Field("AimingAlpha", &RotatingBtn::AimingAlpha);
    r.Op("AimOn", &RotatingBtn::AimOn);
    r.Op("AimOff", &RotatingBtn::AimOff);
    r.Op("Shoot", &RotatingBtn::Shoot);
    r.Op("CancelShoot", &RotatingBtn::CancelShoot);
    r.Op("ArrowTextUpd", &RotatingBtn::ArrowTextUpd);
    r.Op("AgrEnemies", &RotatingBtn::AgrEnemies);
}

namespace {
Transform* Child(const Ref<GameObject>& parent, const char* path) {
    return parent ? parent->GetTransform().Find(path) : nullptr;
}

// Within this of the aiming position the camera is inside the stepped-out body: the bow shows
// instead of it on the way in, and the body shows again only beyond it on the way out.
constexpr float kBodyClearance = 2.0f;

// One step of a position glide; true once the camera has arrived.
bool GlideStep(Transform& camera, const Vec3& target, bool moving, float speed) {
    // Each step covers a share of the distance left, so the glide slows down and would never quite
    // land; the last 0.01 is therefore a snap. With a speed of 5 and a frame of 0.02 seconds the
    // share is 0.1: from 2 units away the camera moves 0.2, then 0.18.
    if (Math::Distance(camera.Position(), target) <= 0.01f) {
        camera.SetPosition(target);
        return true;
    }
    if (moving)
        camera.SetPosition(Math::Lerp(camera.Position(), target, Time::DeltaTime() * speed));
    return false;
}
}  // namespace

Rotation_Panel* RotatingBtn::Panel() const {
    return RoatatingPanel ? RoatatingPanel->GetComponent<Rotation_Panel>() : nullptr;
}

ForCamRotate* RotatingBtn::Rotator() const {
    return CameraRoot ? CameraRoot->GetComponent<ForCamRotate>() : nullptr;
}

Player* RotatingBtn::PlayerBody() const {
    return Player ? Player->GetComponent<bb::Player>() : nullptr;
}

PlayerAimRay* RotatingBtn::AimRay() const {
    return Player ? Player->GetComponent<PlayerAimRay>() : nullptr;
}

bb::Camera* RotatingBtn::Lens() const {
    return Camera ? Camera->GetComponent<bb::Camera>() : nullptr;
}

int RotatingBtn::PlayerHP() const {
    const bb::Player* p = PlayerBody();
    // No player body counts as dead, which blocks shooting and hides the aim button.
    return p ? p->HP : 0;
}

void RotatingBtn::SetSensitivity(float sensitivity) {
    if (ForCamRotate* rotator = Rotator())
        rotator->_mouseSensivity = sensitivity;
}

void RotatingBtn::ReleasePanel() {
    // Ends the drag and clears its leftover angle together, so neither outlasts the press.
    if (Rotation_Panel* panel = Panel()) {
        panel->isDragging = false;
        panel->_rotateAngle = Vec3(0);
    }
}

void RotatingBtn::Start() {
    Camera = GameObject::FindWithTag(Tags::MainCamera);
    CameraRoot = GameObject::FindWithTag(Tags::CameraTP);
    GameObject* cover = GameObject::Find(Names::CameraCoords);
    CameraCoords = cover ? &cover->GetTransform() : nullptr;
    GameObject* aim = GameObject::Find(Names::AimCoords);
    AimCoords = aim ? &aim->GetTransform() : nullptr;
    if (ForCamRotate* rotator = Rotator()) {
        CurrentSens = rotator->_mouseSensivity;
        // Aiming turns more slowly than the normal view: a sensitivity of 60 becomes 45.
        ZoomSens = CurrentSens - 15;
    }
    AimBtn = GameObject::FindWithTag(Tags::ActionButton);
    BowRoot = GameObject::FindWithTag(Tags::Bow);
    // Only this first child is shown and hidden; the tagged root stays as it is.
    Bow = BowRoot && BowRoot->GetTransform().ChildCount() > 0
              ? &BowRoot->GetTransform().GetChild(0)->GetGameObject()
              : nullptr;
    Gun = GameObject::FindWithTag(Tags::Gun);
    Player = GameObject::FindWithTag(Tags::Player);
    Transform* archer = Child(Player, Paths::Archer);
    Archer = archer ? &archer->GetGameObject() : nullptr;
    Transform* rig = Child(Player, Paths::Metarig);
    Rig = rig ? &rig->GetGameObject() : nullptr;
    ArrowTextUpd();
}

void RotatingBtn::ApplyButtonLook() {
    if (!AimBtn)
        return;
    const bool alive = PlayerHP() > 0;
    // Faint while aiming, so the view stays clear, yet still there for a press held through the
    // return to cover; a dead player has no aim button at all.
    if (auto* image = AimBtn->GetComponent<Image>())
        image->SetEnabled(alive);
    // Added on first use if the scene gave the button none, and found again on later frames.
    auto* group = AimBtn->GetComponent<CanvasGroup>();
    if (!group)
        group = AimBtn->AddComponent<CanvasGroup>();
    // Death is tested first, so a player who dies while aiming gets 0 and not AimingAlpha.
    group->alpha = !alive ? 0.0f : Zooming ? AimingAlpha : 1.0f;
}

void RotatingBtn::LateUpdate() {
    ApplyButtonLook();  // also after a continue brings the player back
}

// The press counts as well as Zooming, because there is a gap between stepping out and AimOn.
// CancelShoot clears both, so it does not repeat while the panel stays open unless AimOn sets
// Zooming again.
void RotatingBtn::Update() {
    // A panel over the level ends the aim: the view must not turn, nor an arrow fly, behind it.
    if (ModalPanel::AnyOpen() && (pressPointer_ != NoPointer || Zooming))
        CancelShoot();
}

void RotatingBtn::OnPointerDown(const PointerEventData& data) {
    // With no arrows the press is not even recorded, so nothing later treats it as held.
    if (Arrows <= 0)
        return;
    pressPointer_ = data.pointerId;
    StepOut(data.pointerId);
}

// Serves both a fresh press and one held through the return to cover. The camera does not move
// yet; that waits for AimOn.
void RotatingBtn::StepOut(int pointerId) {
    if (Rotation_Panel* panel = Panel()) {
        panel->isDragging = true;
        panel->_pointer = pointerId;
        // The drag is measured from where the pointer is now, not from where an earlier press
        // ended.
        panel->_lastPos = Input::PointerPosition(pointerId);
    }
    if (bb::Player* p = PlayerBody())
        p->Aim();
    if (PlayerAimRay* ray = AimRay())
        ray->SetEnabled(true);
}

void RotatingBtn::OnPointerUp(const PointerEventData&) {
    // Cleared before the shot, so that AfterShootDelay steps out again only for a press made after
    // this release.
    pressPointer_ = NoPointer;
    ReleasePanel();
    // A release before the bow is ready only goes back to cover, and Shoot then returns at its
    // first check. After a real shot the body stays out until AfterShootDelay ends.
    if (!CanShoot)
        AimOff();
    Shoot();
    if (PlayerAimRay* ray = AimRay())
        ray->SetEnabled(false);
    SetActiveIfSet(CancelShootBtn, false);
}

void RotatingBtn::AimOn() {
    // Set before the glides start, since they read it; it also halts a return glide still under
    // way.
    Zooming = true;
    StartCoroutine(MoveToAim());
    StartCoroutine(FovIn());
    SetSensitivity(ZoomSens);
    ApplyButtonLook();
    SetActiveIfSet(CancelShootBtn, true);
    SetActiveIfSet(CircleAim, true);
}

Routine RotatingBtn::MoveToAim() {
    for (;;) {
        GameObject* camera = Camera.Get();
        Transform* target = AimCoords.Get();
        if (!camera || !target)
            co_return;
        // While Zooming is off this holds still and does not pull against MoveToCameraCoords.
        if (GlideStep(camera->GetTransform(), target->Position(), Zooming, SpeedZoom))
            co_return;
        if (Zooming && Math::Distance(camera->GetTransform().Position(), target->Position()) <=
                           kBodyClearance) {
            SetActiveIfSet(Bow, true);
            SetActiveIfSet(Archer, false);
            SetActiveIfSet(Rig, false);
            // The player can die while the camera is on its way in; the cancel then sends it back.
            const bb::Player* p = PlayerBody();
            if (p && p->Died)
                CancelShoot();
        }
        co_await NextFrame();
    }
}

Routine RotatingBtn::MoveToCameraCoords() {
    for (;;) {
        GameObject* camera = Camera.Get();
        Transform* target = CameraCoords.Get();
        if (!camera || !target)
            co_return;
        const bool arrived =
            GlideStep(camera->GetTransform(), target->Position(), !Zooming, SpeedZoom);
        // Back in cover the view comes back level, keeping the way it faces.
        if (ForCamRotate* rotator = Rotator(); rotator && !Zooming) {
            // A long frame must not carry the pitch past level: half a second at a speed of 5
            // would give 2.5, held here to 1.
            const float t = Math::Clamp01(Time::DeltaTime() * SpeedZoom);
            rotator->SetPitch(arrived ? 0.0f : Math::Lerp(rotator->_RotatingX, 0.0f, t));
        }
        // Arrival counts too, because the cover position may itself lie within kBodyClearance of
        // the aiming one, and the body would then stay hidden.
        if (bodyPending_ && !Zooming && (arrived || !CameraNearAim()))
            ShowBody();
        if (arrived)
            co_return;
        co_await NextFrame();
    }
}

bool RotatingBtn::CameraNearAim() const {
    const GameObject* camera = Camera.Get();
    const Transform* aim = AimCoords.Get();
    // False when the camera or the aiming position is missing, so AimOff then shows the body at
    // once.
    return camera && aim &&
           Math::Distance(camera->GetTransform().Position(), aim->Position()) <= kBodyClearance;
}

void RotatingBtn::ShowBody() {
    // Cleared so the return glide does not show the body a second time.
    bodyPending_ = false;
    SetActiveIfSet(Archer, true);
    SetActiveIfSet(Rig, true);
}

Routine RotatingBtn::FovIn() {
    for (;;) {
        bb::Camera* lens = Lens();
        if (!lens)
            co_return;
        // The lens narrows at a steady rate, and a step that went past ZoomIn is put right on the
        // next pass. At 100 degrees a second and 0.02 seconds a frame, going from 60 to 30 takes
        // 15 steps of 2.
        if (lens->fieldOfView <= ZoomIn) {
            lens->fieldOfView = ZoomIn;
            co_return;
        }
        if (Zooming)
            lens->fieldOfView -= SpeedFov * Time::DeltaTime();
        co_await NextFrame();
    }
}

Routine RotatingBtn::FovOut() {
    for (;;) {
        bb::Camera* lens = Lens();
        if (!lens)
            co_return;
        // The mirror of FovIn: a step beyond ZoomOut is pulled back here before the loop ends.
        if (lens->fieldOfView >= ZoomOut) {
            lens->fieldOfView = ZoomOut;
            co_return;
        }
        if (!Zooming)
            lens->fieldOfView += SpeedFov * Time::DeltaTime();
        co_await NextFrame();
    }
}

void RotatingBtn::Shoot() {
    if (!CanShoot || PlayerHP() <= 0 || Arrows <= 0)
        return;
    if (Arrow && Gun) {
        const Transform& muzzle = Gun->GetTransform();
        GameObject* shot = Instantiate(*Arrow, muzzle.Position(), muzzle.Rotation());
        shot->GetTransform().SetRotation(muzzle.Rotation());
        if (auto* body = shot->GetComponent<Rigidbody>()) {
            // A kinematic body does not respond to forces, so this must come before the impulse.
            body->SetKinematic(false);
            body->AddForce(muzzle.Forward() * ArrowForce, ForceMode::Impulse);
        }
        // The arrow is removed after 4 seconds, whether or not it struck anything.
        Destroy(shot, 4);
    }
    // Kept in the field because AfterShootDelay has to show this same object again.
    BowArrow = GameObject::FindWithTag(Tags::BowArrow);
    SetActiveIfSet(BowArrow, false);
    SetActiveIfSet(AimPoint, false);
    // The full-draw glint belongs to the nocked arrow, which has just left.
    if (auto* draw = Bow ? Bow->GetComponent<ShootActivator>() : nullptr)
        SetActiveIfSet(draw->ChargeEffect, false);
    StartCoroutine(AfterShootDelay());
    // Until something sets it again, a further release leads to AimOff and not to a second arrow.
    CanShoot = false;
    Arrows -= 1;
    ArrowTextUpd();
    if (Arrows <= 0)
        StartCoroutine(ArrowsEmpty());
}

Routine RotatingBtn::AfterShootDelay() {
    // The aim is held for a moment after the shot before the camera and the body go back.
    co_await WaitSeconds(AfetrShootDelay);
    AimOff();
    SetActiveIfSet(BowArrow, true);
    // A pointer recorded by now belongs to a press that is still held, so the player steps out
    // again without pressing anew.
    if (pressPointer_ != NoPointer)
        StartCoroutine(StepOutWhenBack());
}

Routine RotatingBtn::StepOutWhenBack() {
    const bb::Player* body = PlayerBody();
    const Animator* pose = body ? body->GetComponent<Animator>() : nullptr;
    for (;;) {
        co_await NextFrame();
        // Asked again each frame, as the press may end, the player may die or another aim may
        // begin during the wait.
        if (pressPointer_ == NoPointer || Arrows <= 0 || PlayerHP() <= 0 || Zooming)
            co_return;
        // The pose must have settled in cover before the next step out. With no animator there is
        // nothing to wait for, and one frame is enough.
        if (!pose || (pose->IsInState("Cover") && !pose->IsInTransition()))
            break;
    }
    // Read only now, so if another pointer took over during the wait, the drag follows that one.
    StepOut(pressPointer_);
}

void RotatingBtn::AimOff() {
    const int hp = PlayerHP();
    // A dead player is not sent into the cover pose, but the camera, lens and buttons still go
    // back.
    if (hp > 0) {
        if (bb::Player* p = PlayerBody())
            p->Cover();
    }
    Zooming = false;
    ApplyButtonLook();
    StartCoroutine(MoveToCameraCoords());
    StartCoroutine(FovOut());
    SetSensitivity(CurrentSens);
    SetActiveIfSet(Bow, false);
    SetActiveIfSet(CircleAim, false);
    SetActiveIfSet(AimPoint, false);
    // Shown at once the body would fill the view from inside its own head.
    if (CameraNearAim())
        bodyPending_ = true;
    else
        ShowBody();
    SetActiveIfSet(CancelShootBtn, false);
}

void RotatingBtn::CancelShoot() {
    pressPointer_ = NoPointer;  // a press that is still down does not step out again
    ReleasePanel();
    // Cleared so that no arrow leaves: if the button is released later, OnPointerUp finds nothing
    // to shoot.
    CanShoot = false;
    AimOff();
    if (PlayerAimRay* ray = AimRay())
        ray->SetEnabled(false);
}

void RotatingBtn::ArrowTextUpd() {
    GameObject* label = GameObject::Find(Names::TextArrows);
    if (!label)
        return;
    if (auto* text = label->GetComponent<Text>())
        text->SetText(std::to_string(Arrows));
}

void RotatingBtn::AgrEnemies() {
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        if (auto* ai = enemy->GetComponent<AICharacterControl>())
            ai->Agr();
    }
}

Routine RotatingBtn::ArrowsEmpty() {
    Ref<GameObject> hub = GameObject::FindWithTag(Tags::GameManager);
    // Leaves the last arrow time to win the level before more are offered.
    co_await WaitSeconds(3);
    // Checked after the wait, since the object may have gone in the meantime.
    if (!hub)
        co_return;
    if (auto* checker = hub->GetComponent<WinChecker>()) {
        if (checker->Win)
            co_return;
    }
    // Time stops only if there is an offer to show; otherwise the game would freeze with nothing
    // on screen to answer.
    if (Transform* offer = hub->GetTransform().Find(Paths::BuyArrows)) {
        offer->GetGameObject().SetActive(true);
        Time::SetTimeScale(0);
    }
}

}  // namespace bb

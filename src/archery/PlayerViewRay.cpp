// What the walking player looks at within reach: the action prompt, picking up, carrying,
// throwing and putting down objects, and using doors.
#include "archery/PlayerViewRay.h"

#include "archery/ActionObject.h"
#include "archery/FirstPersonController.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace bb {

// Looks along a short ray each frame, shows the prompt for what it meets and stores the find for
// the next press. Presses are handled before the new cast, so they act on what the previous
// frame's prompt offered. A throwable passes from the ray into Throwing, is hung on the grab point
// by GrabThrowing, and leaves through Throw or Put; while Grabed is set, Throwing stays on the
// carried object whatever the ray meets. Start finds the buttons and points and chooses between
// desktop and touch controls.
BB_REFLECT(PlayerViewRay) {
    r.Field("IgnoreRaycast", &PlayerViewRay::IgnoreRaycast);
    r.Field("Range", &PlayerViewRay::Range);
    r.Field("Ray", &PlayerViewRay::Ray);
    r.Field("ThrowForce", &PlayerViewRay::ThrowForce);
    r.Op("OnPointerDown", &PlayerViewRay::OnPointerDown);
    r.Op("ThrowClick", &PlayerViewRay::ThrowClick);
    r.Op("ThrowTimerStart", &PlayerViewRay::ThrowTimerStart);
    r.Op("Put", &PlayerViewRay::Put);
    r.Op("GrabThrowing", &PlayerViewRay::GrabThrowing);
    r.Op("Throw", &PlayerViewRay::Throw);
    r.Op("CheckNDoAction", &PlayerViewRay::CheckNDoAction);
}

namespace {
constexpr float kThrowDelay = 0.5f;
constexpr float kSpin = 10;

GameObject* Tagged(const char* tag) {
    return GameObject::FindWithTag(tag);
}

Transform* ChildOf(GameObject* parent, const char* path) {
    return parent ? parent->GetTransform().Find(path) : nullptr;
}

GameObject* ObjectOf(Transform* t) {
    return t ? &t->GetGameObject() : nullptr;
}

/// Carried objects neither collide nor fall; a thrown or put-down one does both again.
void SetCarried(GameObject& object, bool carried) {
    if (auto* body = object.GetComponent<Rigidbody>()) {
        body->SetKinematic(carried);
        body->SetUseGravity(!carried);
    }
    for (Collider* collider : object.GetComponentsInChildren<Collider>(true))
        collider->SetEnabled(!carried);
}

// Without a point the object keeps its present pose.
void PlaceAt(GameObject& object, const GameObject* point) {
    if (!point)
        return;
    const Transform& at = point->GetTransform();
    object.GetTransform().SetPositionAndRotation(at.Position(), at.Rotation());
}
}  // namespace

void PlayerViewRay::Start() {
    Player = Tagged(Tags::Player);
    auto* controller = Player ? Player->GetComponent<FirstPersonController>() : nullptr;
    // A missing player or controller counts as touch controls.
    desktop_ = controller && controller->PcControls;
    if (desktop_) {
        ActionButton = ObjectOf(ChildOf(Tagged(Tags::GameManager), Paths::HintE));
    } else {
        Controls = GameObject::Find(Names::Controls);
        ActionButton = ObjectOf(ChildOf(Controls.Get(), Paths::ActionButton));
        PutButton = ObjectOf(ChildOf(Controls.Get(), Paths::Put));
        // Both start hidden: the ray brings up the prompt, and a grab brings up the put button.
        SetActiveIfSet(ActionButton, false);
        SetActiveIfSet(PutButton, false);
    }
    GrabPoint = Tagged(Tags::GrabPoint);
    ThrowPoint = Tagged(Tags::ThrowPoint);
    DropPoint = Tagged(Tags::DropPoint);
}

bool PlayerViewRay::PromptShown() const {
    return ActionButton && ActionButton->ActiveSelf();
}

void PlayerViewRay::ShowPrompt(bool shown) {
    SetActiveIfSet(ActionButton, shown);
}

void PlayerViewRay::ShowPutButton(bool shown) {
    if (!desktop_)
        SetActiveIfSet(PutButton, shown);
}

void PlayerViewRay::Update() {
    const bool action =
        Input::GetActionDown(Action::Interact) || Input::GetPadActionDown(Action::Interact);
    // A press throws only when no prompt is up, so a player with full hands can still use a door
    // in view. This has to be asked before the cast below changes the prompt.
    if (action && !PromptShown())
        ThrowClick();
    if (action)
        OnPointerDown();
    // The desktop has no put-down button: Q puts the carried object down.
    if (desktop_ &&
        (Input::GetActionDown(Action::PutDown) || Input::GetPadActionDown(Action::PutDown)))
        Put();

    RaycastHit hit;
    const bool reached =
        Ray && Physics::Raycast(Ray->GetTransform().Position(), Ray->GetTransform().Forward(),
                                Range, hit, ~IgnoreRaycast);
    GameObject* seen = reached ? hit.gameObject : nullptr;
    const bool throwable = seen && seen->CompareTag(Tags::Throwing);
    const bool usable = seen && seen->CompareTag(Tags::ActionObject);
    ShowPrompt(throwable || usable);
    throwing = throwable;
    // Without this guard, looking away while carrying would empty Throwing, and Throw and Put
    // could no longer reach the carried object.
    if (!Grabed)
        Throwing = throwable ? seen : nullptr;
    if (usable) {
        actionObject = true;
        ActionObject = seen;
        return;
    }
    actionObject = false;
    ActionObject = nullptr;
}

void PlayerViewRay::OnPointerDown() {
    if (throwing)
        GrabThrowing();
    if (actionObject)
        CheckNDoAction();
}

void PlayerViewRay::CheckNDoAction() {
    if (!ActionObject)
        return;
    if (auto* usable = ActionObject->GetComponent<::bb::ActionObject>())
        usable->DoSmthng();
}

void PlayerViewRay::GrabThrowing() {
    // One object at a time: a second throwable in view still shows the prompt, but cannot be
    // picked up.
    if (Grabed || !Throwing)
        return;
    ShowPutButton(true);
    Grabed = true;
    SetCarried(*Throwing, true);
    if (GrabPoint) {
        // The parent makes the object follow the grab point from now on; PlaceAt then sets it
        // exactly on the point. Without a grab point it stays where it was, yet still counts as
        // carried.
        Throwing->GetTransform().SetParent(&GrabPoint->GetTransform(), false);
        PlaceAt(*Throwing, GrabPoint.Get());
    }
}

void PlayerViewRay::Throw() {
    // Lets a press with empty hands, or a timer that runs out after the object was put down, pass
    // without effect.
    if (!Grabed || !Throwing)
        return;
    Grabed = false;
    GameObject& thrown = *Throwing;
    SetCarried(thrown, false);
    PlaceAt(thrown, ThrowPoint.Get());
    // Let go only after it is placed, keeping its world pose, so it starts from the throw point.
    thrown.GetTransform().SetParent(nullptr, true);
    if (auto* body = thrown.GetComponent<Rigidbody>()) {
        const Vec3 forward = ThrowPoint ? ThrowPoint->GetTransform().Forward() : Vec3(0, 0, 1);
        // An impulse is divided by the mass: a force of 5 gives a 1 kg object 5 m/s and a 2 kg
        // object 2.5 m/s.
        body->AddForce(forward * ThrowForce, ForceMode::Impulse);
        body->AddTorque(Math::ToEuler(Random::Rotation()) * kSpin, ForceMode::Impulse);
    }
    Throwing = nullptr;
    ShowPutButton(false);
}

void PlayerViewRay::ThrowClick() {
    Throw();
    // A timer left running would throw whatever the player picked up within its half second.
    if (timerStarted_)
        StopCoroutine(ThrowTimer);
}

void PlayerViewRay::ThrowTimerStart() {
    // Throwing may be merely in reach here; whether it is really carried is checked by Throw when
    // the time is up.
    if (!Throwing)
        return;
    ThrowTimer = StartCoroutine(ThrowDelay());
    timerStarted_ = true;
}

Routine PlayerViewRay::ThrowDelay() {
    co_await WaitSeconds(kThrowDelay);
    Throw();
}

void PlayerViewRay::Put() {
    if (Grabed) {
        // Cleared even when Throwing has become empty, so the hands are free for the next pick-up.
        Grabed = false;
        if (Throwing) {
            GameObject& put = *Throwing;
            SetCarried(put, false);
            PlaceAt(put, DropPoint.Get());
            put.GetTransform().SetParent(nullptr, true);
            Throwing = nullptr;
        }
    }
    ShowPutButton(false);
}

}  // namespace bb

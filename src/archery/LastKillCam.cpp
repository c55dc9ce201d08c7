// Watching the player's arrows for the one that will make the last kill, and the follow view.
#include "archery/LastKillCam.h"

#include <algorithm>

#include "archery/ArrowFlight.h"
#include "archery/HitDetection.h"
#include "archery/Player.h"
#include "enemies/Enderman.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/ModalPanel.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace bb {

// Waits until one enemy is left, then predicts the flight of each of the player's arrows, and when
// one is going to kill, slows time and switches to a second camera. Update decides when the view
// begins and ends, while LateUpdate places the camera: behind the arrow in flight, then backed off
// from the victim. Begin and End bracket the view, hiding and restoring the HUD. Every other step
// depends on active_, and arrow_, victim_ and hold_ describe the view in progress.
BB_REFLECT(LastKillCam) {
    r.Field("View", &LastKillCam::View);
    r.Field("SlowScale", &LastKillCam::SlowScale);
    r.Field("LookAhead", &LastKillCam::LookAhead);
    r.Field("Behind", &LastKillCam::Behind);
    r.Field("Above", &LastKillCam::Above);
    r.Field("HoldSeconds", &LastKillCam::HoldSeconds);
    r.Field("StandOff", &LastKillCam::StandOff);
    r.Field("Hud", &LastKillCam::Hud);
    r.Op("Skip", &LastKillCam::Skip);
}

namespace {
bool PlayerAlive() {
    GameObject* player = GameObject::FindWithTag(Tags::Player);
    const auto* body = player ? player->GetComponent<Player>() : nullptr;
    return body && body->HP > 0 && !body->Died;
}

// Covers mouse, gamepad and touch. Only presses that start this frame count, so a button still
// held from the shot does not end the view at once.
bool AnyPressNow() {
    if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1))
        return true;
    if (Gamepad::GetRightTriggerDown() || Gamepad::GetButtonDown(GamepadButton::A) ||
        Gamepad::GetButtonDown(GamepadButton::B))
        return true;
    for (const PointerState& pointer : Input::Pointers()) {
        if (pointer.down && pointer.phase == PointerPhase::Began)
            return true;
    }
    return false;
}

float ZoneDamage(const Collider& zone, const ThirdPersonCharacter& body) {
    if (zone.CompareTag(Tags::Head))
        return body.HeadDamage;
    if (zone.CompareTag(Tags::Body))
        return body.BodyDamage;
    if (zone.CompareTag(Tags::Limb))
        return body.LimbDamage;
    // An untagged zone does no damage, so it cannot kill a body that has health left.
    return 0;
}
}  // namespace

bool LastKillCam::OneEnemyLeft() const {
    const auto* checker = GetComponent<WinChecker>();
    // With 5 enemies counted and 4 dead the difference is 1. A level already won or lost does not
    // qualify.
    return checker && !checker->Win && !checker->loose &&
           checker->EnemiesCounter - checker->DeadEnemies == 1;
}

// Returns the creature this arrow is going to kill, or nullptr. The first thing on the predicted
// path must be a hit zone of a living enemy, and the damage there must cover its remaining health:
// 50 against 40 qualifies, 30 against 40 does not.
ThirdPersonCharacter* LastKillCam::LastVictimOf(GameObject& arrow) const {
    const auto* rb = arrow.GetComponent<Rigidbody>();
    // A kinematic body is not moved by its velocity, so there is no flight to predict.
    if (!rb || rb->IsKinematic())
        return nullptr;
    const ArrowFlightPath path = ArrowFlight::Predict(
        arrow.GetTransform().Position(), rb->Velocity(), LookAhead, ArrowFlight::ShapeOf(arrow));
    if (!path.hit || !path.collider)
        return nullptr;
    const auto* marker = path.collider->GetComponent<HitDetection>();
    GameObject* creature = marker ? marker->Enemy.Get() : nullptr;
    auto* body = creature ? creature->GetComponent<ThirdPersonCharacter>() : nullptr;
    // An Enderman never gets the view, even when the path meets it.
    if (!body || body->IsDead() || creature->GetComponent<Enderman>() ||
        !creature->CompareTag(Tags::Enemy))
        return nullptr;
    return ZoneDamage(*path.collider, *body) >= body->HP ? body : nullptr;
}

void LastKillCam::Update() {
    if (active_) {
        // A pause or an offer took time over: the view goes back, the time is theirs.
        if (Time::TimeScale() != SlowScale || ModalPanel::AnyOpen()) {
            // Unlike Skip, this neither resets the time scale nor marks the arrow as skipped, so
            // the same arrow may be picked again once time runs normally.
            active_ = false;
            End();
            return;
        }
        if (AnyPressNow()) {
            Skip();
            return;
        }
        GameObject* arrow = arrow_.Get();
        if (!arrow || !arrow->ActiveInHierarchy()) {
            // A negative hold_ means the countdown has not begun. It starts when the arrow is gone
            // or inactive and runs on unscaled time, so HoldSeconds are real seconds despite the
            // slow motion.
            if (hold_ < 0)
                hold_ = HoldSeconds;
            hold_ -= Time::UnscaledDeltaTime();
            if (hold_ <= 0)
                Skip();
        }
        return;
    }
    // Any time scale other than 1 belongs to something else, such as a pause, and is left alone.
    if (!View || Time::TimeScale() != 1 || ModalPanel::AnyOpen() || !OneEnemyLeft() ||
        !PlayerAlive())
        return;
    for (GameObject* arrow : GameObject::FindGameObjectsWithTag(Tags::Arrow)) {
        if (arrow == skipped_.Get())
            continue;  // the player has seen enough of this one
        if (ThirdPersonCharacter* victim = LastVictimOf(*arrow)) {
            Begin(*arrow, *victim);
            return;
        }
    }
}

void LastKillCam::Begin(GameObject& arrow, ThirdPersonCharacter& victim) {
    active_ = true;
    arrow_ = &arrow;
    victim_ = &victim.GetGameObject();
    hold_ = -1;
    backedOff_ = false;
    Time::SetTimeScale(SlowScale);
    if (Camera* main = Camera::Main()) {
        // The level's own sky and fog, or a dusk or night level turns to noon for the kill.
        View->fieldOfView = main->fieldOfView;
        View->clearFlags = main->clearFlags;
        View->clearColor = main->clearColor;
        View->horizonColor = main->horizonColor;
        View->fog = main->fog;
        View->fogStart = main->fogStart;
        View->fogEnd = main->fogEnd;
        View->clouds = main->clouds;
    }
    // Switched on only after the main camera's look has been copied.
    View->GetGameObject().SetActive(true);
    HideHud();
    // Places the camera right away, so the first picture is not taken from where the last view
    // left it.
    LateUpdate();
}

// Saves each part's state before changing it, so that ShowHud can put back exactly what was there.
void LastKillCam::HideHud() {
    auto hide = [this](GameObject& part) {
        auto* group = part.GetComponent<CanvasGroup>();
        if (!group)
            group = part.AddComponent<CanvasGroup>();
        auto* keeper = part.GetComponent<HideUnderModals>();
        // A keeper that is already off is not recorded, or ShowHud would switch it on.
        if (keeper && !keeper->Enabled())
            keeper = nullptr;
        hidden_.push_back({group, group->alpha, group->blocksRaycasts, keeper});
        group->alpha = 0;
        group->blocksRaycasts = false;
        if (keeper)
            keeper->SetEnabled(false);
    };
    for (const Ref<GameObject>& part : Hud) {
        if (GameObject* o = part.Get())
            hide(*o);
    }
    // Canvases outside the level manager's own UI: a level's hints and banners.
    for (const auto& o : Engine::Current().Objects()) {
        const auto* canvas = o->IsLive() ? o->GetComponent<Canvas>() : nullptr;
        // Inactive canvases are passed over, and nested ones are covered by their root. Those
        // under this object are left to the Hud list.
        if (canvas && canvas->IsRootCanvas() && o->ActiveInHierarchy() &&
            !o->GetTransform().IsChildOf(GetTransform())) {
            hide(*o);
        }
    }
}

void LastKillCam::ShowHud() {
    // Back to front, so a part listed twice gets its first look back.
    for (auto it = hidden_.rbegin(); it != hidden_.rend(); ++it) {
        // For a part listed twice the records hold alpha 1, then 0; going backwards sets 0 first
        // and ends on 1. Parts destroyed in the meantime are skipped.
        if (CanvasGroup* group = it->group.Get()) {
            group->alpha = it->alpha;
            group->blocksRaycasts = it->blocksRaycasts;
        }
        if (Behaviour* keeper = it->keeper.Get())
            keeper->SetEnabled(true);
    }
    hidden_.clear();
}

// The normal ending as well as the player's. The arrow is remembered before End clears it,
// otherwise Update could start the view on it again.
void LastKillCam::Skip() {
    if (!active_)
        return;
    active_ = false;
    skipped_ = arrow_;
    // Restores time only if it still runs at this view's scale, so a pause set meanwhile is kept.
    if (Time::TimeScale() == SlowScale)
        Time::SetTimeScale(1);
    End();
}

void LastKillCam::End() {
    arrow_ = nullptr;
    victim_ = nullptr;
    ShowHud();
    if (View)
        View->GetGameObject().SetActive(false);
}

// Runs after the Update calls, so it sees where they left the arrow.
void LastKillCam::LateUpdate() {
    if (!active_ || !View)
        return;
    Transform& eye = View->GetTransform();
    GameObject* arrow = arrow_.Get();
    if (arrow && arrow->ActiveInHierarchy()) {
        const Transform& shaft = arrow->GetTransform();
        const Vec3 along = shaft.Forward();
        eye.SetPosition(shaft.Position() - along * Behind + Math::Up * Above);
        // Aims at a point 2 units ahead of the arrow, which keeps both the shaft and its goal in
        // the picture.
        eye.SetRotation(Math::LookRotation(shaft.Position() + along * 2.0f - eye.Position()));
        return;
    }
    // The arrow has struck, right under the view: it backs off to watch the whole fall.
    GameObject* victim = victim_.Get();
    if (!victim)
        return;
    const Vec3 chest = victim->GetTransform().Position() + Vec3(0, 0.9f, 0);
    // The viewpoint is chosen once per view and then stays fixed, while the chest point is taken
    // anew each frame, so the camera keeps looking at the body as it moves.
    if (!backedOff_) {
        backedOff_ = true;
        Vec3 back = eye.Position() - chest;
        back.y = 0;
        // With the camera straight above or below the chest there is no horizontal direction to
        // normalize, so the victim's back side is used.
        back = Math::Magnitude(back) > 1e-3f ? Math::Normalized(back)
                                             : -victim->GetTransform().Forward();
        const Vec3 away = Math::Normalized(back * StandOff + Math::Up * 1.2f);
        float room = Math::Magnitude(back * StandOff + Math::Up * 1.2f);
        RaycastHit wall;
        if (Physics::Raycast(chest, away, room, wall, Physics::AllLayers, QueryTriggers::Ignore))
            room = std::max(0.5f, wall.distance - 0.3f);
        watchFrom_ = chest + away * room;
    }
    // Unscaled time lets the camera back off at normal pace during the slow motion. The clamp
    // prevents overshoot on frames longer than a quarter second.
    const float k = Math::Clamp01(4 * Time::UnscaledDeltaTime());
    eye.SetPosition(Math::Lerp(eye.Position(), watchFrom_, k));
    eye.SetRotation(Math::LookRotation(chest - eye.Position()));
}

}  // namespace bb

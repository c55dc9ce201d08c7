// The brain of a walking creature: steers its navigation agent at one target and feeds the body.
#include "enemies/AICharacterControl.h"

#include "enemies/CreeperDetonate.h"
#include "enemies/EnemyShoot.h"
#include "enemies/GlowBlinkMaterial.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace bb {

// Moves one creature by choosing a target: Update sends the agent there and passes the agent's
// velocity to the body. Patrol is a cycle in which a pause ends in NextWay, NextWay shows a
// waypoint, and touching a waypoint starts the next pause. Agr, Escape, ToPlayer, Alarm and
// EscapeToHome break that cycle through StopCoroutineNextWay before the creature does something
// else. The scripted glide and the window fall switch the agent off, which also silences Update.
BB_REFLECT(AICharacterControl) {
    r.Field("target", &AICharacterControl::target);
    r.Field("Waypoints", &AICharacterControl::Waypoints);
    r.Field("WayIndex", &AICharacterControl::WayIndex);
    r.Field("WaitTimeMin", &AICharacterControl::WaitTimeMin);
    r.Field("WaitTimeMax", &AICharacterControl::WaitTimeMax);
    r.Field("EscapePoints", &AICharacterControl::EscapePoints);
    r.Field("SelectedEscapePoint", &AICharacterControl::SelectedEscapePoint);
    r.Field("PrisonerEscapeHint", &AICharacterControl::PrisonerEscapeHint);
    r.Field("HomePoint", &AICharacterControl::HomePoint);
    r.Field("TimeToExitMin", &AICharacterControl::TimeToExitMin);
    r.Field("TimeToExitMax", &AICharacterControl::TimeToExitMax);
    r.Field("Alarmed", &AICharacterControl::Alarmed);
    r.Field("AnimationPoints", &AICharacterControl::AnimationPoints);
    r.Field("MoveAnimationTime", &AICharacterControl::MoveAnimationTime);
    r.Field("MoveAnimIndexStep", &AICharacterControl::MoveAnimIndexStep);
    r.Field("Zombie", &AICharacterControl::Zombie);
    r.Field("Creeper", &AICharacterControl::Creeper);
    r.Field("Skeleton", &AICharacterControl::Skeleton);
    r.Field("Pillager", &AICharacterControl::Pillager);
    r.Field("Agred", &AICharacterControl::Agred);
    r.Field("Dead", &AICharacterControl::Dead);
    r.Op("Agr", &AICharacterControl::Agr);
    r.Op("StopAgr", &AICharacterControl::StopAgr);
    r.Op("StopCoroutineNextWay", &AICharacterControl::StopCoroutineNextWay);
    r.Op("Escape", &AICharacterControl::Escape);
    r.Op("ToPlayer", &AICharacterControl::ToPlayer);
    r.Op("Alarm", &AICharacterControl::Alarm);
    r.Op("EscapeToHome", &AICharacterControl::EscapeToHome);
    r.Op("SetTarget", &AICharacterControl::SetTarget);
    r.Op("NextMoveAnimation", &AICharacterControl::NextMoveAnimation);
    r.Op("FallFromWindow", &AICharacterControl::FallFromWindow);
    r.Op("NextWay", &AICharacterControl::NextWay);
    r.Op("TimerToExit", &AICharacterControl::StartTimerToExit);
}

namespace {
constexpr float kToPlayerSpeed = 0.8f;
constexpr float kAlarmSpeed = 3;
constexpr float kLookTurnRate = 6;
constexpr float kLookDoneDegrees = 0.01f;
constexpr float kFallBackImpulse = 4;
constexpr float kFallUpImpulse = 5;
constexpr float kFallDelay = 0.1f;

}  // namespace

void AICharacterControl::Awake() {
    // Fetched here rather than in Start, so that an Agr call from another component's Start
    // already finds the agent.
    agent_ = GetComponentInChildren<NavMeshAgent>(true);
    // A waypoint shows, and its trigger is live, only while it is the current target.
    for (auto& way : Waypoints)
        SetActiveIfSet(way, false);
}

void AICharacterControl::Start() {
    character_ = GetComponent<ThirdPersonCharacter>();
    if (agent_)
        agent_->updateRotation = false;  // the body turns itself
    // Patrol begins with a pause, so there is no waypoint target until it ends.
    MainNextWay = StartCoroutine(NextWayDelay());
    patrolStarted_ = true;
    if (Transform* model = GetTransform().Find(Paths::EnemyArcher))
        Mesh = &model->GetGameObject();
}

void AICharacterControl::Update() {
    NavMeshAgent* a = agent_.Get();
    // A disabled agent ends the update here, so the body gets no Move calls during a glide or a
    // fall.
    if (!a || !a->Enabled())
        return;
    // The position is read again each frame, so a moving target is followed.
    if (target)
        a->SetDestination(target->GetTransform().Position());
    ThirdPersonCharacter* body = character_.Get();
    if (!body)
        return;
    // Move is called in both cases: on arrival the body receives a zero velocity instead of
    // keeping its last one.
    if (a->RemainingDistance() > a->stoppingDistance)
        body->Move(a->DesiredVelocity(), false, false);
    else
        body->Move(Vec3(0), false, false);
}

void AICharacterControl::OnTriggerEnter(Collider& other) {
    // Any object tagged as a waypoint counts, even one that is not this creature's current target.
    if (!other.GetGameObject().CompareTag(Tags::Waypoint))
        return;
    // Only a patrol waypoint goes out of sight: an escape point hidden as a runner crosses
    // another walker's live waypoint would never take it.
    if (!Alarmed && target && target->CompareTag(Tags::Waypoint))
        target->SetActive(false);
    // An earlier pause still running is left alone: its NextWay just moves on once more.
    MainNextWay = StartCoroutine(NextWayDelay());
    patrolStarted_ = true;
}

Routine AICharacterControl::NextWayDelay() {
    // Each pause draws its own length, between 2 and 6 seconds with the default fields.
    co_await WaitSeconds(Random::Range(WaitTimeMin, WaitTimeMax));
    NextWay();
}

void AICharacterControl::NextWay() {
    // A pause that outlives the start of aggression ends here without replacing the new target.
    if (Agred || Waypoints.empty())
        return;
    const int last = static_cast<int>(Waypoints.size()) - 1;
    // With three waypoints and WayIndex 0, the first visit is to 1, then 2, then 0. A single
    // waypoint is chosen again each time.
    WayIndex = WayIndex >= last ? 0 : WayIndex + 1;
    target = Waypoints[static_cast<size_t>(WayIndex)];
    SetActiveIfSet(target, true);
}

void AICharacterControl::HideWaypoints() {
    for (auto& way : Waypoints)
        SetActiveIfSet(way, false);
}

void AICharacterControl::StopCoroutineNextWay() {
    // Before Start there is no routine to stop. If Agr came that early, the pause Start begins
    // later still ends in NextWay, which returns because Agred is set.
    if (!patrolStarted_)
        return;
    StopCoroutine(MainNextWay);
    // A waypoint left showing could be touched and start a new pause. The target itself is not
    // cleared, so callers choose the next one.
    HideWaypoints();
}

void AICharacterControl::Agr() {
    if (Dead)
        return;
    // Set before the branches, so NextWay is blocked even for a creature with none of the four
    // kind flags.
    Agred = true;
    if (Zombie)
        Escape();
    if (Creeper) {
        StopCoroutineNextWay();
        if (Mesh) {
            if (auto* glow = Mesh->GetComponent<GlowBlinkMaterial>())
                glow->isFlashing = true;
        }
        if (auto* detonate = GetComponent<CreeperDetonate>())
            detonate->StartTimer = true;
        // ToPlayer also sets the walking speed, so a creeper approaches at 0.8 whatever its patrol
        // speed was.
        ToPlayer();
        if (auto* audio = GetComponent<AudioSource>())
            audio->SetEnabled(true);
    }
    // Skeletons and pillagers behave alike: the body runs once for each flag that is set, holding
    // the creature in place with speed 0 while it shoots.
    for (bool archer : {Skeleton, Pillager}) {
        if (!archer)
            continue;
        StopCoroutineNextWay();
        if (agent_)
            agent_->speed = 0;
        if (auto* shoot = GetComponent<EnemyShoot>())
            shoot->StartAtack();
    }
}

void AICharacterControl::StopAgr() {
    // Clearing the flag does not resume the patrol by itself: no pause is started here, and
    // archers keep speed 0.
    Agred = false;
    if (Creeper) {
        if (Mesh) {
            if (auto* glow = Mesh->GetComponent<GlowBlinkMaterial>())
                glow->isFlashing = false;
        }
        if (auto* detonate = GetComponent<CreeperDetonate>())
            detonate->SmallBang();
    }
    for (bool archer : {Skeleton, Pillager}) {
        if (!archer)
            continue;
        StopCoroutineNextWay();
        if (agent_)
            agent_->speed = 0;
        if (auto* shoot = GetComponent<EnemyShoot>())
            shoot->StopAttack();
    }
}

void AICharacterControl::ToPlayer() {
    StopCoroutineNextWay();
    target = GameObject::FindWithTag(Tags::WayToPlayer);
    if (agent_)
        agent_->speed = kToPlayerSpeed;
}

void AICharacterControl::Escape() {
    StopCoroutineNextWay();
    // With no escape points the patrol has already stopped, but target and speed stay as they
    // were.
    if (EscapePoints.empty())
        return;
    // The upper bound is exclusive, so three points give 0, 1 or 2 and the index fits the list.
    SelectedEscapePoint = Random::Range(0, static_cast<int>(EscapePoints.size()));
    target = EscapePoints[static_cast<size_t>(SelectedEscapePoint)];
    SetActiveIfSet(target, true);
    SetActiveIfSet(PrisonerEscapeHint, true);
}

Routine AICharacterControl::TimerToExit() {
    co_await WaitSeconds(Random::Range(TimeToExitMin, TimeToExitMax));
    StopCoroutineNextWay();
    Escape();
}

void AICharacterControl::StartTimerToExit() {
    // The handle is not kept, so a started timer cannot be cancelled through this class, and each
    // call adds another.
    StartCoroutine(TimerToExit());
}

void AICharacterControl::EscapeToHome() {
    // In any other scene the call changes nothing, and a running patrol goes on.
    if (SceneManager::GetActiveScene().name != Scenes::DayEpisode1)
        return;
    Log::Info("Escape");
    StopCoroutineNextWay();
    target = HomePoint;
    SetActiveIfSet(HomePoint, true);
}

void AICharacterControl::Alarm() {
    // A repeated alarm returns before touching the speed or the patrol. The flag also stops
    // OnTriggerEnter from hiding the current target.
    if (Alarmed)
        return;
    Alarmed = true;
    if (agent_)
        agent_->speed = kAlarmSpeed;
    StopCoroutineNextWay();
}

void AICharacterControl::SetTarget(Ref<GameObject> newTarget) {
    target = newTarget;
}

void AICharacterControl::NextMoveAnimation() {
    // The step advances before the glide reads it, so the default 0 moves to point 1 first; point
    // 0 needs a start value of -1.
    ++MoveAnimIndexStep;
    // A scripted glide leaves the mesh (onto a sill, a ledge): the agent would pull it back.
    if (agent_)
        agent_->SetEnabled(false);
    StartCoroutine(MoveToTarget());
}

Routine AICharacterControl::MoveToTarget() {
    if (MoveAnimIndexStep < 0 || MoveAnimIndexStep >= static_cast<int>(AnimationPoints.size()) ||
        !AnimationPoints[static_cast<size_t>(MoveAnimIndexStep)])
        co_return;
    Transform& self = GetTransform();
    // Both ends are fixed once, so the path stays straight even if the point moves meanwhile.
    const Vec3 start = self.Position();
    const Vec3 end =
        AnimationPoints[static_cast<size_t>(MoveAnimIndexStep)]->GetTransform().Position();
    // The turn runs beside the glide and faces the last point of the list, not the one being
    // approached.
    StartCoroutine(LookAtTarget());
    float elapsed = 0;
    // At 0.25 s of a 1 s move the body is a quarter of the way. A time of zero skips the loop, and
    // with it the division, and the line after it places the body at the end.
    while (elapsed < MoveAnimationTime) {
        elapsed += Time::DeltaTime();
        self.SetPosition(Math::Lerp(start, end, Math::Clamp01(elapsed / MoveAnimationTime)));
        co_await NextFrame();
    }
    self.SetPosition(end);
}

Routine AICharacterControl::LookAtTarget() {
    if (AnimationPoints.empty() || !AnimationPoints.back())
        co_return;
    Transform& self = GetTransform();
    Vec3 toward = AnimationPoints.back()->GetTransform().Position() - self.Position();
    // Dropping the height keeps the body upright, turning only about the vertical axis.
    toward.y = 0;
    // A zero vector gives no direction to look in, as when the point is straight above or below.
    if (Math::Magnitude(toward) <= 0)
        co_return;
    const Quat wanted = Math::LookRotation(toward);
    // Each frame covers a share of the angle still left, about a tenth at 60 frames a second. The
    // turn slows as it closes in, so a small tolerance ends it instead of an exact match.
    while (Math::Angle(self.Rotation(), wanted) > kLookDoneDegrees) {
        self.SetRotation(Math::Slerp(self.Rotation(), wanted, Time::DeltaTime() * kLookTurnRate));
        co_await NextFrame();
    }
}

void AICharacterControl::FallFromWindow() {
    if (character_)
        character_->SetEnabled(false);
    // The body falls under physics now; an agent would put it back onto the mesh.
    if (agent_)
        agent_->SetEnabled(false);
    // A kinematic body would ignore both gravity and the impulses that follow.
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
    // As a trigger the collider would pass through the ground instead of landing on it.
    if (auto* first = GetComponent<Collider>())
        first->SetIsTrigger(false);
    StartCoroutine(ImpulseDelay());
}

Routine AICharacterControl::ImpulseDelay() {
    co_await WaitSeconds(kFallDelay);
    if (auto* body = GetComponent<Rigidbody>()) {
        const Transform& t = GetTransform();
        // An impulse is divided by mass: at mass 1 the body gains 4 units per second backwards and
        // 5 upwards, at mass 2 half of that.
        body->AddForce(-kFallBackImpulse * t.Forward(), ForceMode::Impulse);
        body->AddForce(kFallUpImpulse * t.Up(), ForceMode::Impulse);
    }
}

}  // namespace bb

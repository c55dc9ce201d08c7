// The bot's hand in a level: steps out, turns, draws and lets go through the aim button.
#include "bot/BotArcher.h"

#include <algorithm>
#include <cmath>

#include "archery/AimPointGuide.h"
#include "archery/Player.h"
#include "archery/RotatingBtn.h"
#include "bot/AutoPlaySight.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

namespace bb {

namespace {
constexpr float kDragGain = 0.12f;  // the view turns several pixels per pixel of drag
// A hand tracking a runner lags it, the more the nearer it runs: the aim is held once it stays
// within a few pixels, or within this much of a block at the target, far inside a head.
constexpr float kSettledPixels = 3;
constexpr float kSettledBlocks = 0.12f;
constexpr int kSettledFrames = 3;
constexpr double kCancelWait = 0.1;  // the cancel click's release lands first
// A limb hit does little: before spending an arrow on one, give a head or body this long to show.
constexpr double kLimbPatience = 3;
constexpr float kLimbRank = 1e4f;  // added to a limb's distance when ranking zones

Player* PlayerOf() {
    GameObject* player = GameObject::FindWithTag(Tags::Player);
    return player ? player->GetComponent<Player>() : nullptr;
}
}  // namespace

ScriptedInput& BotArcher::Hand() {
    return ScriptedInput::Of(Engine::Current());
}

void BotArcher::Start(uint64_t seed) {
    random_.seed(seed);
    phase_ = Phase::Cover;
    phaseStart_ = Time::UnscaledSeconds();
    track_ = Track{};
    shot_ = Shot{};
    missed_.clear();
    focus_ = nullptr;
    limbsOnlySince_ = -1;
    spottedAt_ = -1;
    reaction_ = 0;
    steadySince_ = -1;
    nothingSince_ = -1;
    searchSince_ = -1;
    acquiredAt_ = -1;
    coverUntil_ = -1;
    hpOut_ = 0;
    panDirection_ = 1;
    aimError_ = Vec2(0);
    settled_ = 0;
}

void BotArcher::Play(RotatingBtn& button, float dt) {
    Follow(dt);
    if (phase_ == Phase::Cover)
        PlayCover(button);
    else if (phase_ == Phase::Aim)
        PlayAim(button, dt);
    else
        PlayCancel();
}

void BotArcher::Stand(RotatingBtn& button) {
    if (phase_ == Phase::Aim)
        GiveUpAim(button);
    else if (phase_ == Phase::Cancel)
        PlayCancel();
}

void BotArcher::Lift() {
    if (phase_ == Phase::Aim || phase_ == Phase::Cancel)
        Hand().PointerUp(0);
    phase_ = Phase::Cover;
}

bool BotArcher::Missed(const GameObject& zone) const {
    for (const Ref<GameObject>& m : missed_) {
        if (m.Get() == &zone)
            return true;
    }
    return false;
}

GameObject* BotArcher::ZoneInSight(const RotatingBtn& button, GameObject& creature) const {
    GameObject* missedInSight = nullptr;
    for (GameObject* zone : BotSight::ZonesOf(creature)) {
        const Vec3 point = BotSight::ZonePoint(*zone);
        const std::optional<Vec3> eye = BotSight::TurnedEye(button, point);
        if (!eye || !BotSight::InClearSight(*eye, point, creature))
            continue;
        if (!Missed(*zone))
            return zone;
        if (!missedInSight)
            missedInSight = zone;
    }
    return missedInSight;  // every zone in sight was missed: go round them again
}

GameObject* BotArcher::PickZone(const RotatingBtn& button) {
    const Transform* eye = button.AimCoords.Get();
    if (!eye)
        return nullptr;
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (GameObject* creature : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        if (!BotSight::IsLive(*creature))
            continue;
        GameObject* zone = ZoneInSight(button, *creature);
        if (!zone)
            continue;
        if (Missed(*zone)) {
            // Round again from the head: forget this creature's misses.
            std::erase_if(missed_, [creature](const Ref<GameObject>& m) {
                return !m || BotSight::IsPartOf(m.Get(), *creature);
            });
        }
        // Any head or body before a limb, then the nearest.
        const float distance = Math::Distance(eye->Position(), BotSight::ZonePoint(*zone)) +
                               (zone->CompareTag(Tags::Limb) ? kLimbRank : 0.0f);
        if (!best || distance < bestDistance) {
            best = zone;
            bestDistance = distance;
        }
    }
    return best;
}

void BotArcher::JudgeShot() {
    if (!shot_.pending || BotSight::AnyArrowFlying())
        return;
    shot_.pending = false;
    GameObject* zone = shot_.zone.Get();
    const auto* body = zone ? zone->GetComponentInParent<ThirdPersonCharacter>() : nullptr;
    if (body && !body->IsDead() && body->HP == shot_.hpBefore && !Missed(*zone))
        missed_.push_back(zone);
}

void BotArcher::Follow(float dt) {
    GameObject* zone = track_.zone.Get();
    if (!zone || dt <= 0)
        return;
    // The creature's feet, not the zone: a walker's head bobs, and a long shot's second of
    // flight turns that bob into a lead that never holds still.
    const auto* body = zone->GetComponentInParent<ThirdPersonCharacter>();
    const Vec3 now = body ? body->GetTransform().Position() : BotSight::ZonePoint(*zone);
    if (track_.seen)
        track_.velocity = Math::Lerp(track_.velocity, (now - track_.last) / dt, 0.3f);
    track_.last = now;
    track_.seen = true;
}

void BotArcher::PlayCover(RotatingBtn& button) {
    if (skill_.seesAll)
        JudgeShot();
    const double now = Time::UnscaledSeconds();
    if (now - phaseStart_ < skill_.coverPause || now < coverUntil_ || button.Zooming ||
        BotSight::AnyArrowFlying()) {
        spottedAt_ = -1;
        nothingSince_ = -1;
        return;
    }
    if (!skill_.seesAll) {
        // A person sees the target first and presses a moment later; seeing nothing for a
        // while, steps out to look.
        GameObject* zone = SpotZone();
        if (!zone) {
            spottedAt_ = -1;
            if (nothingSince_ < 0)
                nothingSince_ = now;
            if (now - nothingSince_ >= skill_.lookAfter)
                Press(button, nullptr);
            return;
        }
        nothingSince_ = -1;
        if (spottedAt_ < 0) {
            spottedAt_ = now;
            reaction_ = std::uniform_real_distribution<double>(skill_.reactionMin,
                                                               skill_.reactionMax)(random_);
        }
        if (now - spottedAt_ >= reaction_)
            Press(button, zone);
        return;
    }
    // With nothing in sight the bot stays in cover and looks again next frame: creatures walk.
    GameObject* zone = PickZone(button);
    if (!zone || !zone->CompareTag(Tags::Limb)) {
        limbsOnlySince_ = -1;
    } else {
        if (limbsOnlySince_ < 0)
            limbsOnlySince_ = now;
        if (now - limbsOnlySince_ < kLimbPatience)
            return;
    }
    if (zone)
        Press(button, zone);
}

void BotArcher::Press(RotatingBtn& button, GameObject* zone) {
    const UIRect* rect = button.GetComponent<UIRect>();
    if (!rect)
        return;
    track_ = Track{};
    if (!skill_.seesAll)
        missed_.clear();  // where the aim point showed cover, from the last time out
    if (zone)
        Acquire(*zone);
    if (const Player* body = PlayerOf())
        hpOut_ = body->HP;
    finger_ = rect->ScreenRect().Center();
    Hand().PointerDown(0, finger_);
    settled_ = 0;
    spottedAt_ = -1;
    nothingSince_ = -1;
    searchSince_ = -1;
    phase_ = Phase::Aim;
    phaseStart_ = Time::UnscaledSeconds();
}

void BotArcher::GiveUpAim(RotatingBtn& button) {
    std::string error;
    // Nothing worth the arrow: a drawn bow is put down with the cancel button before the
    // finger lifts, so the release does not shoot.
    GameObject* cancel = button.CancelShootBtn.Get();
    if (button.CanShoot && cancel && cancel->ActiveInHierarchy() &&
        Hand().Click(cancel->Name(), error)) {
        phase_ = Phase::Cancel;
    } else {
        Hand().PointerUp(0);
        phase_ = Phase::Cover;
    }
    phaseStart_ = Time::UnscaledSeconds();
}

void BotArcher::PlayCancel() {
    if (Time::UnscaledSeconds() - phaseStart_ <= kCancelWait)
        return;
    Hand().PointerUp(0);
    phase_ = Phase::Cover;
    phaseStart_ = Time::UnscaledSeconds();
}

void BotArcher::Release(GameObject& zone, float hp) {
    if (auto* body = zone.GetComponentInParent<ThirdPersonCharacter>())
        focus_ = &body->GetGameObject();
    shot_ = Shot{&zone, hp, true};
    Hand().PointerUp(0);
    phase_ = Phase::Cover;
    phaseStart_ = Time::UnscaledSeconds();
}

bool BotArcher::KeepInSight(RotatingBtn& button, GameObject& zone, GameObject& creature) {
    const Vec3 point = BotSight::ZonePoint(zone);
    const double now = Time::UnscaledSeconds();
    const std::optional<Vec3> eye = BotSight::TurnedEye(button, point);
    if (eye && BotSight::InClearSight(*eye, point, creature)) {
        track_.hiddenSince = -1;
        return true;
    }
    // Partly hidden now: another zone of the same creature may still be open; a limb only once
    // the rest has stayed hidden a while.
    GameObject* other = ZoneInSight(button, creature);
    if (track_.hiddenSince < 0)
        track_.hiddenSince = now;
    const bool waited = now - track_.hiddenSince > skill_.hiddenGrace;
    if (other && (waited || !other->CompareTag(Tags::Limb))) {
        track_.zone = other;  // the same creature: its motion carries over
        track_.hiddenSince = -1;
        settled_ = 0;
        return true;
    }
    if (waited)
        GiveUpAim(button);  // gone behind cover: wait for it, or another, to show again
    return false;
}

bool BotArcher::SettleExpert(const Vec3& target, const Vec3& crossing) {
    const Camera* view = Camera::Main();
    const Vec2 onScreen = Vec2(view->WorldToScreenPoint(target));
    const Vec2 error = onScreen - Vec2(view->WorldToScreenPoint(crossing));
    const float nearBy = glm::length(
        Vec2(view->WorldToScreenPoint(target + view->GetTransform().Right() * kSettledBlocks)) -
        onScreen);
    if (glm::length(error) >= std::max(kSettledPixels, nearBy)) {
        settled_ = 0;
        finger_ += error * kDragGain;
        Hand().PointerMove(0, finger_);
        return false;
    }
    return ++settled_ >= kSettledFrames;
}

bool BotArcher::Hurt() {
    const Player* body = PlayerOf();
    if (!body || skill_.hurtPause <= 0)
        return false;
    const bool hurt = body->HP < hpOut_ && body->HP <= skill_.hurtBelow;
    hpOut_ = body->HP;
    return hurt;
}

void BotArcher::PlayAim(RotatingBtn& button, float dt) {
    if (Hurt() && steadySince_ < 0) {
        // A person struck out there ducks back, unless on the mark and about to let go, and
        // looks again a moment later.
        GiveUpAim(button);
        coverUntil_ = Time::UnscaledSeconds() + skill_.hurtPause;
        return;
    }
    if (!skill_.seesAll) {
        AimByEye(button, dt);
        return;
    }
    const double held = Time::UnscaledSeconds() - phaseStart_;
    GameObject* zone = track_.zone.Get();
    const auto* body = zone ? zone->GetComponentInParent<ThirdPersonCharacter>() : nullptr;
    const Camera* view = Camera::Main();
    AimPointGuide* guide = BotSight::Guide(button);
    const std::optional<float> speed = AimPointGuide::LaunchSpeed(button);
    if (!zone || !body || body->IsDead() || !view || !guide || !speed || !button.Gun) {
        GiveUpAim(button);
        return;
    }
    if (held > skill_.patience) {
        missed_.push_back(zone);  // it never settled there: another zone or creature next
        GiveUpAim(button);
        return;
    }
    if (!KeepInSight(button, *zone, body->GetGameObject()) || phase_ != Phase::Aim)
        return;
    zone = track_.zone.Get();
    const AimPointGuide::Flight flight = guide->Predict(button.Gun->GetTransform(), *speed);
    const Vec3 target = BotSight::ZonePoint(*zone);
    const auto [crossing, flightTime] = BotSight::Crossing(flight, view->GetTransform(), target);
    const Vec3 aim = skill_.leads ? target + track_.velocity * flightTime : target;
    if (SettleExpert(aim, crossing) && button.CanShoot)
        Release(*zone, body->HP);
}

}  // namespace bb

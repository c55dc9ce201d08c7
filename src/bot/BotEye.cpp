// The bot's eye and hand without sight of everything: what is on screen, looking around, a
// hand's lag and turn rate, a spread of aim.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "archery/AimPointGuide.h"
#include "archery/ForCamRotate.h"
#include "archery/RotatingBtn.h"
#include "bot/AutoPlaySight.h"
#include "bot/BotArcher.h"
#include "enemies/AICharacterControl.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"

namespace bb {

namespace {
constexpr float kSpreadClip = 2.5f;  // an aim error past this many spreads is drawn again

/// Heading and elevation of a direction, degrees.
Vec2 Bearing(const Vec3& d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(d.y, flat))};
}
}  // namespace

namespace {
/// How far a zombie on its way out still has to go to its gate, or a creeper on its way to the
/// player's cover; none for any other creature.
std::optional<float> LeftToRun(const GameObject& creature) {
    const auto* ai = creature.GetComponent<AICharacterControl>();
    if (!ai || !ai->Agred || !ai->target || !(ai->Zombie || ai->Creeper))
        return std::nullopt;
    const bool running =
        ai->Creeper ||
        std::any_of(ai->EscapePoints.begin(), ai->EscapePoints.end(),
                    [ai](const Ref<GameObject>& gate) { return gate == ai->target; });
    if (!running)
        return std::nullopt;
    return Math::Distance(creature.GetTransform().Position(),
                          ai->target->GetTransform().Position());
}
}  // namespace

GameObject* BotArcher::SpotZone() const {
    const Camera* view = Camera::Main();
    if (!view)
        return nullptr;
    const Vec3 eye = view->GetTransform().Position();
    GameObject* best = nullptr;
    // A runner before anything else, the one nearest its gate (a creeper: the cover) first;
    // then the creature last
    // shot at, to finish it; then the nearest, which looks biggest and most urgent.
    std::pair<int, float> bestRank{0, 0};
    for (GameObject* creature : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        if (!BotSight::IsLive(*creature))
            continue;
        GameObject* seen = nullptr;
        for (GameObject* zone : BotSight::ZonesOf(*creature)) {
            if (Missed(*zone) || !BotSight::OnScreen(*view, BotSight::ZonePoint(*zone), *creature))
                continue;
            if (!seen || zone->CompareTag(Tags::Body))
                seen = zone;
        }
        if (!seen)
            continue;
        const bool focus = creature == focus_.Get();
        std::pair<int, float> rank;
        if (const std::optional<float> left =
                skill_.runnersFirst ? LeftToRun(*creature) : std::nullopt)
            rank = {0, focus ? -1.0f : *left};
        else
            rank = {1, focus ? -1.0f : Math::Distance(eye, BotSight::ZonePoint(*seen))};
        if (!best || rank < bestRank) {
            best = seen;
            bestRank = rank;
        }
    }
    return best;
}

void BotArcher::Acquire(GameObject& zone) {
    track_ = Track{&zone};
    aimError_ = Vec2(0);
    if (skill_.aimSpread > 0) {
        // Each axis carries half the square of the spread, so the miss distance has it as its
        // root mean square.
        std::normal_distribution<float> axis(0, skill_.aimSpread / std::sqrt(2.0f));
        const float clip = kSpreadClip * skill_.aimSpread;
        do {
            aimError_ = {axis(random_), axis(random_)};
        } while (glm::length(aimError_) > clip);
    }
    steadySince_ = -1;
    acquiredAt_ = Time::UnscaledSeconds();
}

bool BotArcher::SettleByHand(RotatingBtn& button, const Vec3& target, const Vec3& crossing,
                             float dt) {
    const Vec3 eye = Camera::Main()->GetTransform().Position();
    const Vec2 want = Bearing(target - eye) + aimError_;
    const Vec2 have = Bearing(crossing - eye);
    const Vec2 error(Math::DeltaAngle(have.x, want.x), want.y - have.y);
    const double now = Time::UnscaledSeconds();
    if (glm::length(error) < skill_.steadyWithin) {
        if (steadySince_ < 0)
            steadySince_ = now;
    } else {
        steadySince_ = -1;
    }
    // The hand closes in on the aim with a lag, never faster than a wrist turns.
    Vec2 turn = error * Math::Clamp01(dt / std::max(skill_.handLag, 1e-3f));
    const float most = skill_.turnRate * dt;
    if (skill_.turnRate > 0 && glm::length(turn) > most)
        turn *= most / glm::length(turn);
    const auto* rig = button.CameraRoot ? button.CameraRoot->GetComponent<ForCamRotate>() : nullptr;
    const float degreesPerPixel = rig ? rig->_mouseSensivity / 100 : 0;
    if (degreesPerPixel > 0 && glm::length(turn) > 0) {
        finger_ += turn / degreesPerPixel;
        Hand().PointerMove(0, finger_);
    }
    return steadySince_ >= 0 && now - steadySince_ >= skill_.steadyFor;
}

void BotArcher::Search(RotatingBtn& button, float dt) {
    const double now = Time::UnscaledSeconds();
    if (GameObject* zone = SpotZone()) {
        if (spottedAt_ < 0) {
            spottedAt_ = now;
            reaction_ = std::uniform_real_distribution<double>(skill_.reactionMin,
                                                               skill_.reactionMax)(random_);
        }
        if (now - spottedAt_ >= reaction_) {
            spottedAt_ = -1;
            searchSince_ = -1;
            Acquire(*zone);
        }
        return;  // the view holds still while the eye takes it in
    }
    spottedAt_ = -1;
    if (searchSince_ < 0)
        searchSince_ = now;
    if (now - searchSince_ > skill_.lookFor) {
        GiveUpAim(button);
        return;
    }
    auto* rig = button.CameraRoot ? button.CameraRoot->GetComponent<ForCamRotate>() : nullptr;
    const float degreesPerPixel = rig ? rig->_mouseSensivity / 100 : 0;
    if (degreesPerPixel <= 0)
        return;
    // Pans from side to side, the view held level; the rig's yaw is its negated turn.
    const float yaw = -rig->_RotatingY;
    const float reach = rig->HorizontalClamp
                            ? std::min({skill_.panReach, rig->HorizontalMax, -rig->HorizontalMin})
                            : skill_.panReach;
    if (yaw * panDirection_ >= reach - 1)
        panDirection_ = -panDirection_;
    const Vec2 turn(panDirection_ * skill_.panRate * dt,
                    Math::Clamp(rig->_RotatingX, -skill_.panRate * dt, skill_.panRate * dt));
    finger_ += turn / degreesPerPixel;
    Hand().PointerMove(0, finger_);
}

void BotArcher::AimByEye(RotatingBtn& button, float dt) {
    GameObject* zone = track_.zone.Get();
    const auto* body = zone ? zone->GetComponentInParent<ThirdPersonCharacter>() : nullptr;
    if (!body || body->IsDead()) {
        track_ = Track{};
        Search(button, dt);
        return;
    }
    const Camera* view = Camera::Main();
    AimPointGuide* guide = BotSight::Guide(button);
    const std::optional<float> speed = AimPointGuide::LaunchSpeed(button);
    if (!view || !guide || !speed || !button.Gun) {
        GiveUpAim(button);
        return;
    }
    const double now = Time::UnscaledSeconds();
    if (now - acquiredAt_ > skill_.patience && button.CanShoot) {
        Release(*zone, body->HP);  // tired of holding: let go wherever it points
        return;
    }
    // The middle of the body once it shows, whatever part was seen first.
    if (!zone->CompareTag(Tags::Body)) {
        for (GameObject* part : BotSight::ZonesOf(body->GetGameObject())) {
            if (part->CompareTag(Tags::Body) && !Missed(*part) &&
                BotSight::OnScreen(*view, BotSight::ZonePoint(*part), body->GetGameObject())) {
                track_.zone = zone = part;
                track_.seen = false;
                break;
            }
        }
    }
    // What the camera shows now; a target gone behind something is kept in mind a while.
    const Vec3 target = BotSight::ZonePoint(*zone);
    if (BotSight::InClearSight(view->GetTransform().Position(), target, body->GetGameObject())) {
        track_.hiddenSince = -1;
    } else {
        if (track_.hiddenSince < 0)
            track_.hiddenSince = now;
        if (now - track_.hiddenSince > skill_.hiddenGrace) {
            track_ = Track{};
            return;
        }
    }
    const AimPointGuide::Flight flight = guide->Predict(button.Gun->GetTransform(), *speed);
    const auto [crossing, flightTime] = BotSight::Crossing(flight, view->GetTransform(), target);
    const Vec3 aim = skill_.leads ? target + track_.velocity * flightTime : target;
    if (!SettleByHand(button, aim, crossing, dt))
        return;
    if (BotSight::StopsShort(flight, view->GetTransform(), target, body->GetGameObject())) {
        // The aim point sits on cover in front of it: another part that shows, or another
        // creature.
        missed_.push_back(zone);
        GameObject* other = nullptr;
        for (GameObject* part : BotSight::ZonesOf(body->GetGameObject())) {
            if (!Missed(*part) &&
                BotSight::OnScreen(*view, BotSight::ZonePoint(*part), body->GetGameObject())) {
                other = part;
                break;
            }
        }
        track_ = other ? Track{other} : Track{};
        steadySince_ = -1;
        return;
    }
    if (button.CanShoot)
        Release(*zone, body->HP);
}

}  // namespace bb

// The playing bot: loads levels in turn and plays each through the aim button, as a player would.
#include "bot/AutoPlay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "archery/AimPointGuide.h"
#include "archery/RotatingBtn.h"
#include "bot/AutoPlaySight.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/app/Application.h"
#include "platform/app/Host.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

namespace bb {

namespace {
// The continue offer's decline, under the object tagged "GameManager".
constexpr const char* kDecline = "UI/ChanceContinue/Window/NoThanks";
constexpr float kDragGain = 0.12f;  // the view turns several pixels per pixel of drag
constexpr float kSettledPixels = 1.5f;
constexpr int kSettledFrames = 3;
constexpr double kAimLimit = 6;         // seconds held before giving the aim up
constexpr double kOutOfArrowsWait = 6;  // last arrow's flight and the end sequence
constexpr double kCancelWait = 0.1;     // the cancel click's release lands first
constexpr double kDeclineEvery = 0.5;
constexpr double kLoadWait = 1;
constexpr double kHiddenGrace = 0.5;  // a zone may vanish behind a post for this long mid-aim
// A limb hit does little: before spending an arrow on one, give a head or body this long to show.
constexpr double kLimbPatience = 3;
constexpr float kLimbRank = 1e4f;  // added to a limb's distance when ranking zones

bool Shown(const char* path) {
    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    Transform* screen = hub ? hub->GetTransform().Find(path) : nullptr;
    return screen && screen->GetGameObject().ActiveInHierarchy();
}

RotatingBtn* AimButton() {
    GameObject* holder = GameObject::FindWithTag(Tags::ActionButton);
    return holder ? holder->GetComponent<RotatingBtn>() : nullptr;
}

WinChecker* Checker() {
    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    return hub ? hub->GetComponent<WinChecker>() : nullptr;
}

bool AnyArrowFlying() {
    return !GameObject::FindGameObjectsWithTag(Tags::Arrow).empty();
}

AimPointGuide* Guide(const RotatingBtn& button) {
    const GameObject* mark = button.CircleAim ? button.CircleAim.Get() : button.AimPoint.Get();
    const Transform* holder = mark ? mark->GetTransform().Parent() : nullptr;
    return holder ? holder->GetGameObject().GetComponent<AimPointGuide>() : nullptr;
}

bool ParseWhole(const std::string& text, int& out) {
    if (text.empty() || text.size() > 6)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    out = std::atoi(text.c_str());
    return out >= 1;
}
}  // namespace

std::string AutoPlayResult::Line() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "level %d: %s, arrows %d given %d used, kills zombie %d creeper %d skeleton %d "
                  "pillager %d, coins %d, %.1f s",
                  level, won ? "won" : "lost", arrowsGiven, arrowsUsed, zombies, creepers,
                  skeletons, pillagers, coins, seconds);
    return note.empty() ? std::string(line) : line + (" (" + note + ")");
}

bool AutoPlayReport::AllWon() const {
    if (!finished || levels.empty())
        return false;
    for (const AutoPlayResult& r : levels) {
        if (!r.won)
            return false;
    }
    return true;
}

AutoPlay::AutoPlay(std::vector<int> levels, std::shared_ptr<AutoPlayReport> report)
    : levels_(std::move(levels)), report_(std::move(report)) {}

std::optional<std::vector<int>> AutoPlay::ParseLevels(const std::string& text, std::string& error) {
    std::vector<int> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string part = text.substr(start, comma - start);
        const size_t dash = part.find('-');
        int from = 0;
        int to = 0;
        const bool ok = dash == std::string::npos
                            ? ParseWhole(part, from) && ParseWhole(part, to)
                            : ParseWhole(part.substr(0, dash), from) &&
                                  ParseWhole(part.substr(dash + 1), to) && from <= to;
        if (!ok) {
            error = "--levels needs level numbers from 1 like 1-5, 3 or 1,2,4, got '" + text + "'";
            return std::nullopt;
        }
        for (int n = from; n <= to; ++n)
            out.push_back(n);
        start = comma + 1;
    }
    return out;
}

bool AutoPlay::Install(Engine& engine, const LaunchOptions& options,
                       const std::shared_ptr<AutoPlayReport>& report) {
    if (!options.autoplay)
        return true;
    std::vector<int> levels{1};
    if (options.levels) {
        std::string error;
        auto parsed = ParseLevels(*options.levels, error);
        if (!parsed) {
            std::fprintf(stderr, "blockbow: %s\n", error.c_str());
            return false;
        }
        levels = *parsed;
    }
    ScriptedInput::Of(engine);
    engine.AddSystem(std::make_unique<AutoPlay>(std::move(levels), report));
    return true;
}

void AutoPlay::AfterUpdate(float dt) {
    if (phase_ == Phase::Done)
        return;
    if (index_ >= levels_.size()) {
        phase_ = Phase::Done;
        report_->finished = true;
        Application::Quit();
        return;
    }
    const std::string scene = Scenes::LevelScene(levels_[index_]);
    WinChecker* checker = Checker();
    RotatingBtn* button = AimButton();
    if (phase_ == Phase::Load) {
        if (Engine::Current().BuildIndexOf(scene) < 0) {
            current_ = AutoPlayResult{};
            current_.level = levels_[index_];
            current_.note = "no scene '" + scene + "' in the build";
            Finish(false, nullptr, nullptr);
            return;
        }
        if (SceneManager::GetActiveScene().name != scene) {
            SceneManager::LoadScene(scene);
            loadedAt_ = -1;
            return;
        }
        if (!checker || !button) {
            // Loaded, but not a level the bot can play.
            if (loadedAt_ < 0)
                loadedAt_ = Time::UnscaledSeconds();
            if (Time::UnscaledSeconds() - loadedAt_ > kLoadWait) {
                current_ = AutoPlayResult{};
                current_.level = levels_[index_];
                current_.note = "'" + scene + "' has no aim button or win checker";
                Finish(false, nullptr, nullptr);
            }
            return;
        }
        StartLevel(*checker, *button);
        return;
    }
    if (SceneManager::GetActiveScene().name != scene || !checker || !button) {
        Finish(false, checker, button);  // the level went away under the bot
        return;
    }
    if (CheckOutcome(*checker, *button))
        return;
    Follow(dt);
    if (phase_ == Phase::Cover)
        PlayCover(*button);
    else if (phase_ == Phase::Aim)
        PlayAim(*button);
    else if (phase_ == Phase::Cancel)
        PlayCancel();
}

void AutoPlay::StartLevel(WinChecker&, RotatingBtn& button) {
    current_ = AutoPlayResult{};
    current_.level = levels_[index_];
    current_.arrowsGiven = button.Arrows;
    levelStart_ = Time::Seconds();
    levelRealStart_ = Time::UnscaledSeconds();
    phaseStart_ = levelRealStart_;
    outOfArrowsSince_ = -1;
    track_ = Track{};
    shot_ = Shot{};
    missed_.clear();
    limbsOnlySince_ = -1;
    phase_ = Phase::Cover;
}

void AutoPlay::Finish(bool won, WinChecker* checker, RotatingBtn* button) {
    ScriptedInput& input = ScriptedInput::Of(Engine::Current());
    if (phase_ == Phase::Aim || phase_ == Phase::Cancel)
        input.PointerUp(0);
    current_.won = won;
    if (button)
        current_.seconds = Time::Seconds() - levelStart_;
    if (button)
        current_.arrowsUsed = current_.arrowsGiven - button->Arrows;
    if (checker) {
        current_.zombies = checker->DeadZombies;
        current_.creepers = checker->DeadCreepers;
        current_.skeletons = checker->DeadSkeletons;
        current_.pillagers = checker->DeadPillagers;
        current_.coins = won ? checker->Money : 0;
    }
    std::printf("%s\n", current_.Line().c_str());
    std::fflush(stdout);
    report_->levels.push_back(current_);
    Time::SetTimeScale(1);  // a frozen offer must not carry into the next level
    ++index_;
    phase_ = Phase::Load;
}

bool AutoPlay::CheckOutcome(WinChecker& checker, RotatingBtn& button) {
    const double now = Time::UnscaledSeconds();
    if (Shown(Paths::WinScreen)) {
        Finish(true, &checker, &button);
        return true;
    }
    if (Shown(Paths::LoseScreen) || now - levelRealStart_ > LevelCap) {
        Finish(false, &checker, &button);
        return true;
    }
    if (Shown(Paths::ChanceContinue)) {
        if (now - lastDecline_ < kDeclineEvery)
            return true;
        lastDecline_ = now;
        std::string error;
        GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
        Transform* decline = hub ? hub->GetTransform().Find(kDecline) : nullptr;
        if (!decline ||
            !ScriptedInput::Of(Engine::Current()).Click(hub->Name() + "/" + kDecline, error))
            checker.DeclineContinue();  // no button to press: never stay frozen
        return true;
    }
    if (checker.Win) {
        if (phase_ == Phase::Aim)
            GiveUpAim(button);  // nothing left to shoot while the end sequence runs
        else if (phase_ == Phase::Cancel)
            PlayCancel();
        return true;
    }
    if (button.Arrows <= 0 && phase_ == Phase::Cover) {
        if (outOfArrowsSince_ < 0)
            outOfArrowsSince_ = now;
        if (now - outOfArrowsSince_ > kOutOfArrowsWait && !AnyArrowFlying()) {
            Finish(false, &checker, &button);
            return true;
        }
        return true;
    }
    return false;
}

bool AutoPlay::Missed(const GameObject& zone) const {
    for (const Ref<GameObject>& m : missed_) {
        if (m.Get() == &zone)
            return true;
    }
    return false;
}

GameObject* AutoPlay::ZoneInSight(const RotatingBtn& button, GameObject& creature) const {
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

GameObject* AutoPlay::PickZone(const RotatingBtn& button) {
    const Transform* eye = button.AimCoords.Get();
    if (!eye)
        return nullptr;
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (GameObject* creature : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        const auto* body = creature->GetComponent<ThirdPersonCharacter>();
        if (!body || body->IsDead() || !creature->ActiveInHierarchy())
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

void AutoPlay::JudgeShot() {
    if (!shot_.pending || AnyArrowFlying())
        return;
    shot_.pending = false;
    GameObject* zone = shot_.zone.Get();
    const auto* body = zone ? zone->GetComponentInParent<ThirdPersonCharacter>() : nullptr;
    if (body && !body->IsDead() && body->HP == shot_.hpBefore && !Missed(*zone))
        missed_.push_back(zone);
}

void AutoPlay::Follow(float dt) {
    GameObject* zone = track_.zone.Get();
    if (!zone || dt <= 0)
        return;
    const Vec3 now = BotSight::ZonePoint(*zone);
    if (track_.seen)
        track_.velocity = Math::Lerp(track_.velocity, (now - track_.last) / dt, 0.3f);
    track_.last = now;
    track_.seen = true;
}

void AutoPlay::PlayCover(RotatingBtn& button) {
    JudgeShot();
    if (Time::UnscaledSeconds() - phaseStart_ < CoverPause || button.Zooming || AnyArrowFlying())
        return;
    // With nothing in sight the bot stays in cover and looks again next frame: creatures walk.
    GameObject* zone = PickZone(button);
    const double now = Time::UnscaledSeconds();
    if (!zone || !zone->CompareTag(Tags::Limb)) {
        limbsOnlySince_ = -1;
    } else {
        if (limbsOnlySince_ < 0)
            limbsOnlySince_ = now;
        if (now - limbsOnlySince_ < kLimbPatience)
            return;
    }
    if (!zone)
        return;
    if (track_.zone.Get() != zone)
        track_ = Track{zone};
    const UIRect* rect = button.GetComponent<UIRect>();
    if (!rect)
        return;
    finger_ = rect->ScreenRect().Center();
    ScriptedInput::Of(Engine::Current()).PointerDown(0, finger_);
    settled_ = 0;
    phase_ = Phase::Aim;
    phaseStart_ = Time::UnscaledSeconds();
}

void AutoPlay::GiveUpAim(RotatingBtn& button) {
    ScriptedInput& input = ScriptedInput::Of(Engine::Current());
    std::string error;
    // Nothing worth the arrow: a drawn bow is put down with the cancel button before the
    // finger lifts, so the release does not shoot.
    GameObject* cancel = button.CancelShootBtn.Get();
    if (button.CanShoot && cancel && cancel->ActiveInHierarchy() &&
        input.Click(cancel->Name(), error)) {
        phase_ = Phase::Cancel;
    } else {
        input.PointerUp(0);
        phase_ = Phase::Cover;
    }
    phaseStart_ = Time::UnscaledSeconds();
}

void AutoPlay::PlayCancel() {
    if (Time::UnscaledSeconds() - phaseStart_ <= kCancelWait)
        return;
    ScriptedInput::Of(Engine::Current()).PointerUp(0);
    phase_ = Phase::Cover;
    phaseStart_ = Time::UnscaledSeconds();
}

bool AutoPlay::KeepInSight(RotatingBtn& button, GameObject& zone, GameObject& creature) {
    const Vec3 point = BotSight::ZonePoint(zone);
    const std::optional<Vec3> eye = BotSight::TurnedEye(button, point);
    if (eye && BotSight::InClearSight(*eye, point, creature)) {
        track_.hiddenSince = -1;
        return true;
    }
    // Partly hidden now: another zone of the same creature may still be open; a limb only once
    // the rest has stayed hidden a while.
    GameObject* other = ZoneInSight(button, creature);
    const double now = Time::UnscaledSeconds();
    if (track_.hiddenSince < 0)
        track_.hiddenSince = now;
    const bool waited = now - track_.hiddenSince > kHiddenGrace;
    if (other && (waited || !other->CompareTag(Tags::Limb))) {
        track_.zone = other;
        track_.last = BotSight::ZonePoint(*other);
        track_.hiddenSince = -1;
        settled_ = 0;
        return true;
    }
    if (waited)
        GiveUpAim(button);  // gone behind cover: wait for it, or another, to show again
    return false;
}

void AutoPlay::PlayAim(RotatingBtn& button) {
    ScriptedInput& input = ScriptedInput::Of(Engine::Current());
    const double held = Time::UnscaledSeconds() - phaseStart_;
    GameObject* zone = track_.zone.Get();
    const auto* body = zone ? zone->GetComponentInParent<ThirdPersonCharacter>() : nullptr;
    const Camera* view = Camera::Main();
    AimPointGuide* guide = Guide(button);
    const std::optional<float> speed = AimPointGuide::LaunchSpeed(button);
    if (!zone || !body || body->IsDead() || !view || !guide || !speed || !button.Gun) {
        GiveUpAim(button);
        return;
    }
    if (held > kAimLimit) {
        missed_.push_back(zone);  // it never settled there: another zone or creature next
        GiveUpAim(button);
        return;
    }
    if (!KeepInSight(button, *zone, body->GetGameObject()))
        return;
    zone = track_.zone.Get();
    const AimPointGuide::Flight flight = guide->Predict(button.Gun->GetTransform(), *speed);
    const Transform& eye = view->GetTransform();
    const Vec3 target = BotSight::ZonePoint(*zone);
    const float depth = glm::dot(target - eye.Position(), eye.Forward());
    // Where the flight crosses the zone's depth, and how long it takes to get there.
    Vec3 crossing = flight.landing;
    float flightTime = static_cast<float>(flight.path.size()) * Time::FixedDeltaTime();
    for (size_t i = 1; i < flight.path.size(); ++i) {
        const float a = glm::dot(flight.path[i - 1] - eye.Position(), eye.Forward());
        const float b = glm::dot(flight.path[i] - eye.Position(), eye.Forward());
        if (b >= depth && b > a) {
            const float f = (depth - a) / (b - a);
            crossing = Math::Lerp(flight.path[i - 1], flight.path[i], f);
            flightTime = (static_cast<float>(i - 1) + f) * Time::FixedDeltaTime();
            break;
        }
    }
    const Vec3 lead = target + track_.velocity * flightTime;
    const Vec2 error =
        Vec2(view->WorldToScreenPoint(lead)) - Vec2(view->WorldToScreenPoint(crossing));
    if (glm::length(error) >= kSettledPixels) {
        settled_ = 0;
        finger_ += error * kDragGain;
        input.PointerMove(0, finger_);
        return;
    }
    if (++settled_ >= kSettledFrames && button.CanShoot) {
        shot_ = Shot{zone, body->HP, true};
        input.PointerUp(0);
        phase_ = Phase::Cover;
        phaseStart_ = Time::UnscaledSeconds();
    }
}

}  // namespace bb

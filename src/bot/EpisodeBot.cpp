// The playing bot's day of the first episode: it shuts the back door, tidies the day's things
// into the toy chest and walks out by the front door, through the walking player's own keys and
// mouse look.
#include "bot/EpisodeBot.h"

#include <cmath>
#include <cstdio>

#include "archery/ActionObject.h"
#include "archery/FirstPersonController.h"
#include "archery/PlayerViewRay.h"
#include "enemies/AICharacterControl.h"
#include "flow/DayGoal.h"
#include "flow/DaySwitcher.h"
#include "flow/SavedKeys.h"
#include "flow/SceneVocabulary.h"
#include "platform/app/Host.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/store/Prefs.h"

namespace bb {

namespace {
constexpr double kSettle = 1;           // the scene's first second: the bot only watches
constexpr float kTurnPerFrame = 12;     // degrees of mouse look a frame at most
constexpr float kWalkCone = 30;         // walks only while facing this close to its way
constexpr float kCornerReach = 0.35f;   // a path corner this near counts as passed
constexpr float kStraightReach = 2.5f;  // this near its goal the bot walks straight at it
constexpr float kDoorStand = 1.6f;      // stands this far in front of a doorway to use its door
constexpr float kCoast = 0.6f;          // how far the walk carries on once W is let go
constexpr float kThingReach = 1.3f;
constexpr float kChestStand = 1.05f;  // the drop point lands over the chest from here
constexpr float kChestInside = 0.8f;
constexpr float kKeepNear = 1.2f;  // things this near a spot the kid runs to stay put
constexpr double kStepLimit = 25;  // seconds one step may take before the day is given up
const Vec3 kInside(13.5f, 0, 14);  // the first episode's hall: doors are used from its side

GameObject* Hub() {
    return GameObject::FindWithTag(Tags::GameManager);
}

GameObject* Named(const char* root, const char* path) {
    GameObject* top = GameObject::Find(root);
    Transform* t = top ? top->GetTransform().Find(path) : nullptr;
    return t ? &t->GetGameObject() : nullptr;
}

Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v;
}

float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

/// The door's leaf and where to stand in front of it on the side of `inside`.
struct DoorSpot {
    GameObject* leaf = nullptr;
    ActionObject* state = nullptr;  // the flag holder ("Way")
    Vec3 stand{0};
    Vec3 doorway{0};
    Vec3 aim{0};
};

DoorSpot FindDoor(const char* name, const Vec3& inside) {
    DoorSpot d;
    GameObject* way = Named("Doors", (std::string(name) + "/Way").c_str());
    d.leaf = Named("Doors", (std::string(name) + "/Leaf").c_str());
    if (!way || !d.leaf)
        return d;
    d.state = way->GetComponent<ActionObject>();
    const Transform& root = *way->GetTransform().Parent();
    // The door stands on the face of its wall: the doorway's middle is half a block behind it.
    Vec3 normal = Flat(root.Forward());
    const Vec3 face = root.Position() + root.Rotation() * Vec3(0.5f, 0, 0);
    if (glm::dot(normal, Flat(inside - face)) < 0)
        normal = -normal;
    d.doorway = face - normal * 0.5f;
    d.stand = face + normal * kDoorStand;
    const Transform& leaf = d.leaf->GetTransform();
    d.aim = leaf.Position() + leaf.Rotation() * Vec3(0.5f, 1.1f, 0);
    return d;
}
}  // namespace

std::string EpisodeBotReport::Line() const {
    char line[200];
    std::snprintf(line, sizeof line, "episode 1, day 1: %s, %d things tidied, %d escapes, %.1f s",
                  won ? "ended by the exit" : "not ended by the day's rule", tidied, escapes,
                  seconds);
    return note.empty() ? std::string(line) : line + (" (" + note + ")");
}

EpisodeBot::EpisodeBot(std::shared_ptr<EpisodeBotReport> report) : report_(std::move(report)) {}

bool EpisodeBot::Install(Engine& engine, const LaunchOptions& options,
                         const std::shared_ptr<EpisodeBotReport>& report) {
    if (!options.autoplay || !options.episode)
        return true;
    if (options.scene && *options.scene != Scenes::DayEpisode1) {
        std::fprintf(stderr, "blockbow: --episode 1 plays the scene \"%s\", not \"%s\"\n",
                     Scenes::DayEpisode1, options.scene->c_str());
        return false;
    }
    ScriptedInput::Of(engine);
    engine.AddSystem(std::make_unique<EpisodeBot>(report));
    return true;
}

void EpisodeBot::Tap(KeyCode key) {
    ScriptedInput::Of(Engine::Current()).PressKey(key);
    tapped_ = key;
    keyFrames_ = 1;
}

void EpisodeBot::Stop() {
    ScriptedInput& keys = ScriptedInput::Of(Engine::Current());
    if (walking_)
        keys.ReleaseKey(KeyCode::W);
    walking_ = false;
    if (sidestepFrames_ > 0) {
        keys.ReleaseKey(KeyCode::S);
        keys.ReleaseKey(sidestep_);
        sidestepFrames_ = 0;
    }
}

void EpisodeBot::Sidestep() {
    if (sidestepFrames_ <= 0)
        return;
    ScriptedInput& keys = ScriptedInput::Of(Engine::Current());
    if (--sidestepFrames_ == 12) {
        keys.ReleaseKey(KeyCode::S);
        keys.PressKey(sidestep_);
    }
    if (sidestepFrames_ == 0) {
        keys.ReleaseKey(sidestep_);
        sidestep_ = sidestep_ == KeyCode::D ? KeyCode::A : KeyCode::D;
    }
}

bool EpisodeBot::LookAt(const Vec3& point, float tolerance) {
    GameObject* player = GameObject::Find(Names::FPSController);
    auto* walker = player ? player->GetComponent<FirstPersonController>() : nullptr;
    Transform* eye = player ? player->GetTransform().Find(Names::FirstPersonCharacter) : nullptr;
    if (!walker || !eye || walker->m_MouseLook.XSensitivity <= 0)
        return false;
    const Vec3 to = point - eye->Position();
    const float yaw = glm::degrees(std::atan2(to.x, to.z));
    const float pitch = -glm::degrees(std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)));
    const float turn = Math::DeltaAngle(player->GetTransform().EulerAngles().y, yaw);
    const float tilt = pitch - Signed(eye->LocalEulerAngles().x);
    if (std::abs(turn) < tolerance && std::abs(tilt) < tolerance)
        return true;
    // Mouse look: a pixel is a tenth of a unit of "Mouse X"/"Mouse Y", times the sensitivity;
    // moving up looks up.
    const float perPixelX = InputSystem::MouseAxisPerPixel * walker->m_MouseLook.XSensitivity;
    const float perPixelY = InputSystem::MouseAxisPerPixel * walker->m_MouseLook.YSensitivity;
    const Vec2 pixels(Math::Clamp(turn, -kTurnPerFrame, kTurnPerFrame) / perPixelX,
                      -Math::Clamp(tilt, -kTurnPerFrame, kTurnPerFrame) / perPixelY);
    ScriptedInput::Of(Engine::Current()).MouseLook(pixels);
    return false;
}

bool EpisodeBot::WalkTo(const Vec3& to, float reach, bool straight) {
    GameObject* player = GameObject::Find(Names::FPSController);
    if (!player)
        return false;
    const Vec3 feet = player->GetTransform().Position() - Vec3(0, 0.9f, 0);
    // The walk axis eases out: let go of W a coast ahead, and arrive once standing still.
    const float left = Math::Magnitude(Flat(to - feet));
    if (left < reach + (walking_ ? kCoast : 0.0f) || (!walking_ && left < reach + kCoast)) {
        Stop();
        const bool still = Math::Magnitude(Flat(feet - lastFeet_)) < 0.005f;
        lastFeet_ = feet;
        return still;
    }
    Vec3 next = to;
    auto* nav = Engine::Current().GetSystem<NavigationSystem>();
    std::vector<Vec3> corners;
    if (!straight && nav && nav->HasMesh() && Math::Magnitude(Flat(to - feet)) > kStraightReach &&
        nav->Mesh().CalculatePath(feet, to, corners) != NavPathStatus::Invalid) {
        for (const Vec3& c : corners) {
            if (Math::Magnitude(Flat(c - feet)) > kCornerReach) {
                next = c;
                break;
            }
        }
    }
    // Caught on a corner the mesh cuts closer than the player's width: a step back and aside.
    ScriptedInput& keys = ScriptedInput::Of(Engine::Current());
    if (sidestepFrames_ > 0) {
        lastFeet_ = feet;
        return false;
    }
    if (walking_ && Math::Magnitude(Flat(feet - lastFeet_)) < 0.02f) {
        if (++stuckFrames_ > 20) {
            keys.ReleaseKey(KeyCode::W);
            walking_ = false;
            keys.PressKey(KeyCode::S);
            sidestepFrames_ = 24;
            stuckFrames_ = 0;
        }
    } else {
        stuckFrames_ = 0;
    }
    lastFeet_ = feet;
    const Vec3 way = Flat(next - feet);
    const float yaw = glm::degrees(std::atan2(way.x, way.z));
    const float turn = Math::DeltaAngle(player->GetTransform().EulerAngles().y, yaw);
    // Eyes level with the way ahead: the same mouse look that aims at things.
    LookAt(player->GetTransform().Position() + way + Vec3(0, 0.7f, 0), 1.0f);
    const bool facing = std::abs(turn) < kWalkCone;
    if (facing && !walking_)
        ScriptedInput::Of(Engine::Current()).PressKey(KeyCode::W);
    if (!facing && walking_)
        ScriptedInput::Of(Engine::Current()).ReleaseKey(KeyCode::W);
    walking_ = facing;
    return false;
}

bool EpisodeBot::SetDoor(const char* name, bool open, const PlayerViewRay& view) {
    DoorSpot door = FindDoor(name, kInside);
    if (!door.state || door.state->open == open)
        return true;
    if (!WalkTo(door.stand, 0.3f))
        return false;
    if (LookAt(door.aim) && view.ActionObject == door.leaf) {
        Tap(KeyCode::E);
        waitUntil_ = Engine::Current().Time().unscaledTime + 0.8;  // the leaf swings
    }
    return false;
}

GameObject* EpisodeBot::NextThing() const {
    GameObject* player = GameObject::Find(Names::FPSController);
    GameObject* chest = Named("Furniture", "ToyChest");
    GameObject* kid = GameObject::Find("Kid");
    auto* ai = kid ? kid->GetComponent<AICharacterControl>() : nullptr;
    if (!player || !chest)
        return nullptr;
    GameObject* best = nullptr;
    float nearest = 1e30f;
    for (GameObject* thing : GameObject::FindGameObjectsWithTag(Tags::Throwing)) {
        const Vec3 p = thing->GetTransform().Position();
        if (Math::Magnitude(Flat(p - chest->GetTransform().Position())) < kChestInside)
            continue;
        bool guards = false;  // a thing in the kid's way stays where it is
        for (const Ref<GameObject>& spot : ai ? ai->EscapePoints : std::vector<Ref<GameObject>>{}) {
            if (spot && Math::Distance(Flat(p), Flat(spot->GetTransform().Position())) < kKeepNear)
                guards = true;
        }
        const float d = Math::Distance(p, player->GetTransform().Position());
        if (!guards && d < nearest) {
            nearest = d;
            best = thing;
        }
    }
    return best;
}

void EpisodeBot::Finish(bool won, const std::string& note) {
    Stop();
    report_->finished = true;
    report_->won = won;
    report_->note = note;
    step_ = Step::Done;
    std::printf("%s\n", report_->Line().c_str());
    std::fflush(stdout);
    Engine::Current().RequestQuit();
}

void EpisodeBot::AfterUpdate(float) {
    if (step_ == Step::Done)
        return;
    Engine& engine = Engine::Current();
    const double now = engine.Time().unscaledTime;
    if (keyFrames_ > 0 && --keyFrames_ == 0)
        ScriptedInput::Of(engine).ReleaseKey(tapped_);
    Sidestep();
    if (ads_.HandleAd()) {  // the ad between days: closed as a player would
        Stop();
        return;
    }
    GameObject* hub = Hub();
    auto* goal = hub ? hub->GetComponent<DayGoal>() : nullptr;
    auto* days = hub ? hub->GetComponent<DaySwitcher>() : nullptr;
    GameObject* player = GameObject::Find(Names::FPSController);
    auto* view = player ? player->GetComponent<PlayerViewRay>() : nullptr;
    if (started_ < 0) {
        if (engine.ActiveScene().name != Scenes::DayEpisode1) {
            if (!loadAsked_) {
                // Day 1 from wherever the run starts, as the menu (which clears the day cycle
                // when it opens) and its button would give it.
                for (const char* key : {Keys::Day, Keys::Announce, Keys::KidEscaped})
                    Prefs::DeleteKey(key);
                SceneManager::LoadScene(Scenes::DayEpisode1);
                loadAsked_ = true;
            }
            return;
        }
        if (!goal || !days || !view) {
            Finish(false, "the first episode's scene lacks its day goal or the player");
            return;
        }
        started_ = now;
        scaledStart_ = engine.Time().time;
        startScene_ = hub;
        waitUntil_ = now + kSettle;
        stepSince_ = now;
    }
    if (!startScene_) {  // the day is over and the scene has loaded again
        const bool moved = Prefs::GetInt(Keys::Day) == 2;
        Finish(moved && !Prefs::HasKey(Keys::KidEscaped),
               moved ? "" : "the kid got out and the day starts over");
        return;
    }
    report_->seconds = engine.Time().time - scaledStart_;
    report_->tidied = goal->InChest();
    report_->escapes = Prefs::GetInt(Keys::KidEscaped);
    if (now - started_ > DayCap) {
        Finish(false,
               "the day took longer than " + std::to_string(static_cast<int>(DayCap)) + " s");
        return;
    }
    if (now < waitUntil_ || keyFrames_ > 0)
        return;
    if (now - stepSince_ > kStepLimit && step_ != Step::WalkOut) {
        Finish(false, "stuck");
        return;
    }
    auto next = [&](Step s) {
        step_ = s;
        stepSince_ = now;
    };
    switch (step_) {
        case Step::Wait:
            next(Step::ShutBackDoor);
            break;
        case Step::ShutBackDoor:
            if (SetDoor("BackDoor", false, *view))
                next(Step::Fetch);
            break;
        case Step::Fetch: {
            if (goal->Done()) {
                next(Step::OpenExit);
                break;
            }
            if (!thing_)
                thing_ = NextThing();
            if (!thing_) {
                Finish(false, "nothing left to tidy");
                break;
            }
            if (!WalkTo(thing_->GetTransform().Position(), kThingReach))
                break;
            if (LookAt(thing_->GetTransform().Position(), 3) && view->Throwing == thing_.Get() &&
                view->throwing) {
                Tap(KeyCode::E);
                waitUntil_ = now + 0.3;
                next(Step::Carry);
            }
            break;
        }
        case Step::Carry: {
            if (!view->Grabed) {  // the pick-up did not take: try that thing again
                next(Step::Fetch);
                break;
            }
            GameObject* chest = Named("Furniture", "ToyChest");
            const Transform& c = chest->GetTransform();
            if (!WalkTo(c.Position() + Flat(c.Forward()) * kChestStand, 0.25f))
                break;
            if (LookAt(c.Position() + Vec3(0, 0.4f, 0), 3)) {
                Tap(KeyCode::Q);
                thing_.Reset();
                waitUntil_ = now + 1.0;  // it drops in
                next(Step::Fetch);
            }
            break;
        }
        case Step::OpenExit:
            if (SetDoor("FrontDoor", true, *view))
                next(Step::WalkOut);
            break;
        case Step::WalkOut: {
            // Round the open leaf to the doorway's middle, then straight out: the mesh was made
            // while the house was still locked.
            DoorSpot door = FindDoor("FrontDoor", kInside);
            GameObject* exit = Named("Zones", "Exit");
            if (!exit)
                break;
            if (!outside_) {
                const Vec3 doorway = (door.stand + door.doorway) * 0.5f;
                outside_ = WalkTo(pastStand_ ? door.doorway : doorway, 0.25f, pastStand_);
                if (!pastStand_ && outside_) {
                    pastStand_ = true;
                    outside_ = false;
                }
            } else if (WalkTo(exit->GetTransform().Position(), 0.3f, true)) {
                Stop();  // the fade follows; the reload ends the bot's day
            }
            break;
        }
        case Step::Done:
            break;
    }
}

}  // namespace bb

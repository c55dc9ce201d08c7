// The playing bot: loads levels in turn and plays each through the aim button, as a player would.
#include "bot/AutoPlay.h"

#include <cstdio>
#include <cstdlib>

#include "archery/RotatingBtn.h"
#include "bot/AutoPlaySight.h"
#include "economy/ItemKeys.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/app/Application.h"
#include "platform/app/Host.h"
#include "platform/core/Random.h"
#include "platform/input/ScriptedInput.h"
#include "platform/store/Prefs.h"

namespace bb {

namespace {
// Plays a queue of level and seed pairs one after another and records a result for each. Install
// turns the launch options into a plan and adds the bot to the engine; AfterUpdate then moves it
// through loading, playing and done. Load asks for the scene and waits until BeforeSceneUnload has
// seen the old one go, StartLevel resets the state of the play, and CheckOutcome decides whether
// the play goes on or Finish records it. Finish advances index_ and returns to the load phase, so
// the next update takes the next play or quits.
constexpr double kOutOfArrowsWait = 6;  // last arrow's flight and the end sequence
// --lose-once: seconds of play before the strike, so the level is under way.
constexpr double kLoseAfter = 2;
constexpr double kLoadWait = 1;
constexpr int kPhaseFrames = 12;  // frames and steps meet every few frames at the usual rates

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

// An unknown cause gives an empty text, and Line then leaves out the whole "lost to" part.
const char* Blow(LossCause cause) {
    switch (cause) {
        case LossCause::ZombieEscaped:
            return "a zombie that got out";
        case LossCause::ZombieStrike:
            return "a zombie's strike";
        case LossCause::CreeperBlast:
            return "a creeper's blast";
        case LossCause::Shot:
            return "enemy arrows";
        case LossCause::EndermanStrike:
            return "the enderman's strike";
        case LossCause::Unknown:
            break;
    }
    return "";
}

// Takes digits only, so signs and spaces fail. The limit of six characters keeps atoi well inside
// int, and zero is refused because levels count from 1.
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
    std::string text = seed ? "seed " + std::to_string(*seed) + ", " + line : line;
    auto times = [](int n) { return n > 1 ? " " + std::to_string(n) + " times" : std::string(); };
    if (continues > 0)
        text += ", took the continue offer" + times(continues);
    if (arrowBuys > 0)
        text += ", took the buy-arrows offer" + times(arrowBuys);
    if (!won && !lostTo.empty())
        text += ", lost to " + lostTo;
    return note.empty() ? text : text + " (" + note + ")";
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

std::string AutoPlayReport::Summary(int level) const {
    int plays = 0;
    int won = 0;
    double arrows = 0;
    double seconds = 0;
    for (const AutoPlayResult& r : levels) {
        if (r.level != level)
            continue;
        ++plays;
        won += r.won ? 1 : 0;
        arrows += r.arrowsUsed;
        seconds += r.seconds;
    }
    const double n = plays > 0 ? plays : 1;
    char line[128];
    std::snprintf(line, sizeof line, "level %d: %d of %d won, arrows used %.1f, mean time %.0f s",
                  level, won, plays, arrows / n, seconds / n);
    return line;
}

// Seeds run inside levels: levels 1, 2 with seeds 5, 6 queue (1,5), (1,6), (2,5), (2,6). Finish
// relies on a level's plays being neighbours to know when to print its summary. The skill is
// dereferenced here, so the plan must carry one.
AutoPlay::AutoPlay(std::vector<int> levels, std::shared_ptr<AutoPlayReport> report,
                   AutoPlayPlan plan)
    : report_(std::move(report)), plan_(std::move(plan)), archer_(*plan_.skill) {
    for (int level : levels) {
        if (plan_.seeds.empty())
            plays_.push_back({level, std::nullopt});
        for (uint64_t seed : plan_.seeds)
            plays_.push_back({level, seed});
    }
}

// One bad part rejects the whole list. "1-3,5" gives 1, 2, 3, 5; order and repeats are kept, so
// "2,2" lists level 2 twice.
std::optional<std::vector<int>> AutoPlay::ParseLevels(const std::string& text, std::string& error) {
    std::vector<int> out;
    size_t start = 0;
    // The bound includes text.size() so that an empty last part is still read: in "1," start
    // becomes 2, the part is empty and the list fails. After a real last part start is size + 1
    // and the loop ends.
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

// Returns false for an option value it can't use, after a message on stderr; without autoplay it
// returns true and adds nothing. The checks come before the system is added, so a failed call adds
// no bot.
bool AutoPlay::Install(Engine& engine, const LaunchOptions& options,
                       const std::shared_ptr<AutoPlayReport>& report) {
    if (!options.autoplay || options.episode)
        return true;  // the episode bot plays instead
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
    AutoPlayPlan plan;
    if (options.skill) {
        plan.skill = BotSkill::Named(*options.skill);
        if (!plan.skill) {
            std::fprintf(stderr, "blockbow: --skill needs one of %s, got '%s'\n",
                         BotSkill::Names().c_str(), options.skill->c_str());
            return false;
        }
    }
    // --seeds N counts up from --seed (else 1); --seed alone seeds every level the same.
    const uint64_t first = options.seed.value_or(1);
    if (options.seeds) {
        for (int64_t i = 0; i < *options.seeds; ++i)
            plan.seeds.push_back(first + static_cast<uint64_t>(i));
    } else if (options.seed) {
        plan.seeds.push_back(first);
    }
    plan.summary = options.seeds.has_value();
    plan.loseOnce = options.loseOnce;
    if (options.arrows)
        plan.arrows = static_cast<int>(*options.arrows);
    if (options.loadout) {
        if (*options.loadout == "wood") {
            plan.loadout = AutoPlayPlan::Loadout::Wood;
        } else if (*options.loadout == "best") {
            plan.loadout = AutoPlayPlan::Loadout::Best;
        } else {
            std::fprintf(stderr, "blockbow: --loadout needs wood or best, got '%s'\n",
                         options.loadout->c_str());
            return false;
        }
    }
    ScriptedInput::Of(engine);
    engine.AddSystem(std::make_unique<AutoPlay>(std::move(levels), report, std::move(plan)));
    return true;
}

// Seeding here, after the load was asked for and before the old scene goes, keeps random draws the
// old scene made while waiting out of the new play's sequence. The unloaded_ guard makes it happen
// once per load.
void AutoPlay::BeforeSceneUnload() {
    if (phase_ != Phase::Load || !loadAsked_ || unloaded_)
        return;
    unloaded_ = true;
    if (plays_[index_].seed)
        Random::Seed(*plays_[index_].seed);
}

void AutoPlay::AfterUpdate(float dt) {
    if (phase_ == Phase::Done)
        return;
    // The end of the queue is noticed on the update after the last Finish; Done then keeps Quit
    // from being called again.
    if (index_ >= plays_.size()) {
        phase_ = Phase::Done;
        report_->finished = true;
        Application::Quit();
        return;
    }
    const std::string scene = Scenes::LevelScene(plays_[index_].level);
    WinChecker* checker = Checker();
    RotatingBtn* button = AimButton();
    if (phase_ == Phase::Load) {
        Load(checker, button);
        return;
    }
    if (SceneManager::GetActiveScene().name != scene || !checker || !button) {
        Finish(false, checker, button);  // the level went away under the bot
        return;
    }
    // Arrows that come during play (a continue, bought ones) count as given.
    if (button->Arrows > lastArrows_)
        current_.arrowsGiven += button->Arrows - lastArrows_;
    // Follows the count down as well as up, so that just the rises are added: 10 given, 7 left,
    // then 12 after buying 5 makes 15 given, and 15 - 12 = 3 used.
    lastArrows_ = button->Arrows;
    if (CheckOutcome(*checker, *button))
        return;
    archer_.Play(*button, dt);
}

AutoPlayResult AutoPlay::Fresh(const Play& play) {
    AutoPlayResult result;
    result.level = play.level;
    result.seed = play.seed;
    return result;
}

// Called on each update of the load phase: first to ask for the scene, then to wait until it is
// active with its aim button and win checker. A level that can't be played is recorded as lost
// with a note, so the queue still moves on.
void AutoPlay::Load(WinChecker* checker, RotatingBtn* button) {
    const Play& play = plays_[index_];
    const std::string scene = Scenes::LevelScene(play.level);
    if (Engine::Current().BuildIndexOf(scene) < 0) {
        current_ = Fresh(play);
        current_.note = "no scene '" + scene + "' in the build";
        Finish(false, nullptr, nullptr);
        return;
    }
    // Every play loads its scene afresh, the same level again included.
    if (!loadAsked_) {
        // A seeded play starts in step with the physics clock: frames and physics steps fall
        // as in every other play of that seed, whatever ran before.
        const TimeState& clock = Engine::Current().Time();
        // Within an eighth of a step is close enough: with a 0.02 s step, an accumulator up to
        // 0.0025 s. The twelfth try loads regardless, so a frame rate that never lines up can't
        // hold the run.
        if (play.seed && clock.accumulator > clock.fixedDeltaTime / 8 && ++loadWait_ < kPhaseFrames)
            return;
        loadWait_ = 0;
        Wear(plan_.loadout);
        SceneManager::LoadScene(scene);
        loadAsked_ = true;
        unloaded_ = false;
        loadedAt_ = -1;
        return;
    }
    // The name alone can't tell a replayed level from the scene being left, as both are called the
    // same; unloaded_ shows that the old one is going.
    if (!unloaded_ || SceneManager::GetActiveScene().name != scene)
        return;
    if (!checker || !button) {
        // Loaded, but not a level the bot can play.
        if (loadedAt_ < 0)
            loadedAt_ = Time::UnscaledSeconds();
        if (Time::UnscaledSeconds() - loadedAt_ > kLoadWait) {
            current_ = Fresh(play);
            current_.note = "'" + scene + "' has no aim button or win checker";
            Finish(false, nullptr, nullptr);
        }
        return;
    }
    StartLevel(*button);
}

// Wood sets nothing after the delete: it is the absence of equipped keys in every slot. Except for
// Stored, which returns first, this changes the stored preferences.
void AutoPlay::Wear(AutoPlayPlan::Loadout loadout) {
    if (loadout == AutoPlayPlan::Loadout::Stored)
        return;
    // Worn as the shop leaves it: one equipped key a slot at most, the item owned.
    for (int slot = 0; slot < Items::SlotCount; ++slot) {
        for (int tier = 0; tier < Items::TierCount; ++tier)
            Prefs::DeleteKey(Items::EquippedKey(slot, tier));
        if (loadout == AutoPlayPlan::Loadout::Best) {
            Prefs::SetInt(Items::OwnedKey(slot, Items::Diamond), 1);
            Prefs::SetInt(Items::EquippedKey(slot, Items::Diamond), 1);
        }
    }
    Prefs::Save();
}

void AutoPlay::StartLevel(RotatingBtn& button) {
    const Play& play = plays_[index_];
    current_ = Fresh(play);
    if (plan_.arrows) {
        // Has to come before the count is read below; after it, a cut from 10 to 5 would be
        // reported as 5 arrows used.
        button.Arrows = *plan_.arrows;
        button.ArrowTextUpd();
    }
    current_.arrowsGiven = button.Arrows;
    lastArrows_ = button.Arrows;
    offers_.Start(plan_.loseOnce);
    lossForced_ = false;
    levelStart_ = Time::Seconds();
    levelRealStart_ = Time::UnscaledSeconds();
    outOfArrowsSince_ = -1;
    // The level shifts the archer's seed, so that one seed gives it a different start on each
    // level: seed 7 on level 3 gives 10.
    archer_.Start(play.seed.value_or(Random::CurrentSeed()) + static_cast<uint64_t>(play.level));
    phase_ = Phase::Play;
}

// Records current_ and moves on to the next play. A null checker or button leaves its figures in
// current_ as they are. The finger is lifted first, so that no press is carried into the next
// level.
void AutoPlay::Finish(bool won, WinChecker* checker, RotatingBtn* button) {
    archer_.Lift();
    current_.won = won;
    if (button) {
        current_.seconds = Time::Seconds() - levelStart_;
        current_.arrowsUsed = current_.arrowsGiven - button->Arrows;
    }
    current_.continues = offers_.Tally().continues;
    current_.arrowBuys = offers_.Tally().arrowBuys;
    if (checker) {
        current_.zombies = checker->DeadZombies;
        current_.creepers = checker->DeadCreepers;
        current_.skeletons = checker->DeadSkeletons;
        current_.pillagers = checker->DeadPillagers;
        current_.coins = won ? checker->Money : 0;
    }
    // With a summary a level, each play's line is progress on stderr.
    std::fprintf(plan_.summary ? stderr : stdout, "%s\n", current_.Line().c_str());
    report_->levels.push_back(current_);
    const int level = plays_[index_].level;
    ++index_;
    if (plan_.summary && (index_ >= plays_.size() || plays_[index_].level != level))
        std::printf("%s\n", report_->Summary(level).c_str());
    std::fflush(stdout);
    Time::SetTimeScale(1);  // a frozen offer must not carry into the next level
    phase_ = Phase::Load;
    loadAsked_ = false;
}

// True means that the archer must not play this frame, not that the play is over: an offer or a
// running end sequence returns true as well. The win screen is tested first, so a win showing as
// the time cap runs out still counts.
bool AutoPlay::CheckOutcome(WinChecker& checker, RotatingBtn& button) {
    const double now = Time::UnscaledSeconds();
    if (Shown(Paths::WinScreen)) {
        Finish(true, &checker, &button);
        return true;
    }
    if (Shown(Paths::LoseScreen) || now - levelRealStart_ > LevelCap) {
        current_.lostTo = Shown(Paths::LoseScreen) ? Blow(checker.Cause) : "the time cap";
        Finish(false, &checker, &button);
        return true;
    }
    if (offers_.Handle(checker)) {
        archer_.Lift();  // play stops: the finger comes off the aim button
        return true;
    }
    if (plan_.loseOnce && !lossForced_ && Time::Seconds() - levelStart_ > kLoseAfter)
        ForceLoss();
    if (checker.Win) {
        archer_.Stand(button);  // nothing left to shoot while the end sequence runs
        return true;
    }
    // With no arrows the play is lost only once the archer is in cover, the wait is over and no
    // arrow is flying, as the last one may still win.
    if (button.Arrows <= 0 && archer_.InCover()) {
        if (outOfArrowsSince_ < 0)
            outOfArrowsSince_ = now;
        if (now - outOfArrowsSince_ > kOutOfArrowsWait && !BotSight::AnyArrowFlying()) {
            current_.lostTo = "no arrows left";
            Finish(false, &checker, &button);
            return true;
        }
        return true;
    }
    return false;
}

// Just switches on the object at DieTrigger and leaves the loss itself to the level. The flag is
// set first, so a missing trigger is not looked for again on each frame.
void AutoPlay::ForceLoss() {
    lossForced_ = true;
    GameObject* root = GameObject::FindWithTag(Tags::PlayerRoot);
    if (Transform* strike = root ? root->GetTransform().Find(Paths::DieTrigger) : nullptr)
        strike->GetGameObject().SetActive(true);
}

}  // namespace bb

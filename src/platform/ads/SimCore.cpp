// Waiting requests, the shown test ad and the banners of the simulated networks.
#include "platform/ads/SimCore.h"

#include <algorithm>

namespace bb {

// Queues simulated ad requests and answers them later, by time in Tick or on demand in
// AnswerOldest and AnswerAll, and holds the single ad on screen from Present until End. Ask and
// Refuse only append to requests_; a callback runs after its request has left that list, so it may
// ask again. A presentation goes through opened, possibly rewarded and clicked, and then closed,
// and engine time stays covered meanwhile. SimMessage turns error names into log sentences,
// ignoring case and underscores, so NO_FILL and NoFill read alike.
std::string SimMessage(const std::string& error) {
    std::string lower;
    for (char c : error) {
        if (c != '_')
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (lower == "nofill")
        return "No ad to show (simulated).";
    if (lower == "networkerror" || lower == "noconnection")
        return "The network could not be reached (simulated).";
    if (lower == "timeout" || lower == "networktimeout")
        return "The network did not answer in time (simulated).";
    if (lower == "invalidrequest" || lower == "invalidargument" || lower == "invalidadunitid")
        return "The request names no ad unit the network serves (simulated).";
    if (lower == "adnotready" || lower == "notready")
        return "No ad is loaded (simulated).";
    if (lower == "adalreadyshowing" || lower == "alreadyshowing")
        return "Another ad is on the screen (simulated).";
    return "The network failed (simulated).";
}

// rng_ reads its seed from config_, not from the moved parameter, which relies on config_ being
// declared before rng_.
SimCore::SimCore(Engine& engine, SimulatedAdsConfig config)
    : engine_(engine), config_(std::move(config)), rng_(config_.seed) {}

SimCore::~SimCore() {
    // An ad may still be up when the core goes, and nothing else would then uncover the time. The
    // engine must outlive the core for this.
    engine_.Time().covered = false;
}

double SimCore::Now() const {
    return engine_.Time().unscaledTime;
}

void SimCore::Ask(AdNetwork network, AdKind kind, Answer answer, std::weak_ptr<const void> owner) {
    // A negative due time keeps Tick from answering a scripted request. Otherwise a request made
    // at 10 with loadSeconds 1 falls due at 11.
    const double due = config_.scripted ? -1 : Now() + config_.loadSeconds;
    // Read before owner is moved away. An empty weak_ptr also counts as expired, so this flag is
    // what tells a request without an owner from one whose owner has gone.
    const bool owned = !owner.expired();
    requests_.push_back(
        {network, kind, due, {}, false, std::move(answer), std::move(owner), owned});
}

void SimCore::Refuse(AdNetwork network, AdKind kind, std::string error, Answer answer,
                     std::weak_ptr<const void> owner) {
    // Answered after the same latency as a load, so a caller that asks again on every refusal
    // does not ask on every frame.
    const double due = Now() + (config_.scripted ? 0 : config_.loadSeconds);
    const bool owned = !owner.expired();
    // The forced flag makes the stored error win over the fill rate and over whatever AnswerOldest
    // is given.
    requests_.push_back(
        {network, kind, due, std::move(error), true, std::move(answer), std::move(owner), owned});
}

void SimCore::DropOrphans() {
    std::erase_if(requests_, [](const Request& r) { return r.Dropped(); });
}

int SimCore::Pending(AdNetwork network, AdKind kind) const {
    return static_cast<int>(std::count_if(
        requests_.begin(), requests_.end(),
        [&](const Request& r) { return r.network == network && r.kind == kind && !r.Dropped(); }));
}

// An empty result means success. Forced errors and initialisations return before the draw, so they
// use up no random number and do not shift the seeded sequence of loads.
std::string SimCore::Outcome(const Request& r) {
    if (r.forced)
        return r.forcedError;
    if (r.kind == AdKind::Initialization)
        return {};
    const auto i = static_cast<size_t>(r.network);
    const double draw = std::uniform_real_distribution<double>(0, 1)(rng_);
    // The draw lies in [0, 1), so a rate of 1 fills every load and 0 fills none; at 0.5 a draw of
    // 0.49 fills and 0.5 fails.
    return draw < config_.fillRate[i] ? std::string() : config_.failure[i];
}

void SimCore::Run(Request request, const std::string& error) {
    if (request.answer)
        request.answer(error);
}

bool SimCore::AnswerOldest(AdNetwork network, AdKind kind, const std::string& error) {
    DropOrphans();
    auto it = std::find_if(requests_.begin(), requests_.end(), [&](const Request& r) {
        return r.network == network && r.kind == kind;
    });
    if (it == requests_.end())
        return false;
    // Taken out of the list before it is answered, since the answer may append to requests_ and
    // invalidate the iterator.
    Request request = std::move(*it);
    requests_.erase(it);
    // Worked out before the move below, which would take forcedError with it.
    const std::string outcome = request.forced ? request.forcedError : error;
    Run(std::move(request), outcome);
    return true;
}

// Due times and fill rates are ignored here, so scripted and timed requests both fill, except
// those with a forced error.
int SimCore::AnswerAll() {
    int answered = 0;
    // An answer may lead to new requests (an initialised network loads its ads); those are
    // answered too, up to a bound that a network retrying on every answer cannot pass.
    for (int round = 0; round < 16 && !requests_.empty(); ++round) {
        DropOrphans();
        std::vector<Request> batch;
        // The swap leaves requests_ empty, so requests made by an answer collect there for the
        // next round while this batch stays unchanged under the loop.
        batch.swap(requests_);
        for (Request& r : batch) {
            const std::string outcome = r.forced ? r.forcedError : std::string();
            Run(std::move(r), outcome);
            ++answered;
        }
    }
    return answered;
}

void SimCore::Tick() {
    DropOrphans();
    const double now = Now();
    // Due requests are gathered first and answered afterwards, because an answer may append to
    // requests_ while it is being walked. What it adds waits for a later tick.
    std::vector<Request> due;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->due >= 0 && it->due <= now) {
            due.push_back(std::move(*it));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    for (Request& r : due) {
        const std::string outcome = Outcome(r);
        Run(std::move(r), outcome);
    }
    if (showing_ && showing_->kind == AdKind::Rewarded && !rewardEarned_ &&
        RewardSecondsLeft() <= 0)
        EarnReward();
}

// On false the presentation is discarded without calling any of its handlers, so the caller has to
// report the failure.
bool SimCore::Present(Presentation presentation) {
    if (showing_)
        return false;
    showing_ = std::move(presentation);
    shownAt_ = Now();
    // Reset here and not in End, so RewardEarned still tells about the last ad after it has
    // closed.
    rewardEarned_ = false;
    engine_.Time().covered = true;
    // weak_from_this gives a usable pointer only when a shared_ptr owns the core; without one the
    // screen's buttons would do nothing.
    screen_ = BuildTestAdScreen(engine_, weak_from_this(), showing_->network, showing_->kind);
    if (showing_->opened)
        showing_->opened();
    return true;
}

double SimCore::RewardSecondsLeft() const {
    if (!showing_ || showing_->kind != AdKind::Rewarded)
        return 0;
    // With rewardSeconds 5 and an ad shown at 12, 2.5 seconds are left at 14.5 and none from 17
    // on.
    return std::max(0.0, config_.rewardSeconds - (Now() - shownAt_));
}

void SimCore::EarnReward() {
    if (!showing_ || showing_->kind != AdKind::Rewarded || rewardEarned_)
        return;
    // Set before the handler runs, so the reward is given once even if the handler calls back in
    // here.
    rewardEarned_ = true;
    if (showing_->rewarded)
        showing_->rewarded();
}

void SimCore::End(AdEnd end) {
    if (!showing_)
        return;
    Presentation shown = std::move(*showing_);
    showing_.reset();
    // The close button reports Completed whenever it is pressed; this turns it into a skip when
    // the reward was not earned, such as after 3 of 5 seconds. Failed passes through unchanged.
    if (end == AdEnd::Completed && shown.kind == AdKind::Rewarded && !rewardEarned_)
        end = AdEnd::Skipped;
    if (GameObject* screen = screen_.Get()) {
        screen->SetActive(false);
        Destroy(screen);
    }
    screen_.Reset();
    engine_.Time().covered = false;
    // The closing handler may show the next ad at once.
    if (shown.closed)
        shown.closed(end);
}

void SimCore::Click() {
    if (showing_ && showing_->clicked)
        showing_->clicked();
}

void SimCore::FailNextShow(AdNetwork network, std::string error) {
    // One slot per network: a second call before the next show replaces the first error.
    showFailures_[static_cast<size_t>(network)] = std::move(error);
}

std::optional<std::string> SimCore::TakeShowFailure(AdNetwork network) {
    std::optional<std::string> failure;
    // Swapping with an empty optional reads the slot and clears it in one step.
    failure.swap(showFailures_[static_cast<size_t>(network)]);
    return failure;
}

GameObject* SimCore::MakeBanner(admob::AdPosition position, admob::AdSize size) {
    GameObject* banner = BuildTestBanner(engine_, position, size);
    // Entries whose banner is gone are pruned on each new banner, so the list does not grow with
    // every one made.
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(),
                                  [](const Ref<GameObject>& b) { return !b; }),
                   banners_.end());
    banners_.push_back(banner);
    return banner;
}

bool SimCore::BannerShown() const {
    return std::any_of(banners_.begin(), banners_.end(), [](const Ref<GameObject>& b) {
        return b && !b->DestroyRequested() && b->ActiveInHierarchy();
    });
}

}  // namespace bb

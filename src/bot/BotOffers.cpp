// What the bot presses when an ad, an ad panel or an offer stands over the level.
#include "bot/BotOffers.h"

#include <string>

#include "archery/Player.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace bb {

namespace {
constexpr double kPressEvery = 0.5;  // a click takes a frame or two to land
constexpr double kVideoWait = 8;     // for a rewarded video to load before declining
constexpr const char* kAdClose = "TestAd/Close";
constexpr const char* kAdCloseLabel = "Close/Label";
constexpr const char* kAdPause = "AdsController/PanelPause/Window/Continue";
constexpr const char* kNoVideo = "AdsController/PanelAdsNotLoaded/Window/Ok";
constexpr const char* kContinue = "UI/ChanceContinue/Window/ContinueBtn";
constexpr const char* kDecline = "UI/ChanceContinue/Window/NoThanks";
constexpr const char* kGetArrows = "UI/BuyArrows/Window/GetArrows";

// Null when the root is null, the path leads nowhere, or the object is inactive in the hierarchy,
// so a non-null result means it is showing and callers need no check of the root first.
GameObject* Under(GameObject* root, const char* path) {
    Transform* t = root ? root->GetTransform().Find(path) : nullptr;
    return t && t->GetGameObject().ActiveInHierarchy() ? &t->GetGameObject() : nullptr;
}

GameObject* Hub() {
    return GameObject::FindWithTag(Tags::GameManager);
}
}  // namespace

// Clears the tally and the press and video timers together; -1 marks a timer that is not running,
// so the first press of a level needs no wait.
void BotOffers::Start(bool takeContinue) {
    takeContinue_ = takeContinue;
    continuePressed_ = false;
    lastPress_ = -1;
    videoWaitSince_ = -1;
    taken_ = {};
}

bool BotOffers::Press(const std::string& path) {
    std::string error;
    return ScriptedInput::Of(Engine::Current()).Click(path, error);
}

// Order matters: an ad goes first since it covers the offers, then the outcome of an earlier
// continue press is settled, then the offers. Within half a second of a press it still reports
// what stands over the level, so play does not resume between clicks.
bool BotOffers::Handle(WinChecker& checker) {
    const double now = Time::UnscaledSeconds();
    // A press waits for the last one to land.
    if (lastPress_ >= 0 && now - lastPress_ < kPressEvery)
        return HandleAd() || Under(Hub(), Paths::ChanceContinue) || Under(Hub(), Paths::BuyArrows);
    if (HandleAd())
        return true;
    // A continue counts only once its offer is gone and the player is found alive; the press alone
    // proves nothing, as the video may fail.
    if (continuePressed_ && !Under(Hub(), Paths::ChanceContinue)) {
        continuePressed_ = false;
        GameObject* player = GameObject::FindWithTag(Tags::Player);
        if (auto* body = player ? player->GetComponent<Player>() : nullptr; body && !body->Died)
            ++taken_.continues;
    }
    if (Under(Hub(), Paths::ChanceContinue))
        return HandleContinue(checker);
    if (Under(Hub(), Paths::BuyArrows)) {
        // A failed press leaves the timer alone, so the next frame tries again.
        if (Press(Hub()->Name() + "/" + kGetArrows)) {
            ++taken_.arrowBuys;
            lastPress_ = now;
        }
        return true;
    }
    return false;
}

// Keeps the press interval itself, because EpisodeBot calls it directly without going through
// Handle.
bool BotOffers::HandleAd() {
    const double now = Time::UnscaledSeconds();
    const bool pressable = lastPress_ < 0 || now - lastPress_ >= kPressEvery;
    if (GameObject* ad = GameObject::Find("TestAd")) {
        // A rewarded video is closed once it says its reward is earned, as a player would.
        Transform* label = ad->GetTransform().Find(kAdCloseLabel);
        Text* text = label ? label->GetGameObject().GetComponent<Text>() : nullptr;
        if (pressable && text && text->GetText() == "CLOSE" && Press(kAdClose))
            lastPress_ = now;
        return true;
    }
    for (const char* panel : {kNoVideo, kAdPause}) {
        const std::string path(panel);
        // Splits at the first slash: "AdsController/PanelPause/Window/Continue" gives the root
        // "AdsController" and the path "PanelPause/Window/Continue" below it.
        const size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (!Under(root, path.substr(slash + 1).c_str()))
            continue;
        if (pressable && Press(path))
            lastPress_ = now;
        return true;
    }
    return false;
}

bool BotOffers::HandleContinue(WinChecker& checker) {
    const double now = Time::UnscaledSeconds();
    GameObject* hub = Hub();
    // Once one continue has been counted, a later offer skips the video and goes straight to
    // declining.
    if (takeContinue_ && taken_.continues == 0) {
        GameObject* button = Under(hub, kContinue);
        auto* widget = button ? button->GetComponent<Button>() : nullptr;
        if (widget && widget->interactable) {
            if (Press(hub->Name() + "/" + kContinue)) {
                continuePressed_ = true;
                lastPress_ = now;
            }
            return true;
        }
        // The wait runs from the first look at a button that cannot be pressed: at 7.9 s it still
        // holds, at 8 s it falls through to the decline.
        if (videoWaitSince_ < 0)
            videoWaitSince_ = now;
        if (now - videoWaitSince_ < kVideoWait)
            return true;  // no video yet: give one a moment to load
    }
    if (Under(hub, kDecline) && Press(hub->Name() + "/" + kDecline)) {
        lastPress_ = now;
    } else {
        checker.DeclineContinue();  // no button to press: never stay frozen
    }
    return true;
}

}  // namespace bb

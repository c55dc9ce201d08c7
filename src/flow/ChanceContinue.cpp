// The continue and buy-arrows offers: revival through a rewarded video, ten arrows, or giving up.
#include "flow/ChanceContinue.h"

#include "ads/AdsController.h"
#include "ads/Ads_AdMob.h"
#include "archery/Player.h"
#include "archery/RotatingBtn.h"
#include "flow/GameManager.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

namespace bb {

// Carries out the choices offered to a player who has died or run out of arrows. Continue starts a
// rewarded video whose callback leads to Revive, BuyArrows shows an ad and adds arrows in the same
// call, and GiveUp passes the loss to WinChecker. Revive, BuyArrows and GiveUp each set the time
// scale back to 1 and switch this object off. They share the scene references found in Start.
BB_REFLECT(ChanceContinue) {
    r.Field("ContinueBtn", &ChanceContinue::ContinueBtn);
    r.Field("BuyArrowsBtn", &ChanceContinue::BuyArrowsBtn);
    r.Op("Continue", &ChanceContinue::Continue);
    r.Op("ContinueBtnOff", &ChanceContinue::ContinueBtnOff);
    r.Op("BuyArrows", &ChanceContinue::BuyArrows);
    r.Op("ShowAd", &ChanceContinue::ShowAd);
    r.Op("GiveUp", &ChanceContinue::GiveUp);
}

namespace {
constexpr int kContinueArrows = 5;
constexpr int kBoughtArrows = 10;
constexpr int kFullHealth = 100;

// A null root or a path without a match is passed over, so a scene lacking one of these parts does
// not stop a revival halfway.
void ShowIfFound(Transform* root, const char* path, bool active) {
    if (Transform* found = root ? root->Find(path) : nullptr)
        found->GetGameObject().SetActive(active);
}
}  // namespace

void ChanceContinue::Start() {
    FindReferences();
}

void ChanceContinue::FindReferences() {
    Manager = GameObject::FindWithTag(Tags::GameManager);
    Transform* aim = Manager ? Manager->GetTransform().Find(Paths::AimBtn) : nullptr;
    ShootBtn = aim ? &aim->GetGameObject() : nullptr;
    Player = GameObject::FindWithTag(Tags::Player);
}

void ChanceContinue::Continue() {
    AdsController* ads = AdsController::This();
    if (!ads)
        return;
    // The callback can come after this object is gone, so it holds a Ref and checks it instead of
    // capturing a bare this.
    Ref<ChanceContinue> self(this);
    ads->MY_ShowRewardedVideo([self] {
        if (ChanceContinue* offer = self.Get())
            offer->Revive();
    });
}

void ChanceContinue::Revive() {
    // An empty Manager stands for all the references not having been found yet, for example when
    // this runs before Start.
    if (!Manager)
        FindReferences();
    Time::SetTimeScale(1);
    if (Player) {
        if (auto* animator = Player->GetComponent<Animator>()) {
            // Rebind returns the animator to its starting state, and evaluating zero seconds
            // applies that pose at once.
            animator->Rebind();
            animator->Evaluate(0);
        }
        if (auto* body = Player->GetComponent<bb::Player>()) {
            body->HP = kFullHealth;
            body->Died = false;
        }
    }
    if (Manager)
        ShowIfFound(&Manager->GetTransform(), Paths::HP, true);
    AddArrows(kContinueArrows);
    if (ShootBtn) {
        // A dead player's aim button lost its image, and with it every press: give it back.
        if (auto* image = ShootBtn->GetComponent<Image>())
            image->SetEnabled(true);
    }
    // A Zombie's strike switches on one of these two triggers. Left active, it would make the next
    // strike's SetActive(true) change nothing.
    if (GameObject* trigger = GameObject::Find(Names::DieTrigger))
        trigger->SetActive(false);
    if (GameObject* trigger = GameObject::Find(Names::LooseTrigger))
        trigger->SetActive(false);
    if (GameObject* root = GameObject::FindWithTag(Tags::PlayerRoot)) {
        ShowIfFound(&root->GetTransform(), Paths::WayToPlayer, true);
        ShowIfFound(&root->GetTransform(), Paths::TargetPlayer, true);
    }
    GetGameObject().SetActive(false);
}

void ChanceContinue::ContinueBtnOff() {
    SetActiveIfSet(ContinueBtn, false);
}

void ChanceContinue::BuyArrows() {
    if (!Manager)
        FindReferences();
    Log::Info("AdCall - ChanceContinue - BuyArrows()");
    // Unlike Continue, nothing here waits for a callback from the ad.
    if (Manager) {
        if (auto* manager = Manager->GetComponent<GameManager>())
            manager->ShowAd();
    }
    Time::SetTimeScale(1);
    AddArrows(kBoughtArrows);
    GetGameObject().SetActive(false);
}

void ChanceContinue::AddArrows(int count) {
    RotatingBtn* button = ShootBtn ? ShootBtn->GetComponent<RotatingBtn>() : nullptr;
    if (!button)
        return;
    // Added to what is left: with 3 arrows in hand, a revival gives 8 and BuyArrows gives 13.
    button->Arrows += count;
    button->ArrowTextUpd();
}

void ChanceContinue::ShowAd() {
    Log::Info("Ad Here - ChanceContinue - ShowAd()");
    if (AdsController* ads = AdsController::This()) {
        if (ads->adsAdMob)
            ads->adsAdMob->MY_ShowInterstitial();
    }
}

void ChanceContinue::GiveUp() {
    if (!Manager)
        FindReferences();
    GetGameObject().SetActive(false);
    // Time must run again before the delay starts, since a wait in scaled time never ends at a
    // scale of zero.
    Time::SetTimeScale(1);
    WinChecker* checker = Manager ? Manager->GetComponent<WinChecker>() : nullptr;
    if (!checker)
        return;
    // Declining the arrows ends the level: the continue offer is for a death, not a choice.
    checker->Looses = 1;
    checker->StartLooseDelay();
}

}  // namespace bb

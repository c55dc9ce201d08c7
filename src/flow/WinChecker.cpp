// Kill counting, the win and loss sequences, the level reward and its doubling.
#include "flow/WinChecker.h"

#include <string>

#include "ads/AdsController.h"
#include "economy/TutorShop.h"
#include "enemies/CreatureLinks.h"
#include "flow/GameManager.h"
#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "flow/SceneVocabulary.h"
#include "platform/anim/Animator.h"
#include "platform/store/Prefs.h"

namespace bb {

BB_REFLECT(WinChecker) {
    r.Field("EnemiesCounter", &WinChecker::EnemiesCounter);
    r.Field("DeadEnemies", &WinChecker::DeadEnemies);
    r.Field("DeadZombies", &WinChecker::DeadZombies);
    r.Field("DeadCreepers", &WinChecker::DeadCreepers);
    r.Field("DeadSkeletons", &WinChecker::DeadSkeletons);
    r.Field("DeadPillagers", &WinChecker::DeadPillagers);
    r.Field("KillsZombie", &WinChecker::KillsZombie);
    r.Field("KillsCreepers", &WinChecker::KillsCreepers);
    r.Field("KillsSkeleton", &WinChecker::KillsSkeleton);
    r.Field("KillsPillagers", &WinChecker::KillsPillagers);
    r.Field("RewardZombie", &WinChecker::RewardZombie);
    r.Field("RewardCreeper", &WinChecker::RewardCreeper);
    r.Field("RewardSkeleton", &WinChecker::RewardSkeleton);
    r.Field("RewardPillager", &WinChecker::RewardPillager);
    r.Field("Money", &WinChecker::Money);
    r.Field("money", &WinChecker::money);
    r.Field("Looses", &WinChecker::Looses);
    r.Field("Win", &WinChecker::Win);
    r.Field("loose", &WinChecker::loose);
    r.Field("CurrentLevel", &WinChecker::CurrentLevel);
    r.Field("LevelIndex", &WinChecker::LevelIndex);
    r.Field("AdIndex", &WinChecker::AdIndex);
    r.Op("KillEnemy", &WinChecker::KillEnemy);
    r.Op("StartLooseDelay", &WinChecker::StartLooseDelay);
    r.Op("DeclineContinue", &WinChecker::DeclineContinue);
    r.Op("X2Money", &WinChecker::X2Money);
}

namespace {
// Looked up by name: the shop tutorial marks its level by carrying this component.
constexpr int kTutorialBonus = 420;
constexpr int kCoinsPerLevel = 30;
constexpr float kEndDelay = 3;
constexpr float kBalanceRefreshDelay = 1;
constexpr const char* kPlusMoney = "PlusMoney";

void SetLabel(const Ref<Text>& label, const std::string& value) {
    if (label)
        label->SetText(value);
}

void SetPlusMoney(GameObject* object) {
    if (!object)
        return;
    if (auto* animator = object->GetComponent<Animator>())
        animator->SetTrigger(kPlusMoney);
}

Transform* FindByName(Transform& root, const std::string& name) {
    if (root.GetGameObject().Name() == name)
        return &root;
    for (Transform* child : root.Children()) {
        if (Transform* found = FindByName(*child, name))
            return found;
    }
    return nullptr;
}

void ShowUnderManager(const char* path) {
    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    if (!hub)
        return;
    if (Transform* screen = hub->GetTransform().Find(path))
        screen->GetGameObject().SetActive(true);
}
}  // namespace

void WinChecker::Start() {
    EnemiesCounter = static_cast<int>(GameObject::FindGameObjectsWithTag(Tags::Enemy).size());
    SavedState::ReadGuarded(Keys::GlobalMoney, GlobalMoney);
    GlobalMoneyInitiate();
    GetLevelNameIndex();
}

void WinChecker::GlobalMoneyInitiate() {
    GameObject* label = GameObject::Find(Names::GlobalMoneyText);
    if (!label) {
        // The label sits on the win screen, hidden until the win; a name search over the shown
        // objects alone would miss it, and the screen would open on its placeholder text.
        if (GameObject* hub = GameObject::FindWithTag(Tags::GameManager)) {
            if (Transform* found = FindByName(hub->GetTransform(), Names::GlobalMoneyText))
                label = &found->GetGameObject();
        }
    }
    if (label)
        globalMoney = label->GetComponent<Text>();
    SetLabel(globalMoney, std::to_string(GlobalMoney));
    SavedState::SetIntAndSave(Keys::GlobalMoney, GlobalMoney);
}

void WinChecker::RefreshBalances() {
    GlobalMoneyInitiate();
    // The level's own balance label (top right) shows the same stored balance.
    if (auto* manager = GetComponent<GameManager>())
        manager->MoneyUpd();
}

void WinChecker::GetLevelNameIndex() {
    const int number = Scenes::LevelNumber(SceneManager::GetActiveScene().name);
    if (number >= 0)
        CurrentLevel = number;
}

void WinChecker::GlobalMoneyAnimate() {
    if (!globalMoney)
        return;
    if (Transform* parent = globalMoney->GetTransform().Parent())
        SetPlusMoney(&parent->GetGameObject());
}

void WinChecker::RewardAnimate() {
    SetPlusMoney(GameObject::FindWithTag(Tags::RewardMoney));
}

void WinChecker::KillEnemy() {
    DeadEnemies += 1;
    // Reports beyond the count (an enemy that was hidden at the start) must not pay twice.
    if (DeadEnemies >= EnemiesCounter && !Win)
        StartCoroutine(WinDelay());
}

Routine WinChecker::WinDelay() {
    Win = true;
    co_await WaitSeconds(kEndDelay);
    // A loss under way or shown wins over a kill count reached after it: an escaping zombie
    // reports itself out of the level after its strike.
    if (loose || losing_)
        co_return;
    SaveWin();
    SetLabel(money, std::to_string(Money));
    StartCoroutine(MoneyInitiateDelay());
    SetLabel(KillsZombie, "- " + std::to_string(DeadZombies));
    SetLabel(KillsCreepers, "- " + std::to_string(DeadCreepers));
    SetLabel(KillsSkeleton, "- " + std::to_string(DeadSkeletons));
    SetLabel(KillsPillagers, "- " + std::to_string(DeadPillagers));
    ShowUnderManager(Paths::WinScreen);
}

void WinChecker::SaveWin() {
    // A crash must keep the level and its coins together, or neither.
    PrefsTransaction save;
    SavedState::ReadGuarded(Keys::LevelIndex, LevelIndex);
    // Winning again a level played from the level list must not skip the one the player is on.
    const int number = Scenes::LevelNumber(SceneManager::GetActiveScene().name);
    if (number <= 0 || number >= LevelIndex) {
        LevelIndex += 1;
        SavedState::SetIntAndSave(Keys::LevelIndex, LevelIndex);
    }
    SavedState::ReadGuarded(Keys::AdIndex, AdIndex);
    AdIndex += 1;
    SavedState::SetIntAndSave(Keys::AdIndex, AdIndex);
    if (GetComponent<TutorShop>()) {
        // Only the first win of the tutorial pays its bonus; a later one must not reopen the
        // shop tutorial by setting the progress back.
        int progress = 0;
        SavedState::ReadGuarded(Keys::TutorProgress, progress);
        if (progress == 0) {
            SavedState::SetIntAndSave(Keys::TutorProgress, 1);
            GlobalMoney += kTutorialBonus;
            SavedState::SetIntAndSave(Keys::GlobalMoney, GlobalMoney);
        }
    }
    Money = RewardSkeleton * DeadSkeletons + RewardPillager * DeadPillagers +
            RewardZombie * DeadZombies + RewardCreeper * DeadCreepers +
            CurrentLevel * kCoinsPerLevel;
    GlobalMoney += Money;
    SavedState::SetIntAndSave(Keys::GlobalMoney, GlobalMoney);
}

Routine WinChecker::MoneyInitiateDelay() {
    co_await WaitSeconds(kBalanceRefreshDelay);
    RefreshBalances();
    GlobalMoneyAnimate();
}

void WinChecker::X2Money() {
    AdsController* ads = AdsController::This();
    if (!ads)
        return;  // no video to watch: the reward stays single and the button stays
    Ref<WinChecker> self = this;
    ads->MY_ShowRewardedVideo([self] {
        if (WinChecker* checker = self.Get())
            checker->PayDouble();
    });
}

void WinChecker::PayDouble() {
    GlobalMoney += Money;
    RewardAnimate();
    RefreshBalances();
    GlobalMoneyAnimate();
    Money *= 2;
    SetLabel(money, std::to_string(Money));
    if (GameObject* button = GameObject::Find(Names::X2))
        button->SetActive(false);
}

Routine WinChecker::LooseDelay() {
    // One loss at a time: a second blow during the wait (two zombies at the gate) would show a
    // second end screen over the first.
    if (losing_)
        co_return;
    losing_ = true;
    if (DeadEnemies >= EnemiesCounter)
        loose = true;
    co_await WaitSeconds(kEndDelay);
    // A zombie that has struck from the gate is on its way out; were it the last, a continue
    // would leave nothing to play against and its leaving would win the level.
    const int inPlay = EnemiesCounter - DeadEnemies - CreatureLinks::LeavingCount();
    if (Looses >= 2 && inPlay > 0) {
        ChanceContinue();
        Looses -= 1;
        // The offer takes over: a continue plays on, a decline starts the loss again.
        losing_ = false;
    } else {
        Loose();
    }
}

void WinChecker::StartLooseDelay() {
    StartCoroutine(LooseDelay());
}

void WinChecker::LoseBy(LossCause cause) {
    // The first blow ended the level: the archers still shoot while its loss plays out, and
    // their arrows must not change what the panels say.
    if (!losing_)
        Cause = cause;
    StartLooseDelay();
}

void WinChecker::DeclineContinue() {
    if (Transform* offer = GetTransform().Find(Paths::ChanceContinue))
        offer->GetGameObject().SetActive(false);
    // The loss sequence waits in scaled time, so it would never end on a frozen level.
    Time::SetTimeScale(1);
    StartLooseDelay();
}

void WinChecker::ChanceContinue() {
    if (Transform* offer = GetTransform().Find(Paths::ChanceContinue))
        offer->GetGameObject().SetActive(true);
    Time::SetTimeScale(0);
}

void WinChecker::Loose() {
    ShowUnderManager(Paths::LoseScreen);
}

}  // namespace bb

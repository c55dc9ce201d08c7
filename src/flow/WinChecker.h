// Decides when a level is won or lost, pays the level's coin reward and shows the end screens.
#pragma once

#include "flow/LossCause.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace bb {

class WinChecker : public Behaviour {
    BB_COMPONENT(WinChecker, Behaviour)
  public:
    int EnemiesCounter = 0;
    int DeadEnemies = 0;
    int DeadZombies = 0;
    int DeadCreepers = 0;
    int DeadSkeletons = 0;
    int DeadPillagers = 0;
    Ref<Text> KillsZombie;
    Ref<Text> KillsCreepers;
    Ref<Text> KillsSkeleton;
    Ref<Text> KillsPillagers;
    int RewardZombie = 5;
    int RewardCreeper = 7;
    int RewardSkeleton = 7;
    int RewardPillager = 10;
    int Money = 0;
    Ref<Text> money;
    int GlobalMoney = 0;
    Ref<Text> globalMoney;
    int Looses = 2;
    bool Win = false;
    bool loose = false;
    int CurrentLevel = 0;
    int LevelIndex = 1;
    int AdIndex = 0;
    /// What ended the level last; the end-of-level panels say it.
    LossCause Cause = LossCause::Unknown;

    void Start() override;

    /// One enemy is out of the level; the report that reaches the count starts the win.
    void KillEnemy();
    /// The loss sequence; the player's health starts it on this component.
    Routine LooseDelay();
    void StartLooseDelay();
    /// The loss sequence, remembering what caused it.
    void LoseBy(LossCause cause);
    /// The continue offer's decline: unfreezes and lets the loss sequence reach the lose screen.
    void DeclineContinue();
    /// Pays the reward a second time after a rewarded video.
    void X2Money();

  private:
    void GlobalMoneyInitiate();
    /// The balance labels after a payment: the win screen's and the level manager's.
    void RefreshBalances();
    void GetLevelNameIndex();
    void GlobalMoneyAnimate();
    void RewardAnimate();
    Routine WinDelay();
    /// The win's writes (level number, ad counter, the tutorial's first-win bonus, the reward)
    /// in one store transaction.
    void SaveWin();
    Routine MoneyInitiateDelay();
    void Loose();
    void ChanceContinue();
    void PayDouble();

    bool losing_ = false;
};

}  // namespace bb

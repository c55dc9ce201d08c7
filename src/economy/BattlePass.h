// The daily reward screen: a seven-day track of reward cards, the coin button and the streak.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "economy/ItemKeys.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace bb {

/// One visit a day: the card at `TodayRewardIndex` can be claimed while the streak has reached
/// it, the coin button pays 50, and the OK button (shown once two rewards are taken) stores the
/// visit and opens the menu. Missing two days resets the streak, not the track.
class BattlePass : public Behaviour {
    BB_COMPONENT(BattlePass, Behaviour)
  public:
    std::vector<Ref<GameObject>> Item;  // cards in day order, each with a LoginItemSpecs
    Ref<GameObject> ChoosenCell;
    Ref<GameObject> LeftCell;
    Ref<GameObject> RightCell;
    std::vector<Ref<GameObject>> AvailableSign;  // shown while the centre card is claimable
    Ref<GameObject> GetCoins;
    Ref<GameObject> Ok;
    Ref<GameObject> Check;
    Ref<GameObject> LeftCheck;   // the tick over a claimed card in the left place
    Ref<GameObject> RightCheck;  // and in the right one
    Ref<GameObject> ChoosenItem;
    Ref<GameObject> LeftItem;
    Ref<GameObject> RightItem;
    int currentItemIndex = 0;
    int TodayRewardIndex = 0;
    int TodayReceived = 0;
    int DaysInRow = 0;
    int OneReward = 0;
    bool ItemReceived = false;
    bool AllRewardsReceived = false;
    int Money = 0;
    Ref<Text> DaysInRowText;
    Ref<GameObject> DaysLoginBonusText;
    Ref<GameObject> AllRewardsReceivedText;
    Ref<GameObject> BlackScreen;

    static constexpr int CoinButtonReward = 50;
    static constexpr int RewardsForOk = 2;

    /// What leaving on the day of reward `index` grants besides the coin button.
    struct Reward {
        std::optional<Items::Item> item;  // owned, and worn unless as good is already owned
        int coins = 0;
    };
    static Reward RewardAt(int index);

    void Start() override;
    void Update() override;

    void TapRight();
    void TapLeft();
    void GetItem();
    void GetMoney();
    void ToMenu();

  private:
    void TimeRewardCheck();
    void TimeRewardMark();
    void ItemsInitiate();
    void ChangeItem(int offset);
    void GetOneReward();
    void ItemSave();
    void MoneySave();
    void GetReward();
    void SetAvailableSigns(bool shown);
    void ShowClaimed(const Ref<GameObject>& card);
    /// A card of an earlier day, or today's once claimed on this visit.
    bool Claimed(int index) const;
    void ShowSideTicks();

    bool leaving_ = false;
};

}  // namespace bb

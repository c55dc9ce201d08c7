// The menu's shop panel: a carousel of five items per slot, buying and wearing the selected
// one, and a few video coins a day.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace bb {

/// Each slot has three parallel lines (centre entries, right and left previews); exactly one
/// position of a slot is shown in all three. Every opening of the panel starts on the worn
/// items. The shop keeps its own copy of the coin balance and writes it back after each change.
class Shop : public Behaviour {
    BB_COMPONENT(Shop, Behaviour)
  public:
    using Objects = std::vector<Ref<GameObject>>;
    Objects HelmetsChoosen, ChestChoosen, PantsChoosen, BootsChoosen, BowChoosen;
    Objects HelmetsRight, ChestRight, PantsRight, BootsRight, BowRight;
    Objects HelmetsLeft, ChestLeft, PantsLeft, BootsLeft, BowLeft;
    Objects AllChoosenItems;
    Objects AllSideItems;
    Ref<Text> HelmetsCost;
    std::vector<Ref<Text>> ChestCost;
    Ref<Text> PantsCost, BootsCost, BowCost;
    int money = 0;
    Ref<GameObject> currentObject;
    Objects ItemsLine;
    int Cost = 0;
    int EquipedHelmets = -1;
    int EquipedChest = -1;
    int EquipedPants = -1;
    int EquipedBoots = -1;
    int EquipedBow = -1;
    Ref<GameObject> NotEnoughMoney;
    Ref<GameObject> TodayMoney;
    Ref<GameObject> MoneyPlusBtn;
    int MoneyPlusIndex = 0;
    Ref<GameObject> Manager;

    /// Coins for one rewarded video, and how many a window of one day allows.
    static constexpr int VideoCoins = 35;
    static constexpr int VideosPerDay = 3;

    void OnEnable() override;
    void Update() override;

    void HelmetsTapRight();
    void HelmetsTapLeft();
    void ChestTapRight();
    void ChestTapLeft();
    void PantsTapRight();
    void PantsTapLeft();
    void BootsTapRight();
    void BootsTapLeft();
    void BowTapRight();
    void BowTapLeft();
    void BuyHelmet();
    void BuyChest();
    void BuyPants();
    void BuyBoots();
    void BuyBow();
    void MoneyPlus();
    void NotEnoughMoneyOff();
    void TodayMoneyOff();
    void ClickSound();

    void SelectedEquipmentLoad();
    void AllCostUpd();
    void CostUpdHelmet();
    void CostUpdChest();
    void CostUpdPants();
    void CostUpdBoots();
    void CostUpdBow();
    void ItemTapRight();
    void ItemTapLeft();
    void BuyItem();
    void GetCoinTimeUpd();

  private:
    struct SlotLines {
        Objects* centre;
        Objects* right;
        Objects* left;
        int* worn;
    };
    SlotLines Lines(int slot);
    void Browse(int slot, bool right);
    void BuySelected(const Objects& centre);
    void CostUpd(const Objects& centre, const std::vector<Text*>& labels);
    void VideoRewarded();
    void RefreshBalance();
};

}  // namespace bb

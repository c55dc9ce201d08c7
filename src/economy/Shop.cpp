// Browsing, buying and wearing in the shop panel, and its daily video coins.
#include "economy/Shop.h"

#include "ads/AdsController.h"
#include "economy/Equipment.h"
#include "economy/ItemKeys.h"
#include "economy/SoundSwapper.h"
#include "flow/GameManager.h"
#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

namespace bb {

// Runs the shop over five slots, each with a centre, right and left list of objects that move
// together. Enabling the panel loads the coins and the video count, shows each slot's worn item
// and writes the prices. The active centre entry is the selection itself: browsing moves it, and
// prices and purchases look for it. Purchases and video rewards change the coins in memory, save
// them inside a transaction and then have `GameManager` refresh.
BB_REFLECT(Shop) {
    r.Field("HelmetsChoosen", &Shop::HelmetsChoosen);
    r.Field("ChestChoosen", &Shop::ChestChoosen);
    r.Field("PantsChoosen", &Shop::PantsChoosen);
    r.Field("BootsChoosen", &Shop::BootsChoosen);
    r.Field("BowChoosen", &Shop::BowChoosen);
    r.Field("HelmetsRight", &Shop::HelmetsRight);
    r.Field("ChestRight", &Shop::ChestRight);
    r.Field("PantsRight", &Shop::PantsRight);
    r.Field("BootsRight", &Shop::BootsRight);
    r.Field("BowRight", &Shop::BowRight);
    r.Field("HelmetsLeft", &Shop::HelmetsLeft);
    r.Field("ChestLeft", &Shop::ChestLeft);
    r.Field("PantsLeft", &Shop::PantsLeft);
    r.Field("BootsLeft", &Shop::BootsLeft);
    r.Field("BowLeft", &Shop::BowLeft);
    r.Field("AllChoosenItems", &Shop::AllChoosenItems);
    r.Field("AllSideItems", &Shop::AllSideItems);
    r.Field("HelmetsCost", &Shop::HelmetsCost);
    r.Field("ChestCost", &Shop::ChestCost);
    r.Field("PantsCost", &Shop::PantsCost);
    r.Field("BootsCost", &Shop::BootsCost);
    r.Field("BowCost", &Shop::BowCost);
    r.Field("money", &Shop::money);
    r.Field("currentObject", &Shop::currentObject);
    r.Field("ItemsLine", &Shop::ItemsLine);
    r.Field("Cost", &Shop::Cost);
    r.Field("EquipedHelmets", &Shop::EquipedHelmets);
    r.Field("EquipedChest", &Shop::EquipedChest);
    r.Field("EquipedPants", &Shop::EquipedPants);
    r.Field("EquipedBoots", &Shop::EquipedBoots);
    r.Field("EquipedBow", &Shop::EquipedBow);
    r.Field("NotEnoughMoney", &Shop::NotEnoughMoney);
    r.Field("TodayMoney", &Shop::TodayMoney);
    r.Field("MoneyPlusBtn", &Shop::MoneyPlusBtn);
    r.Field("MoneyPlusIndex", &Shop::MoneyPlusIndex);
    r.Field("Manager", &Shop::Manager);
    r.Op("HelmetsTapRight", &Shop::HelmetsTapRight);
    r.Op("HelmetsTapLeft", &Shop::HelmetsTapLeft);
    r.Op("ChestTapRight", &Shop::ChestTapRight);
    r.Op("ChestTapLeft", &Shop::ChestTapLeft);
    r.Op("PantsTapRight", &Shop::PantsTapRight);
    r.Op("PantsTapLeft", &Shop::PantsTapLeft);
    r.Op("BootsTapRight", &Shop::BootsTapRight);
    r.Op("BootsTapLeft", &Shop::BootsTapLeft);
    r.Op("BowTapRight", &Shop::BowTapRight);
    r.Op("BowTapLeft", &Shop::BowTapLeft);
    r.Op("BuyHelmet", &Shop::BuyHelmet);
    r.Op("BuyChest", &Shop::BuyChest);
    r.Op("BuyPants", &Shop::BuyPants);
    r.Op("BuyBoots", &Shop::BuyBoots);
    r.Op("BuyBow", &Shop::BuyBow);
    r.Op("MoneyPlus", &Shop::MoneyPlus);
    r.Op("NotEnoughMoneyOff", &Shop::NotEnoughMoneyOff);
    r.Op("TodayMoneyOff", &Shop::TodayMoneyOff);
    r.Op("ClickSound", &Shop::ClickSound);
}

namespace {

// Index of the first active entry. Falls back to 0 when none is active or the list is empty, so
// callers must check for an empty list themselves.
int FirstShown(const std::vector<Ref<GameObject>>& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] && line[i]->ActiveSelf())
            return int(i);
    }
    return 0;
}

void ShowAt(const std::vector<Ref<GameObject>>& line, int i, bool shown) {
    // An index outside the list is ignored, which covers side lists shorter than the centre one.
    if (i >= 0 && size_t(i) < line.size())
        SetActiveIfSet(line[size_t(i)], shown);
}

/// The coin button's sound: restarted through its sound switch, when it has one.
void SoundOn(GameObject* button) {
    // The component and its operation are found by name through reflection. If the type, the
    // component or the operation is missing, nothing is called.
    const TypeInfo* type = TypeInfo::Find("SoundOnOff");
    Component* sound = button && type ? button->GetComponent(*type) : nullptr;
    if (const OpInfo* op = sound ? type->FindOp("SoundOn") : nullptr)
        op->call(*sound, OpArg{});
}

}  // namespace

// Gathers a slot's three lists and its worn index as pointers to the members, so writing through
// `worn` changes the shop's own field. Any number other than the four armour slots gives the bow.
Shop::SlotLines Shop::Lines(int slot) {
    switch (slot) {
        case Items::Helmet:
            return {&HelmetsChoosen, &HelmetsRight, &HelmetsLeft, &EquipedHelmets};
        case Items::Chest:
            return {&ChestChoosen, &ChestRight, &ChestLeft, &EquipedChest};
        case Items::Pants:
            return {&PantsChoosen, &PantsRight, &PantsLeft, &EquipedPants};
        case Items::Boots:
            return {&BootsChoosen, &BootsRight, &BootsLeft, &EquipedBoots};
        default:
            return {&BowChoosen, &BowRight, &BowLeft, &EquipedBow};
    }
}

void Shop::OnEnable() {
    // Purchases and rewards work on this copy of the coins and write the result back, so it has to
    // be current before either can happen.
    SavedState::ReadGuarded(Keys::GlobalMoney, money);
    SavedState::ReadGuarded(Keys::MoneyPlusIndex, MoneyPlusIndex);
    // Must come before the prices, which are taken from the entries this leaves active.
    SelectedEquipmentLoad();
    AllCostUpd();
}

void Shop::Update() {
    // The screenshot key also refreshes the shop's entries.
    if (Input::GetActionDown(Action::Screenshot)) {
        AllCostUpd();
        Log::Info("ok");
    }
}

// Finds each slot's worn item and leaves just that entry and its two previews shown. It works in
// three passes: show and reload the centre entries, hide everything, then show one index per slot.
void Shop::SelectedEquipmentLoad() {
    for (int slot = 0; slot < Items::SlotCount; ++slot) {
        SlotLines lines = Lines(slot);
        for (size_t i = 0; i < lines.centre->size(); ++i) {
            const Ref<GameObject>& entry = (*lines.centre)[i];
            if (!entry)
                continue;
            entry->SetActive(true);
            auto* item = entry->GetComponent<Equipment>();
            if (!item)
                continue;
            // Showing an entry reloads it, but inside the panel's own enable step the entry is
            // enabled only after this walk: reload it now.
            item->EquipmentUpd();
            // The list position is kept, not the tier. If several entries read as worn, the last
            // one wins.
            if (item->Equiped == 1)
                *lines.worn = int(i);
        }
    }
    // Hiding waits until the whole walk is over, because the walk itself has switched every centre
    // entry on.
    for (const Ref<GameObject>& entry : AllChoosenItems)
        SetActiveIfSet(entry, false);
    for (const Ref<GameObject>& preview : AllSideItems)
        SetActiveIfSet(preview, false);
    for (int slot = 0; slot < Items::SlotCount; ++slot) {
        SlotLines lines = Lines(slot);
        // -1 stands for nothing worn, and the slot then opens on its first entry.
        const int at = *lines.worn == -1 ? 0 : *lines.worn;
        ShowAt(*lines.centre, at, true);
        ShowAt(*lines.right, at, true);
        ShowAt(*lines.left, at, true);
    }
}

// Writes the price of the active centre entry to the given labels. Inactive entries are skipped,
// as their prices would overwrite the selected one's.
void Shop::CostUpd(const Objects& centre, const std::vector<Text*>& labels) {
    for (const Ref<GameObject>& entry : centre) {
        if (!entry || !entry->ActiveSelf())
            continue;
        if (auto* item = entry->GetComponent<Equipment>()) {
            for (Text* label : labels) {
                if (label)
                    label->SetText(std::to_string(item->Cost));
            }
        }
    }
}

void Shop::AllCostUpd() {
    CostUpdHelmet();
    CostUpdChest();
    CostUpdPants();
    CostUpdBoots();
    CostUpdBow();
}
void Shop::CostUpdHelmet() {
    CostUpd(HelmetsChoosen, {HelmetsCost.Get()});
}
void Shop::CostUpdChest() {
    // Chest has a list of price labels where the other slots have one, so they are collected
    // before the shared call.
    std::vector<Text*> labels;
    for (const Ref<Text>& label : ChestCost)
        labels.push_back(label.Get());
    CostUpd(ChestChoosen, labels);
}
void Shop::CostUpdPants() {
    CostUpd(PantsChoosen, {PantsCost.Get()});
}
void Shop::CostUpdBoots() {
    CostUpd(BootsChoosen, {BootsCost.Get()});
}
void Shop::CostUpdBow() {
    CostUpd(BowChoosen, {BowCost.Get()});
}

// Hides the shown entry of `ItemsLine` and shows the next, wrapping at the end. With five entries,
// index 4 gives 5, which is not below the size, so index 0 is shown.
void Shop::ItemTapRight() {
    if (ItemsLine.empty())
        return;
    const int a = FirstShown(ItemsLine);
    ShowAt(ItemsLine, a, false);
    ShowAt(ItemsLine, size_t(a + 1) < ItemsLine.size() ? a + 1 : 0, true);
}

void Shop::ItemTapLeft() {
    if (ItemsLine.empty())
        return;
    const int a = FirstShown(ItemsLine);
    ShowAt(ItemsLine, a, false);
    // Wraps the other way: from index 0 in a list of five, index 4 is shown.
    ShowAt(ItemsLine, a == 0 ? int(ItemsLine.size()) - 1 : a - 1, true);
}

void Shop::Browse(int slot, bool right) {
    SlotLines lines = Lines(slot);
    for (Objects* line : {lines.centre, lines.right, lines.left}) {
        // This copies the references, not the objects, so switching entries through `ItemsLine`
        // acts on the slot's own models. Each list finds its own shown index, so the three stay
        // aligned only if they start aligned and have equal lengths.
        ItemsLine = *line;
        if (right)
            ItemTapRight();
        else
            ItemTapLeft();
    }
    // The selection has moved, so the labels must be read from the newly active entry.
    AllCostUpd();
}

void Shop::HelmetsTapRight() {
    Browse(Items::Helmet, true);
}
void Shop::HelmetsTapLeft() {
    Browse(Items::Helmet, false);
}
void Shop::ChestTapRight() {
    Browse(Items::Chest, true);
}
void Shop::ChestTapLeft() {
    Browse(Items::Chest, false);
}
void Shop::PantsTapRight() {
    Browse(Items::Pants, true);
}
void Shop::PantsTapLeft() {
    Browse(Items::Pants, false);
}
void Shop::BootsTapRight() {
    Browse(Items::Boots, true);
}
void Shop::BootsTapLeft() {
    Browse(Items::Boots, false);
}
void Shop::BowTapRight() {
    Browse(Items::Bow, true);
}
void Shop::BowTapLeft() {
    Browse(Items::Bow, false);
}

// Offers every entry to `BuyItem`, which ignores the inactive ones, so the purchase falls on the
// one being shown.
void Shop::BuySelected(const Objects& centre) {
    for (const Ref<GameObject>& entry : centre) {
        currentObject = entry;
        BuyItem();
    }
}

void Shop::BuyHelmet() {
    BuySelected(HelmetsChoosen);
}
void Shop::BuyChest() {
    BuySelected(ChestChoosen);
}
void Shop::BuyPants() {
    BuySelected(PantsChoosen);
}
void Shop::BuyBoots() {
    BuySelected(BootsChoosen);
}
void Shop::BuyBow() {
    BuySelected(BowChoosen);
}

// One button press on `currentObject`: an owned item is taken off or put on, another is bought if
// the coins suffice. An empty reference, an inactive entry or one without `Equipment` is passed
// over.
void Shop::BuyItem() {
    if (!currentObject || !currentObject->ActiveSelf())
        return;
    auto* item = currentObject->GetComponent<Equipment>();
    if (!item)
        return;
    if (item->Buyed == 1) {
        // The button takes an owned item off and puts it back on.
        if (item->Equiped == 1)
            item->Unequip();
        else
            item->Equip();
        // Ends here so that an owned item is never charged for again.
        return;
    }
    Cost = item->Cost;
    // Exactly enough is accepted: 100 coins buy an item costing 100 and leave 0. The check comes
    // before any change, so a refusal leaves the keys and the coins as they were.
    if (money < Cost) {
        SetActiveIfSet(NotEnoughMoney, true);
        return;
    }
    {
        // The owned key, the worn keys and the coins of one purchase: all saved or none.
        PrefsTransaction save;
        item->Buy();
        money -= Cost;
        SavedState::SetIntAndSave(Keys::GlobalMoney, money);
    }
    // Outside the block above, so the transaction has ended before the display is refreshed.
    RefreshBalance();
}

void Shop::RefreshBalance() {
    // The manager is optional; without it the coins are still saved and only the refresh is
    // skipped.
    if (auto* manager = Manager ? Manager->GetComponent<GameManager>() : nullptr)
        manager->MoneyUpd();
}

void Shop::MoneyPlus() {
    // Must run before the limit is tested, or a count from a window that has passed would still
    // refuse the video.
    GetCoinTimeUpd();
    // The index counts videos already rewarded. If `VideosPerDay` were 3, counts 0 to 2 would go
    // on and 3 would show the notice.
    if (MoneyPlusIndex > VideosPerDay - 1) {
        SetActiveIfSet(TodayMoney, true);
        return;
    }
    if (AdsController* ads = AdsController::This()) {
        // The video can outlast the panel, so the callback holds a reference it can test instead
        // of a bare `this`; if the shop is gone, no reward step runs.
        Ref<Shop> self(this);
        ads->MY_ShowRewardedVideo([self] {
            if (self)
                self->VideoRewarded();
        });
    }
}

// Called from the video's reward callback, so coins and count change on a reward and not when the
// video is merely requested.
void Shop::VideoRewarded() {
    {
        // Coins, the window's count and its time go together, so a crash cannot pay twice.
        PrefsTransaction save;
        money += VideoCoins;
        SavedState::SetIntAndSave(Keys::GlobalMoney, money);
        ++MoneyPlusIndex;
        SavedState::SetIntAndSave(Keys::MoneyPlusIndex, MoneyPlusIndex);
        SavedState::Stamp(Keys::GetCoinTime);
    }
    RefreshBalance();
    SoundOn(MoneyPlusBtn.Get());
}

void Shop::GetCoinTimeUpd() {
    const std::optional<double> days = SavedState::DaysSinceStamp(Keys::GetCoinTime);
    if (!days || *days < 1.0)
        return;
    MoneyPlusIndex = 0;
    SavedState::SetIntAndSave(Keys::MoneyPlusIndex, 0);
    // The old stamp goes with the old count, and the next reward writes a new one.
    Prefs::DeleteKey(Keys::GetCoinTime);
}

void Shop::NotEnoughMoneyOff() {
    SetActiveIfSet(NotEnoughMoney, false);
}

void Shop::TodayMoneyOff() {
    SetActiveIfSet(TodayMoney, false);
}

void Shop::ClickSound() {
    // The sound component sits on the shop's own object and may be absent, in which case the click
    // is silent.
    if (auto* sounds = GetComponent<SoundSwapper>())
        sounds->SoundSwap();
}

}  // namespace bb

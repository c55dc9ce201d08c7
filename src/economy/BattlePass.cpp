// The daily reward screen's day rules, carousel and leave step.
#include "economy/BattlePass.h"

#include <array>

#include "economy/LoginItemSpecs.h"
#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "flow/SceneVocabulary.h"
#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

namespace bb {

// Runs one visit to the daily reward screen. Start loads the saved counters, opens a new day if
// enough time has passed and lays out three cards around the current one. Taps turn the carousel,
// while GetItem and GetMoney only change fields in memory. ToMenu then stores the whole visit and
// leaves. Two counters steer it: DaysInRow is the streak and TodayRewardIndex the place on the
// track, and a card can be claimed only while they are equal.
BB_REFLECT(BattlePass) {
    r.Field("Item", &BattlePass::Item);
    r.Field("ChoosenCell", &BattlePass::ChoosenCell);
    r.Field("LeftCell", &BattlePass::LeftCell);
    r.Field("RightCell", &BattlePass::RightCell);
    r.Field("AvailableSign", &BattlePass::AvailableSign);
    r.Field("GetCoins", &BattlePass::GetCoins);
    r.Field("Ok", &BattlePass::Ok);
    r.Field("Check", &BattlePass::Check);
    r.Field("LeftCheck", &BattlePass::LeftCheck);
    r.Field("RightCheck", &BattlePass::RightCheck);
    r.Field("ChoosenItem", &BattlePass::ChoosenItem);
    r.Field("LeftItem", &BattlePass::LeftItem);
    r.Field("RightItem", &BattlePass::RightItem);
    r.Field("currentItemIndex", &BattlePass::currentItemIndex);
    r.Field("TodayRewardIndex", &BattlePass::TodayRewardIndex);
    r.Field("TodayReceived", &BattlePass::TodayReceived);
    r.Field("DaysInRow", &BattlePass::DaysInRow);
    r.Field("OneReward", &BattlePass::OneReward);
    r.Field("ItemReceived", &BattlePass::ItemReceived);
    r.Field("AllRewardsReceived", &BattlePass::AllRewardsReceived);
    r.Field("Money", &BattlePass::Money);
    r.Field("DaysInRowText", &BattlePass::DaysInRowText);
    r.Field("DaysLoginBonusText", &BattlePass::DaysLoginBonusText);
    r.Field("AllRewardsReceivedText", &BattlePass::AllRewardsReceivedText);
    r.Field("BlackScreen", &BattlePass::BlackScreen);
    r.Op("TapRight", &BattlePass::TapRight);
    r.Op("TapLeft", &BattlePass::TapLeft);
    r.Op("GetItem", &BattlePass::GetItem);
    r.Op("GetMoney", &BattlePass::GetMoney);
    r.Op("ToMenu", &BattlePass::ToMenu);
}

// Looks the day up by its place on the track, so the table must stay in the same order as the
// cards in Item. Index 0 holds an empty reward, which leaves that day with the coin button alone;
// index 4 holds 1000 coins and no item. An index outside 0 to 6 also gives an empty reward.
BattlePass::Reward BattlePass::RewardAt(int index) {
    using namespace Items;
    static const std::array<Reward, 7> kTrack = {{
        {},
        {Items::Item{Helmet, Iron}, 0},
        {Items::Item{Boots, Stone}, 0},
        {Items::Item{Pants, Stone}, 0},
        {std::nullopt, 1000},
        {Items::Item{Chest, Iron}, 0},
        {Items::Item{Bow, Gold}, 0},
    }};
    if (index < 0 || index >= static_cast<int>(kTrack.size()))
        return {};
    return kTrack[static_cast<size_t>(index)];
}

namespace {

LoginItemSpecs* SpecsOf(const Ref<GameObject>& card) {
    return card ? card->GetComponent<LoginItemSpecs>() : nullptr;
}

// Into the cell's own layout: the card's local placement now counts inside the cell.
void PlaceCard(const Ref<GameObject>& card, const Ref<GameObject>& cell, bool centred) {
    if (!card)
        return;
    if (cell)
        card->GetTransform().SetParent(&cell->GetTransform(), false);
    if (LoginItemSpecs* specs = SpecsOf(card)) {
        if (centred)
            specs->SpecOn();
        else
            specs->SpecOff();
    }
}

}  // namespace

void BattlePass::Start() {
    SavedState::ReadGuarded(Keys::TodayReceived, TodayReceived);
    SavedState::ReadGuarded(Keys::TodayRewardIndex, TodayRewardIndex);
    SavedState::ReadGuarded(Keys::DaysInRow, DaysInRow);
    SavedState::ReadGuarded(Keys::GlobalMoney, Money);
    // Must follow the reads above, since it overrides TodayReceived and DaysInRow when a new day
    // has begun, and must precede the layout and the jump to the menu, which depend on both.
    TimeRewardCheck();
    if (Item.empty())
        Log::Error("BattlePass on '" + GetTransform().Path() + "': field 'Item' lists no cards");
    currentItemIndex = TodayRewardIndex;
    ItemsInitiate();
    if (DaysInRowText)
        DaysInRowText->SetText(std::to_string(DaysInRow + 1));
    // No card can be claimed today, so the coin button alone brings the leave button.
    if (TodayRewardIndex != DaysInRow && !AllRewardsReceived)
        GetOneReward();
    // ItemsInitiate has set this flag if the saved index lies past the last card. The condition
    // before excludes this case, so OneReward starts at 1 and not 2, and the coin button is still
    // needed to bring up the OK button.
    if (AllRewardsReceived) {
        SetAvailableSigns(false);
        GetOneReward();
        SetActiveIfSet(DaysLoginBonusText, false);
        SetActiveIfSet(AllRewardsReceivedText, true);
    }
    // A visit already stored today skips the screen. The black cover is lifted only on the other
    // path, so the cards do not show before the menu loads.
    if (TodayReceived == 1)
        SceneManager::LoadScene(Scenes::Menu);
    else
        SetActiveIfSet(BlackScreen, false);
}

void BattlePass::Update() {
    if (Input::GetKeyDown(KeyCode::L) && Settings::Current().GetBool("dev.keys")) {
        Log::Info("developer key L: every saved entry deleted");
        Prefs::DeleteAll();
    }
}

// Without a stamp, or within a day of it, nothing changes. After 1.5 days the visit opens again
// with the streak kept; after 2.3 days the streak also drops to 0. TodayRewardIndex is left alone:
// with 3 cards behind, the next one waits until DaysInRow has climbed back to 3.
void BattlePass::TimeRewardCheck() {
    std::optional<double> days = SavedState::DaysSinceStamp(Keys::GetRewardTime);
    if (!days || *days < 1.0)
        return;
    PrefsTransaction save;  // the new day and a broken streak together
    TodayReceived = 0;
    SavedState::SetIntAndSave(Keys::TodayReceived, 0);
    if (*days >= 2.0) {
        DaysInRow = 0;
        SavedState::SetIntAndSave(Keys::DaysInRow, 0);
        TimeRewardMark();
    }
}

void BattlePass::TimeRewardMark() {
    SavedState::Stamp(Keys::GetRewardTime);
}

void BattlePass::ItemsInitiate() {
    const int n = static_cast<int>(Item.size());
    if (n == 0)
        return;
    if (currentItemIndex < 0)
        currentItemIndex = 0;
    // Only the index taken from the save can get here, because ChangeItem wraps before calling.
    // With seven cards a saved 7 marks the track as finished and shows card 6.
    if (currentItemIndex >= n) {
        AllRewardsReceived = true;
        currentItemIndex = n - 1;
    }
    ChoosenItem = Item[static_cast<size_t>(currentItemIndex)];
    RightItem = Item[static_cast<size_t>((currentItemIndex + 1) % n)];
    // Adding n before the remainder keeps the result from going negative: from card 0 of 7 the
    // left neighbour is (0 + 7 - 1) % 7 = 6.
    LeftItem = Item[static_cast<size_t>((currentItemIndex + n - 1) % n)];
    // The centre card last, so that with fewer than three cards it still ends up centred.
    PlaceCard(RightItem, RightCell, false);
    PlaceCard(LeftItem, LeftCell, false);
    PlaceCard(ChoosenItem, ChoosenCell, true);
    // All cards go off before the three are switched on, so those from the previous position
    // disappear and a card held by two places still ends up visible.
    for (const auto& card : Item)
        SetActiveIfSet(card, false);
    SetActiveIfSet(ChoosenItem, true);
    SetActiveIfSet(RightItem, true);
    SetActiveIfSet(LeftItem, true);

    ShowSideTicks();
    // Cleared on each layout, since the centre tick is shared by whichever card stands there;
    // ShowClaimed puts it back for a card already taken.
    SetActiveIfSet(Check, false);
    if (currentItemIndex < TodayRewardIndex)
        ShowClaimed(ChoosenItem);
    // The index must match the streak and the card must be the centred one. Browsing to another
    // card therefore hides the claim signs, and coming back shows them again unless the card was
    // claimed on this visit.
    const bool todaysCard = TodayRewardIndex == DaysInRow && currentItemIndex == TodayRewardIndex;
    if (todaysCard && ItemReceived) {
        ShowClaimed(ChoosenItem);
        return;
    }
    SetAvailableSigns(todaysCard);
}

bool BattlePass::Claimed(int index) const {
    return index < TodayRewardIndex ||
           (ItemReceived && index == TodayRewardIndex && TodayRewardIndex == DaysInRow);
}

void BattlePass::ShowSideTicks() {
    const int n = static_cast<int>(Item.size());
    // With fewer than three cards a side place may hold the centre card or repeat the other.
    const bool left = LeftItem != ChoosenItem;
    // With two cards both neighbours are the same object, and PlaceCard moved it to the left cell
    // last, so only the left tick may show.
    const bool right = RightItem != ChoosenItem && RightItem != LeftItem;
    SetActiveIfSet(LeftCheck, left && Claimed((currentItemIndex + n - 1) % n));
    SetActiveIfSet(RightCheck, right && Claimed((currentItemIndex + 1) % n));
}

void BattlePass::ChangeItem(int offset) {
    const int n = static_cast<int>(Item.size());
    currentItemIndex += offset;
    if (currentItemIndex < 0)
        currentItemIndex = n - 1;
    else if (currentItemIndex >= n)
        currentItemIndex = 0;
    ItemsInitiate();
}

void BattlePass::TapRight() {
    ChangeItem(+1);
}

void BattlePass::TapLeft() {
    ChangeItem(-1);
}

// Stores nothing: ItemReceived is what later lets ItemSave pay the card, and a visit that ends
// before ToMenu leaves no trace of the claim.
void BattlePass::GetItem() {
    SetAvailableSigns(false);
    ShowClaimed(ChoosenItem);
    ItemReceived = true;
    GetOneReward();
}

void BattlePass::GetMoney() {
    // The balance is read again so that the 50 is added to the stored amount. The sum stays in
    // Money until ToMenu saves it, and hiding the button keeps it from being pressed again.
    SavedState::ReadGuarded(Keys::GlobalMoney, Money);
    Money += CoinButtonReward;
    SetActiveIfSet(GetCoins, false);
    GetOneReward();
}

// Counts the card and the coin button alike. On a claimable day it takes both to reach 2; on other
// days Start has already counted one.
void BattlePass::GetOneReward() {
    OneReward += 1;
    if (OneReward >= RewardsForOk)
        SetActiveIfSet(Ok, true);
}

void BattlePass::ToMenu() {
    if (leaving_)
        return;  // a second press before the menu loads would count the day twice
    leaving_ = true;
    {
        PrefsTransaction save;  // the whole visit, or none of it
        // The order matters. ItemSave needs the index of today's card before GetReward moves it
        // on, and GetReward compares that index with DaysInRow before the streak grows. Starting
        // from 3 and 3, card 3 is paid and both end at 4; raising the streak first would compare 3
        // with 4 and hold the track back.
        ItemSave();
        MoneySave();
        GetReward();
        DaysInRow += 1;
        SavedState::SetIntAndSave(Keys::DaysInRow, DaysInRow);
    }
    SceneManager::LoadScene(Scenes::Menu);
}

void BattlePass::ItemSave() {
    // Only a claimed card pays: on days when none was claimable the index has not been reached.
    if (!ItemReceived)
        return;
    const Reward reward = RewardAt(TodayRewardIndex);
    if (reward.item) {
        const auto [slot, tier] = *reward.item;
        // Worn at once, as a purchase is, unless the player already owns as good: a claimed
        // helmet left in the shop's row looks to a newcomer like a reward that never came.
        const bool asGoodOwned = Items::BestOwned(slot) >= tier;
        // Ownership is checked before this write, otherwise the reward itself would count as the
        // equally good item and would not be put on.
        SavedState::SetIntAndSave(Items::OwnedKey(slot, tier), 1);
        if (!asGoodOwned)
            Items::Wear(slot, tier);
    }
    if (reward.coins > 0) {
        Money += reward.coins;
        SavedState::SetIntAndSave(Keys::GlobalMoney, Money);
    }
}

void BattlePass::MoneySave() {
    SavedState::SetIntAndSave(Keys::GlobalMoney, Money);
}

// Closes the day: TodayReceived sends the next Start straight to the menu, and the fresh stamp
// makes the wait for a new day run from this moment. On a day when the streak is still catching
// up, the track index stays put.
void BattlePass::GetReward() {
    TodayReceived = 1;
    SavedState::SetIntAndSave(Keys::TodayReceived, 1);
    if (TodayRewardIndex == DaysInRow) {
        TodayRewardIndex += 1;
        SavedState::SetIntAndSave(Keys::TodayRewardIndex, TodayRewardIndex);
    }
    TimeRewardMark();
}

void BattlePass::SetAvailableSigns(bool shown) {
    for (const auto& sign : AvailableSign)
        SetActiveIfSet(sign, shown);
}

void BattlePass::ShowClaimed(const Ref<GameObject>& card) {
    SetActiveIfSet(Check, true);
    if (LoginItemSpecs* specs = SpecsOf(card))
        specs->ClaimedLook();
}

}  // namespace bb

// The daily reward screen over simulated days: the seven-day track, the day windows, a broken
// streak, browsing, and what each leave writes.
#include <algorithm>
#include <cctype>
#include <vector>

#include "economy/DailyRewardTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

namespace bb::test {
namespace {

/// The Iron helmet reads "IRON HELMET" on its card.
std::string CardName(const BattlePass::Reward& reward) {
    // A coin card that stores 0 stands for the coin button's amount, so the expected text uses
    // CoinButtonReward in place of the zero.
    if (!reward.item)
        return std::to_string(reward.coins ? reward.coins : BattlePass::CoinButtonReward) +
               " COINS";
    std::string words = std::string(Items::TierWords[size_t(reward.item->tier)]) + " " +
                        Items::SlotWords[size_t(reward.item->slot)];
    std::transform(words.begin(), words.end(), words.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return words;
}

// Reads the text that the card in the centre really shows. A card without a "Name" child gives an
// empty string, which matches no result of CardName, so the comparison fails instead of crashing.
std::string CentreName(BattlePass& pass) {
    Transform* name = pass.ChoosenItem->GetTransform().Find("Name");
    return name ? name->GetGameObject().GetComponent<Text>()->GetText() : "";
}

class BattlePassFlow : public DailyRewardTest {};

// Nine visits, 30 hours apart: the first seven each claim a card, the last two find the track
// finished and take only the coins.
TEST_F(BattlePassFlow, SevenDayTrackGrantsEachCardOnceThenOnlyTheCoins) {
    KnownVersion();
    // One item for each of the five slots, so no claim takes off an earlier one and all five can
    // still be worn at the end.
    const char* owned[] = {"HelmetIron", "BootsStone", "PantsStone", "ChestIron", "BowGold"};
    int balance = 0;
    for (int day = 0; day < 9; ++day) {
        SCOPED_TRACE("visit " + std::to_string(day + 1));
        Launch();
        ASSERT_EQ(SceneName(), "Launch");
        ASSERT_FALSE(Shown("UI/RewardScreen/BlackScreen"));
        const bool onTrack = day < 7;
        // The label counts the visit in progress, while the stored DaysInRow moves up only on
        // leaving: on the first visit the text is already "1".
        EXPECT_EQ(Pass().DaysInRowText->GetText(), std::to_string(day + 1));
        // Visits 8 and 9 (day 7 and 8) stay on the last card, since min(day, 6) is 6.
        EXPECT_EQ(Pass().ChoosenItem.Get(), Pass().Item[std::min(day, 6)].Get());
        EXPECT_EQ(CentreName(Pass()), CardName(BattlePass::RewardAt(std::min(day, 6))));
        EXPECT_EQ(Shown("UI/RewardScreen/Claim"), onTrack);
        EXPECT_EQ(Shown("UI/RewardScreen/Carousel/Check"), !onTrack);
        EXPECT_EQ(Shown("UI/RewardScreen/TitleDone"), !onTrack);
        // Compared with NE against the negated flag, so Title must show exactly while the track
        // lasts, the opposite of TitleDone.
        EXPECT_NE(Shown("UI/RewardScreen/Title"), !onTrack);
        if (onTrack) {
            // Coins before the card here, the reverse of Visit(true). Ok may appear only once both
            // are taken, whichever comes first.
            Press("GetCoins");
            EXPECT_FALSE(Shown("UI/RewardScreen/Ok")) << "the card is still to be claimed";
            Press("Claim");
            EXPECT_TRUE(Shown("UI/RewardScreen/Carousel/Check"));
            ASSERT_TRUE(Shown("UI/RewardScreen/Ok"));
            // Empties the log so that the count below covers the leave alone, not the writes of
            // the launch or the two buttons.
            store->ClearOperations();
            Pass().ToMenu();  // what the OK button calls, before the menu's own writes
            // A reference to the store's own log, so it has to be checked before Frames(1) lets
            // the menu add its writes.
            const std::vector<std::string>& ops = store->Operations();
            EXPECT_EQ(std::count(ops.begin(), ops.end(), "save"), 1) << "one visit, one save";
            EXPECT_EQ(ops.back(), "save");
            Frames(1);
        } else {
            Visit(false);
        }
        ASSERT_EQ(SceneName(), "Menu");
        // After visit 5 the balance is 5 * 50 + 1000 = 1250, and after visit 9 it is 1450.
        balance += 50 + (day == 4 ? 1000 : 0);  // the coin button and, on day 5, reward 4
        EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), balance);
        // The index goes on counting past the seven cards, to 9 here; only the card on display is
        // held at the last one.
        EXPECT_EQ(Prefs::GetInt(Keys::TodayRewardIndex), day + 1);
        EXPECT_EQ(Prefs::GetInt(Keys::DaysInRow), day + 1);
        EXPECT_EQ(Prefs::GetInt(Keys::TodayReceived), 1);
        // The clock moves only through Hours, so the stamp can be compared exactly with the time
        // of the visit.
        EXPECT_EQ(Prefs::GetString(Keys::GetRewardTime), DateTimeToText(clock.Now()));
        // 30 hours is more than the one day that opens a new visit and less than the two that
        // break the streak.
        Hours(30);
    }
    for (const char* item : owned) {
        EXPECT_EQ(Prefs::GetInt(Items::OwnedKey(item)), 1) << item;
        EXPECT_EQ(Prefs::GetInt(Items::EquippedKey(item)), 1) << item << " is worn at once";
    }
    // Asks for the key itself, not its value, because a stored 0 for the Wood bow would be wrong
    // too.
    EXPECT_FALSE(Prefs::HasKey(Items::EquippedKey(Items::Bow, Items::Wood)));
}

TEST_F(BattlePassFlow, AClaimedItemIsWornUnlessAsGoodIsOwnedAndTheShopOpensOnIt) {
    struct Case {
        const char* name;
        int day;                         // index of the claimed card
        std::vector<const char*> owned;  // bought before the claim
        const char* worn;                // worn before the claim, if anything
        const char* wornAfter;           // the slot's one worn item after it
    } cases[] = {
        {"nothing of the slot", 1, {}, nullptr, "HelmetIron"},
        {"a worse one worn", 1, {"HelmetStone"}, "HelmetStone", "HelmetIron"},
        {"a better one worn", 1, {"HelmetGold"}, "HelmetGold", "HelmetGold"},
        {"the same one taken off", 1, {"HelmetIron"}, nullptr, nullptr},
        {"a better one taken off", 1, {"HelmetDiamond"}, nullptr, nullptr},
        {"the Wood bow in use", 6, {}, nullptr, "BowGold"},
        {"a worse bow worn", 6, {"BowIron"}, "BowIron", "BowGold"},
        {"a better bow worn", 6, {"BowDiamond"}, "BowDiamond", "BowDiamond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store, so KnownVersion has to follow and put back the
        // keys that mark a later launch.
        Prefs::DeleteAll();
        KnownVersion();
        // The streak is set equal to the index because a card can be claimed only when the streak
        // has caught up with it.
        Prefs::SetInt(Keys::TodayRewardIndex, c.day);
        Prefs::SetInt(Keys::DaysInRow, c.day);
        for (const char* item : c.owned)
            Prefs::SetInt(Items::OwnedKey(item), 1);
        if (c.worn)
            Prefs::SetInt(Items::EquippedKey(c.worn), 1);
        Prefs::Save();
        Launch();
        Visit(true);
        ASSERT_EQ(SceneName(), "Menu");
        // The item is dereferenced unchecked, so a new case must name a day whose card holds an
        // item, as 1 and 6 do.
        const Items::Item claimed = *BattlePass::RewardAt(c.day).item;
        EXPECT_EQ(Prefs::GetInt(Items::OwnedKey(claimed.slot, claimed.tier)), 1);
        std::vector<std::string> worn;
        // Collects keys by presence, so a leftover key with a stored 0 would also count as worn
        // and fail the case.
        for (const std::string& key : Items::SlotEquippedKeys(claimed.slot)) {
            if (Prefs::HasKey(key))
                worn.push_back(key);
        }
        // The last branch compares the whole list: in "a worse one worn" the Stone helmet's key
        // must be gone and the Iron one's be the only key left.
        if (claimed.slot == Items::Bow && !c.wornAfter)
            EXPECT_EQ(Items::BowInUse(), Items::Wood);
        else if (!c.wornAfter)
            EXPECT_TRUE(worn.empty()) << "the player's own choice to wear none stays";
        else
            EXPECT_EQ(worn, std::vector<std::string>{Items::EquippedKey(c.wornAfter)});
        if (!c.wornAfter)
            continue;
        Click("GameManager/UI/PlayerMenu/ShopButton");
        const std::string row = std::string("ShopScreen/Shop/Rows/") +
                                Items::SlotWords[size_t(claimed.slot)] + "/Centre";
        Transform* centre =
            GameObject::FindWithTag(Tags::GameManager)->GetTransform().Find("UI/" + row);
        ASSERT_NE(centre, nullptr) << row;
        std::string shown;
        // Joins the names of all active entries, so two shown at once, or none, fail the
        // comparison as surely as the wrong one.
        for (Transform* entry : centre->Children()) {
            if (entry->GetGameObject().ActiveSelf())
                shown += entry->GetGameObject().Name();
        }
        EXPECT_EQ(shown, c.wornAfter) << "the shop's row opens on what is worn";
    }
}

TEST_F(BattlePassFlow, ANewDayBeginsOneDayAfterTheVisitNotBefore) {
    KnownVersion();
    Launch();
    Visit(true);
    const DateTime visit = clock.Now();
    // The same-day cases must come first: the launch at 24 hours sets TodayReceived to 0, and from
    // then on the visit no longer counts as done.
    struct Case {
        double hoursAfter;
        bool screen;
    } cases[] = {{3, false}, {23.9, false}, {24, true}, {30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoursAfter);
        // Every case counts from the same visit; without the reset the hours would add up, and 3 +
        // 23.9 would already pass a day.
        clock.Set(visit);
        Hours(c.hoursAfter);
        store->ClearOperations();
        Launch();
        EXPECT_EQ(SceneName(), c.screen ? "Launch" : "Menu");
        EXPECT_EQ(store->Operations().empty(), !c.screen) << "a same-day launch writes nothing";
        EXPECT_EQ(Prefs::GetInt(Keys::TodayReceived), c.screen ? 0 : 1);
    }
    EXPECT_EQ(Prefs::GetInt(Keys::DaysInRow), 1) << "under two days keeps the streak";
    EXPECT_TRUE(Shown("UI/RewardScreen/Claim"));
}

TEST_F(BattlePassFlow, TwoDaysAwayResetsTheStreakAndTheTrackWaitsForIt) {
    KnownVersion();
    int balance = 0;
    for (int day = 0; day < 4; ++day) {
        Launch();
        Visit(true);
        balance += 50;
        Hours(30);
    }
    ASSERT_EQ(Prefs::GetInt(Keys::TodayRewardIndex), 4);  // next: the 1000 coins
    Hours(30);                                            // 60 h since the last visit
    Launch();
    // The reset and the new stamp are written by the launch itself, before any button is pressed.
    EXPECT_EQ(Prefs::GetInt(Keys::DaysInRow), 0);
    EXPECT_EQ(Prefs::GetString(Keys::GetRewardTime), DateTimeToText(clock.Now()));
    EXPECT_EQ(Pass().DaysInRowText->GetText(), "1");
    // The index is still 4 and the streak 0, so there is no card to claim today.
    EXPECT_FALSE(Shown("UI/RewardScreen/Claim"));
    EXPECT_FALSE(Shown("UI/RewardScreen/Ok"));
    Press("GetCoins");
    EXPECT_TRUE(Shown("UI/RewardScreen/Ok")) << "with no card to claim the coins are enough";
    // Until the streak is back at the index only the coin button pays, and the index waits.
    for (int streak = 1; streak <= 4; ++streak) {
        SCOPED_TRACE("streak " + std::to_string(streak));
        // The first round leaves the screen that is already open with its coins taken; the later
        // ones need a new day and a launch.
        if (streak == 1) {
            Press("Ok");
            Frames(1);
        } else {
            Hours(30);
            Launch();
            EXPECT_FALSE(Shown("UI/RewardScreen/Claim"));
            Visit(false);
        }
        balance += 50;
        EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), balance);
        EXPECT_EQ(Prefs::GetInt(Keys::TodayRewardIndex), 4);
        EXPECT_EQ(Prefs::GetInt(Keys::DaysInRow), streak);
    }
    // The streak of 4 has now caught up with the index of 4, so the card that waited can be
    // claimed and pays its 1000 on top of the button's 50.
    Hours(30);
    Launch();
    ASSERT_TRUE(Shown("UI/RewardScreen/Claim"));
    Visit(true);
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), balance + 1050);
    EXPECT_EQ(Prefs::GetInt(Keys::TodayRewardIndex), 5);
}

TEST_F(BattlePassFlow, BrowsingWrapsAndShowsWhatWasClaimed) {
    KnownVersion();
    // Index 2 makes the third card today's, with cards 0 and 1 already claimed.
    Prefs::SetInt(Keys::TodayRewardIndex, 2);
    Prefs::SetInt(Keys::DaysInRow, 2);
    Launch();
    BattlePass& pass = Pass();
    auto centre = [&] { return pass.currentItemIndex; };
    auto shine = [&] {
        return pass.ChoosenItem->GetTransform().Find("Shine")->GetGameObject().ActiveSelf();
    };
    // Ticks over the side cards too: days 1 and 2 are claimed, day 3 is today's.
    auto ticks = [&] {
        // Gives both side ticks as one string: "L-" is a tick on the left only, "-R" on the right
        // only.
        return std::string(Shown("UI/RewardScreen/Carousel/LeftCheck") ? "L" : "-") +
               (Shown("UI/RewardScreen/Carousel/RightCheck") ? "R" : "-");
    };
    ASSERT_EQ(centre(), 2);
    EXPECT_EQ(ticks(), "L-");
    EXPECT_TRUE(Shown("UI/RewardScreen/Claim"));
    Press("Carousel/PrevButton");
    EXPECT_EQ(ticks(), "L-") << "day 1 left of day 2; day 3 to come";
    EXPECT_EQ(centre(), 1);
    EXPECT_TRUE(Shown("UI/RewardScreen/Carousel/Check")) << "an earlier day's card is ticked";
    EXPECT_FALSE(shine());
    EXPECT_FALSE(Shown("UI/RewardScreen/Claim"));
    Press("Carousel/PrevButton");
    // From card 1 the button leads to card 0, and this click wraps round to 6.
    Press("Carousel/LeftShade");  // the side card browses too
    EXPECT_EQ(centre(), 6) << "left of the first card is the last";
    EXPECT_EQ(ticks(), "-R") << "day 1 right of day 7";
    EXPECT_FALSE(Shown("UI/RewardScreen/Carousel/Check"));
    EXPECT_TRUE(shine());
    Press("Carousel/NextButton");
    EXPECT_EQ(centre(), 0) << "right of the last card is the first";
    // With card 0 in the centre, the three out are 6, 0 and 1, so card 3 must be hidden.
    EXPECT_EQ(pass.LeftItem.Get(), pass.Item[6].Get());
    EXPECT_TRUE(pass.Item[6]->ActiveSelf());
    EXPECT_FALSE(pass.Item[3]->ActiveSelf()) << "only three cards are out";
    // Two steps from card 0, one by button and one by side card, return to today's card.
    Press("Carousel/NextButton");
    Press("Carousel/RightShade");
    ASSERT_EQ(centre(), 2);
    EXPECT_EQ(pass.ChoosenItem->GetTransform().Parent(), &pass.ChoosenCell->GetTransform());
    Press("Claim");
    Press("Carousel/NextButton");
    // The tick follows the claim at once, though the coins are not taken and the screen has not
    // been left.
    EXPECT_EQ(ticks(), "L-") << "today's card, claimed, left of day 4";
    Press("Carousel/PrevButton");
    EXPECT_TRUE(Shown("UI/RewardScreen/Carousel/Check")) << "today's claimed card stays ticked";
    EXPECT_FALSE(Shown("UI/RewardScreen/Claim"));
    EXPECT_FALSE(shine());
}

TEST_F(BattlePassFlow, AStampThatDoesNotParseCountsAsAbsentAndANewDayStillComes) {
    KnownVersion();
    Prefs::SetInt(Keys::TodayReceived, 1);
    Prefs::SetString(Keys::GetRewardTime, "02/03/2026 09:00");  // another locale's form
    // Has to exist before Launch to catch the message about the stamp.
    LogCapture log;
    Launch();
    EXPECT_EQ(SceneName(), "Menu") << "today's visit counts as done";
    EXPECT_TRUE(log.ContainsPart("GetRewardTime"));
    // A full day after the launch that met the bad stamp the screen opens, so such a stamp cannot
    // keep the player from the rewards for good.
    Hours(24);
    Launch();
    EXPECT_EQ(SceneName(), "Launch");
    EXPECT_TRUE(Shown("UI/RewardScreen/Claim"));
}

TEST_F(BattlePassFlow, DeveloperKeyLEmptiesTheStoreOnlyWithDeveloperKeysOn) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "dev keys" : "player");
        SetDevKeys(dev);
        KnownVersion();
        Launch();
        Tap(KeyCode::L);
        // NE against dev means the key must survive the tap for a player and be gone with
        // developer keys on.
        EXPECT_NE(Prefs::HasKey(Keys::VeryFirstLogin), dev);
    }
}

}  // namespace
}  // namespace bb::test

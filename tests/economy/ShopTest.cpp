// The menu's shop as a player uses it: carousels, prices, buying with enough and too little
// money, toggling owned items, and the daily video coins over a day.
#include "economy/Shop.h"

#include "economy/ShopTestSupport.h"
#include "flow/SavedKeys.h"
#include "platform/audio/AudioSource.h"

namespace bb::test {
namespace {

const char* const kSlots[] = {"Helmet", "Chest", "Pants", "Boots", "Bow"};

TEST_F(ShopTest, OpensEveryCarouselOnTheWornItemAndPricesTheSelectedOnes) {
    OpenShop();
    const char* prices[] = {"50", "80", "70", "40", "0"};
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(Selected(kSlots[s]), 0) << kSlots[s];  // nothing found worn on a fresh store
        EXPECT_EQ(TextAt(Row(kSlots[s]) + "/Price/Value"), prices[s]) << kSlots[s];
    }
    Click(std::string(kShop) + "/Back");
    Prefs::SetInt("BootsGoldEqd", 1);
    Prefs::SetInt("BowDiamondEqd", 1);
    Click("GameManager/UI/PlayerMenu/ShopButton");
    EXPECT_EQ(Selected("Boots"), 3);
    EXPECT_EQ(TextAt(Row("Boots") + "/Price/Value"), "800");
    EXPECT_EQ(Selected("Bow"), 4);
    EXPECT_EQ(Selected("Helmet"), 0);
}

TEST_F(ShopTest, BrowsingWrapsRoundBothWaysWithAllThreeLinesAndThePrice) {
    OpenShop();
    ClickRow("Helmet", "TapLeft");
    EXPECT_EQ(Selected("Helmet"), 4);
    EXPECT_EQ(TextAt(Row("Helmet") + "/Price/Value"), "2000");
    EXPECT_EQ(TextAt(Row("Helmet") + "/Defence/Value"), "3");  // the stats follow the browsing
    ClickRow("Helmet", "TapRight");
    EXPECT_EQ(Selected("Helmet"), 0);
    for (int i = 1; i <= 5; ++i) {
        ClickRow("Chest", "TapRight");
        EXPECT_EQ(Selected("Chest"), i % 5);
    }
    EXPECT_EQ(TextAt(Row("Chest") + "/Price/Value"), "80");
    // The previews show the centre's neighbours.
    ClickRow("Pants", "TapRight");
    EXPECT_EQ(Line("Pants", "Centre")[1]->Name(), "PantsStone");
    EXPECT_EQ(Selected("Pants"), 1);
}

TEST_F(ShopTest, BuyingDebitsThePriceInOneSaveOrShowsTheNotEnoughMoneyPanel) {
    Prefs::SetInt(Keys::GlobalMoney, 200);
    OpenShop();
    ClickRow("Helmet", "TapRight");  // the Stone helmet, 150
    store->ClearOperations();
    ClickRow("Helmet", "Buy");
    EXPECT_EQ(Balance(), 50);
    EXPECT_EQ(TextAt(std::string(kShop) + "/Balance"), "50");
    EXPECT_EQ(TextAt("GameManager/UI/PlayerMenu/Balance"), "50");
    EXPECT_EQ(Prefs::GetInt("HelmetStoneBuyed"), 1);
    EXPECT_EQ(Prefs::GetInt("HelmetStoneEqd"), 1);
    const std::string entry = Row("Helmet") + "/Centre/HelmetStone";
    EXPECT_FALSE(At(entry + "/PriceSign").ActiveSelf());
    EXPECT_TRUE(At(entry + "/EquipSign").ActiveSelf());
    EXPECT_TRUE(At("Equipment/HelmetStone").ActiveSelf()) << "the menu character wears it";
    // Owned key, worn key and coins reach the file in one commit, before the labels refresh.
    const std::vector<std::string>& ops = store->Operations();
    const auto firstSave = std::find(ops.begin(), ops.end(), "save");
    ASSERT_NE(firstSave, ops.end());
    EXPECT_EQ(ops.front(), "set HelmetStoneBuyed 1");
    EXPECT_NE(std::find(ops.begin(), firstSave, "set HelmetStoneEqd 1"), firstSave);
    EXPECT_NE(std::find(ops.begin(), firstSave, "set GlobalMoney 50"), firstSave);

    ClickRow("Chest", "TapRight");  // the Stone chest, 250
    ClickRow("Chest", "Buy");
    EXPECT_TRUE(At(std::string(kShop) + "/NotEnoughMoney").ActiveSelf());
    EXPECT_EQ(Balance(), 50);
    EXPECT_FALSE(Prefs::HasKey("ChestStoneBuyed"));
    EXPECT_FALSE(Prefs::HasKey("ChestStoneEqd"));
    EXPECT_TRUE(At(Row("Chest") + "/Centre/ChestStone/PriceSign").ActiveSelf());
    Click(std::string(kShop) + "/NotEnoughMoney/Window/Ok");
    EXPECT_FALSE(At(std::string(kShop) + "/NotEnoughMoney").ActiveSelf());

    // A balance equal to the price buys.
    ClickRow("Boots", "Buy");  // wooden, 40
    ClickRow("Boots", "Buy");  // owned and worn now: takes them off
    EXPECT_EQ(Balance(), 10);
    EXPECT_FALSE(Prefs::HasKey("BootsWoodEqd"));
    Prefs::SetInt(Keys::GlobalMoney, 70);
    Click(std::string(kShop) + "/Back");
    Click("GameManager/UI/PlayerMenu/ShopButton");
    ClickRow("Pants", "Buy");  // wooden, 70
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(Prefs::GetInt("PantsWoodEqd"), 1);
}

TEST_F(ShopTest, TheButtonTakesAnOwnedItemOffAndPutsItBackForFree) {
    Prefs::SetInt(Keys::GlobalMoney, 5);
    Prefs::SetInt("HelmetIronBuyed", 1);  // granted by a daily reward, never worn
    OpenShop();
    ClickRow("Helmet", "TapLeft");
    ClickRow("Helmet", "TapLeft");
    ClickRow("Helmet", "TapLeft");  // Iron
    const std::string entry = Row("Helmet") + "/Centre/HelmetIron";
    EXPECT_FALSE(At(entry + "/PriceSign").ActiveSelf());
    EXPECT_FALSE(At(entry + "/EquipSign").ActiveSelf());
    for (bool worn : {true, false, true}) {
        ClickRow("Helmet", "Buy");
        EXPECT_EQ(Prefs::HasKey("HelmetIronEqd"), worn);
        EXPECT_EQ(At(entry + "/EquipSign").ActiveSelf(), worn);
        EXPECT_EQ(At("Equipment/HelmetIron").ActiveSelf(), worn);
    }
    EXPECT_EQ(Balance(), 5);

    // The Wood bow is owned only once bought: its first press is a purchase at its price, 0.
    EXPECT_FALSE(Prefs::HasKey("BowWoodBuyed"));
    ClickRow("Bow", "Buy");
    EXPECT_EQ(Prefs::GetInt("BowWoodBuyed"), 1);
    EXPECT_EQ(Prefs::GetInt("BowWoodEqd"), 1);
    EXPECT_EQ(Balance(), 5);
    ClickRow("Bow", "Buy");  // taking the Wood bow off leaves it in use
    EXPECT_TRUE(At(Row("Bow") + "/Centre/BowWood/EquipSign").ActiveSelf());
}

TEST_F(ShopTest, ThreeVideosADayThenTheDailyLimitUntilADayAfterTheLast) {
    Prefs::SetInt(Keys::GlobalMoney, 10);
    OpenShop();
    const std::string today = std::string(kShop) + "/TodayMoney";
    auto& coinSound = *At("GameManager/UI/ShopScreen/Sounds/Coins").GetComponent<AudioSource>();
    for (int i = 1; i <= 3; ++i) {
        clock.AdvanceSeconds(600);
        WatchVideo();
        EXPECT_EQ(Balance(), 10 + 35 * i);
        EXPECT_EQ(Prefs::GetInt(Keys::MoneyPlusIndex), i);
        EXPECT_TRUE(coinSound.IsPlaying());
    }
    EXPECT_EQ(TextAt(std::string(kShop) + "/Balance"), "115");
    const std::string latest = Prefs::GetString(Keys::GetCoinTime);
    EXPECT_EQ(latest, DateTimeToText(clock.Now()));
    WatchVideo();
    EXPECT_TRUE(At(today).ActiveSelf());
    EXPECT_EQ(Balance(), 115);
    Click(today + "/Window/Ok");
    EXPECT_FALSE(At(today).ActiveSelf());

    clock.AdvanceSeconds(23 * 3600);
    WatchVideo();
    EXPECT_TRUE(At(today).ActiveSelf());
    EXPECT_EQ(Prefs::GetString(Keys::GetCoinTime), latest);
    Click(today + "/Window/Ok");

    clock.AdvanceSeconds(3600);  // a day after the latest video, not the first
    WatchVideo();
    EXPECT_FALSE(At(today).ActiveSelf());
    EXPECT_EQ(Balance(), 150);
    EXPECT_EQ(Prefs::GetInt(Keys::MoneyPlusIndex), 1);

    // The count survives closing the shop and a new menu; a stamp that does not read back
    // starts a new window rather than locking the button.
    Prefs::SetInt(Keys::MoneyPlusIndex, 3);
    Prefs::SetString(Keys::GetCoinTime, "yesterday");
    OpenShop();
    WatchVideo();
    EXPECT_TRUE(At(today).ActiveSelf());
    EXPECT_EQ(Prefs::GetString(Keys::GetCoinTime), DateTimeToText(clock.Now()));
    clock.AdvanceSeconds(24 * 3600);
    Click(today + "/Window/Ok");
    WatchVideo();
    EXPECT_EQ(Balance(), 185);
}

}  // namespace
}  // namespace bb::test

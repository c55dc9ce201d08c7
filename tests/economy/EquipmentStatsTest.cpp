// The shop's stats panel: the numbers of the browsed item against the worn one, their texts,
// colours and arrows, on the shipped menu with the shipped tuning.
#include "economy/EquipmentStats.h"

#include "economy/CompareNumbres.h"
#include "economy/ShopTestSupport.h"
#include "flow/SavedKeys.h"

#include <cmath>

namespace bb::test {
namespace {

TEST(EquipmentStatsText, WholeNumbersHaveNoDecimalsOthersTwoAndGainsAPlus) {
    struct Case {
        float value;
        const char* number;
        const char* difference;
    } cases[] = {{2, "2", "+2"},
                 {1.2f, "1.20", "+1.20"},
                 {1 / 0.83f, "1.20", "+1.20"},
                 {-0.75f, "-0.75", "-0.75"},
                 {-2, "-2", "-2"},
                 {0.2237f, "0.22", "+0.22"},
                 {1.005f, "1.00", "+1.00"},
                 {0, "0", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(EquipmentStats::NumberText(c.value), c.number) << c.value;
        EXPECT_EQ(EquipmentStats::DifferenceText(c.value), c.difference) << c.value;
    }
}

class StatsPanel : public ShopTest {
  protected:
    struct Compare {
        std::string text;
        bool arrow;
        float turn;  // degrees about the view axis
        Color color;
    };
    Compare Read(const std::string& path) {
        GameObject& label = At(path);
        auto* look = label.GetComponent<CompareNumbres>();
        Compare c{label.GetComponent<Text>()->text, look->Arrow->ActiveSelf(),
                  look->Arrow->GetTransform().EulerAngles().z, label.GetComponent<Text>()->color};
        if (c.arrow) {
            EXPECT_EQ(look->Arrow->GetComponent<Image>()->color, c.color) << path;
        }
        return c;
    }
    const CompareNumbres& Look(const std::string& path) {
        return *At(path).GetComponent<CompareNumbres>();
    }
    /// Moves a row's carousel to tier `tier` from the first position.
    void Browse(const std::string& slot, int tier) {
        for (int i = 0; i < tier; ++i)
            ClickRow(slot, "TapRight");
    }
};

TEST_F(StatsPanel, BowsCompareDamageAndDrawSpeedWithTheBowInUse) {
    struct Case {
        const char* worn;  // equipped key, or none for the Wood bow
        int selected;
        const char *damage, *damageCompare, *speed, *speedCompare;
        int damageSign, speedSign;
    } cases[] = {
        {nullptr, 0, "1", "", "1", "", 0, 0},
        {nullptr, 4, "2", "+1", "1.20", "+0.20", 1, 1},
        {"BowDiamondEqd", 3, "1.25", "-0.75", "1.43", "+0.22", -1, 1},
        {"BowIronEqd", 1, "1.05", "-0.15", "1.02", "-0.03", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.worn ? c.worn : "Wood") + " worn, tier " +
                     std::to_string(c.selected) + " selected");
        for (const char* key : {"BowStoneEqd", "BowIronEqd", "BowGoldEqd", "BowDiamondEqd"})
            Prefs::DeleteKey(key);
        if (c.worn)
            Prefs::SetInt(c.worn, 1);
        OpenShop();
        Browse("Bow", (c.selected - Selected("Bow") + 5) % 5);
        EXPECT_EQ(TextAt(Row("Bow") + "/Damage/Value"), c.damage);
        EXPECT_EQ(TextAt(Row("Bow") + "/Speed/Value"), c.speed);
        const std::pair<std::string, int> compares[] = {
            {Row("Bow") + "/Damage/Compare", c.damageSign},
            {Row("Bow") + "/Speed/Compare", c.speedSign}};
        const char* texts[] = {c.damageCompare, c.speedCompare};
        for (int i = 0; i < 2; ++i) {
            const auto& [path, sign] = compares[i];
            Compare read = Read(path);
            EXPECT_EQ(read.text, texts[i]) << path;
            EXPECT_EQ(read.arrow, sign != 0) << path;
            if (sign > 0) {
                EXPECT_EQ(read.color, Look(path).ColorGreen) << path;
                EXPECT_NEAR(read.turn, 90, 0.01) << path;
            } else if (sign < 0) {
                EXPECT_EQ(read.color, Look(path).ColorRed) << path;
                EXPECT_NEAR(std::fmod(read.turn + 360, 360), 270, 0.01) << path;
            }
        }
    }
}

TEST_F(StatsPanel, ArmourComparesDefenceWithTheWornPieceOrWithNothing) {
    Prefs::SetInt(Keys::GlobalMoney, 5000);
    OpenShop();
    // Nothing worn: every piece is a gain of its full defence.
    Compare helmet = Read(Row("Helmet") + "/Defence/Compare");
    EXPECT_EQ(TextAt(Row("Helmet") + "/Defence/Value"), "1");
    EXPECT_EQ(helmet.text, "+1");
    EXPECT_TRUE(helmet.arrow);
    EXPECT_EQ(helmet.color, Look(Row("Helmet") + "/Defence/Compare").ColorGreen);

    // Wearing the Diamond helmet (3), the Wood one (1) is a loss of 2.
    Browse("Helmet", 4);
    ClickRow("Helmet", "Buy");
    EXPECT_EQ(Read(Row("Helmet") + "/Defence/Compare").text, "") << "the worn one itself";
    EXPECT_FALSE(Read(Row("Helmet") + "/Defence/Compare").arrow);
    ClickRow("Helmet", "TapRight");  // Wood
    helmet = Read(Row("Helmet") + "/Defence/Compare");
    EXPECT_EQ(helmet.text, "-2");
    EXPECT_EQ(helmet.color, Look(Row("Helmet") + "/Defence/Compare").ColorRed);
    EXPECT_NEAR(std::fmod(helmet.turn + 360, 360), 270, 0.01);
    // The Iron helmet has the same defence as the Gold one: no difference, no arrow.
    ClickRow("Helmet", "TapLeft");
    ClickRow("Helmet", "TapLeft");  // Gold, 2
    ClickRow("Helmet", "Buy");
    ClickRow("Helmet", "TapLeft");  // Iron, 2
    EXPECT_EQ(Read(Row("Helmet") + "/Defence/Compare").text, "");
    EXPECT_FALSE(Read(Row("Helmet") + "/Defence/Compare").arrow);
    // The chest row compares against nothing still.
    EXPECT_EQ(Read(Row("Chest") + "/Defence/Compare").text, "+1");
}

}  // namespace
}  // namespace bb::test

// The shipped menu with its shop screen, driven by clicks as a player would.
#pragma once

#include <string>
#include <vector>

#include "flow/FlowTestSupport.h"
#include "platform/clock/Clock.h"
#include "platform/ui/Graphic.h"

namespace bb::test {

class ShopTest : public FlowTest {
  protected:
    static constexpr const char* kShop = "GameManager/UI/ShopScreen/Shop";

    void SetUp() override;
    void TearDown() override;

    /// Opens the menu and its shop with the SHOP button.
    void OpenShop();
    /// "Helmet" ... "Bow": the row's path under the shop.
    static std::string Row(const std::string& slot);
    /// The objects of one line of a row ("Centre", "Left" or "Right"), in line order.
    std::vector<GameObject*> Line(const std::string& slot, const char* line);
    /// The one shown position of the line; -1 when none or several are shown.
    int Shown(const std::string& slot, const char* line);
    /// The position shown in all three lines of the row; -1 when they disagree.
    int Selected(const std::string& slot);
    GameObject& At(const std::string& path);
    std::string TextAt(const std::string& path);
    void ClickRow(const std::string& slot, const char* button) { Click(Row(slot) + "/" + button); }
    /// Presses the video-coins button and lets the video run its course.
    void WatchVideo();
    int Balance() { return Prefs::GetInt("GlobalMoney"); }

    ManualClock clock{DateTime{2027, 3, 1, 12, 0, 0}};
};

}  // namespace bb::test

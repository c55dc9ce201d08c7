// The shipped menu with its shop screen, driven by clicks as a player would.
#include "economy/ShopTestSupport.h"

namespace bb::test {

// Drives the shop by pressing buttons at scene paths and reads the result back from the objects on
// screen. The hand-set clock goes in after the base set-up and comes out before the base
// tear-down, so the base steps run without it. The readers build on one another: Selected compares
// Shown for three lines, Shown scans Line, and Line resolves its path through At.
void ShopTest::SetUp() {
    FlowTest::SetUp();
    Clock::SetCurrent(&clock);
}

void ShopTest::TearDown() {
    Clock::SetCurrent(nullptr);
    FlowTest::TearDown();
}

void ShopTest::OpenShop() {
    Open("Menu");
    Frames(1);
    Click("GameManager/UI/PlayerMenu/ShopButton");
}

std::string ShopTest::Row(const std::string& slot) {
    return std::string(kShop) + "/Rows/" + slot;
}

GameObject& ShopTest::At(const std::string& path) {
    // The part before the first slash names a root object and the rest is looked up below it, so a
    // path needs both: "Equipment/HelmetStone" finds Equipment, then HelmetStone under it.
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    Transform* t = root ? root->GetTransform().Find(path.substr(slash + 1)) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetGameObject() : *root;
}

std::vector<GameObject*> ShopTest::Line(const std::string& slot, const char* line) {
    std::vector<GameObject*> out;
    for (Transform* child : At(Row(slot) + "/" + line).GetTransform().Children())
        out.push_back(&child->GetGameObject());
    return out;
}

int ShopTest::Shown(const std::string& slot, const char* line) {
    int shown = -1;
    const std::vector<GameObject*> objects = Line(slot, line);
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]->ActiveSelf())
            continue;
        if (shown >= 0)
            return -1;
        shown = int(i);
    }
    return shown;
}

int ShopTest::Selected(const std::string& slot) {
    const int centre = Shown(slot, "Centre");
    const bool parallel = Shown(slot, "Left") == centre && Shown(slot, "Right") == centre;
    return parallel ? centre : -1;
}

std::string ShopTest::TextAt(const std::string& path) {
    auto* label = At(path).GetComponent<Text>();
    EXPECT_NE(label, nullptr) << path;
    return label ? label->text : "";
}

void ShopTest::WatchVideo() {
    // Rewarded videos on two networks, as the rotation wants, and no interstitial waiting for
    // the menu's next arrival.
    Ads().Fill(AdNetwork::Kavra, AdKind::Initialization);
    Ads().Fill(AdNetwork::AdMob, AdKind::Rewarded);
    Ads().Fill(AdNetwork::Kavra, AdKind::Rewarded);
    Frames(1);
    Click(std::string(kShop) + "/VideoCoins");
    // A press that opens no ad leaves nothing to earn, close or continue from, so a refused press
    // can go through this same helper.
    if (Ads().Showing()) {
        Ads().EarnReward();
        Ads().CloseAd();
        Click("AdsController/PanelPause/Window/Continue");
    }
    Seconds(0.5);
}

}  // namespace bb::test

// Builds the test ad screens of the simulated networks out of plain UI objects.
#include "platform/ads/TestAdScreen.h"

#include <cmath>
#include <string>

#include "platform/ads/SimCore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace bb {

// Builds the full-screen test ad and the banner strip from persistent UI objects, and keeps the
// countdown of a rewarded ad up to date. The frame's button leads to SimCore::Click and the close
// button to SimCore::End, while the TestAdScreen component reads the reward state back from the
// core on each update. Buttons and component hold the core weakly, so they do nothing once it is
// gone. Both builders return the root object, which the core keeps in order to remove the screen
// or to check on the banner.
BB_REFLECT(TestAdScreen) {}

namespace {
// Above every scene canvas: an ad covers the whole game.
constexpr int kScreenOrder = 32000;
// Lower than kScreenOrder, so a full-screen ad covers a banner that is still up.
constexpr int kBannerOrder = 31000;
// A phone shows a 320 x 50 banner at about this many canvas units per point.
constexpr float kBannerScale = 1.5f;

Color NetworkColor(AdNetwork network) {
    switch (network) {
        case AdNetwork::AdMob:
            return {0.12f, 0.36f, 0.72f};
        case AdNetwork::AppLovin:
            return {0.06f, 0.54f, 0.42f};
        case AdNetwork::Kavra:
            return {0.48f, 0.24f, 0.66f};
    }
    return {0.3f, 0.3f, 0.3f};
}

GameObject* Child(Engine& engine, GameObject& parent, const std::string& name) {
    GameObject* child = engine.CreateObject(name, ObjectSet::Persistent);
    child->GetTransform().SetParent(&parent.GetTransform(), false);
    return child;
}

// Adds a new UIRect on each call, so it is meant to be called once per object; later changes go
// through the existing component, as with the label sizes below.
UIRect* Place(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
              Vec2 size) {
    auto* rect = object.AddComponent<UIRect>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

void Stretch(GameObject& object) {
    Place(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Text* Label(Engine& engine, GameObject& parent, const std::string& name, const std::string& text,
            int size, Vec2 position, Color color) {
    GameObject* object = Child(engine, parent, name);
    // The box is twice the font size high, so size 48 gets 96 units. The width of 1000 suits the
    // frame; smaller parents need the size set again afterwards.
    Place(*object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {1000, float(size) * 2});
    auto* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = TextAnchor::MiddleCenter;
    label->bold = true;
    label->color = color;
    // The text lies over buttons, and presses on it have to reach them.
    label->raycastTarget = false;
    return label;
}

GameObject* Root(Engine& engine, const char* name, int order) {
    GameObject* root = engine.CreateObject(name, ObjectSet::Persistent);
    auto* canvas = root->AddComponent<Canvas>();
    // Screen and banner share this reference size, so their offsets and sizes are in the same
    // units.
    canvas->referenceResolution = {1280, 720};
    canvas->sortingOrder = order;
    Stretch(*root);
    return root;
}
}  // namespace

void TestAdScreen::Update() {
    std::shared_ptr<SimCore> sim = core.lock();
    // Other kinds have no text that changes, so their labels stay as built.
    if (!sim || !rewarded)
        return;
    // Asks the core whether the reward was earned instead of judging by the time left, so a reward
    // that a test grants early shows at once.
    if (sim->RewardEarned()) {
        if (countdown)
            countdown->SetText("Reward earned");
        if (closeLabel)
            closeLabel->SetText("CLOSE");
    } else if (countdown) {
        // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only when the time has run out.
        const int left = static_cast<int>(std::ceil(sim->RewardSecondsLeft()));
        countdown->SetText("Reward in " + std::to_string(left) + " s");
    }
}

GameObject* BuildTestAdScreen(Engine& engine, std::weak_ptr<SimCore> core, AdNetwork network,
                              AdKind kind) {
    GameObject* root = Root(engine, "TestAd", kScreenOrder);
    root->AddComponent<Image>()->color = {0.04f, 0.05f, 0.07f, 0.96f};

    GameObject* frame = Child(engine, *root, "Frame");
    // With a size of zero the anchors alone set the area: 0.08 to 0.92 is 84% of the width and 0.1
    // to 0.86 is 76% of the height.
    Place(*frame, {0.08f, 0.1f}, {0.92f, 0.86f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    frame->AddComponent<Image>()->color = NetworkColor(network);
    // Tapping the ad itself is the network's click.
    frame->AddComponent<Button>()->onClick.AddListener([core] {
        if (auto sim = core.lock())
            sim->Click();
    });
    const Color white{1, 1, 1};
    Label(engine, *frame, "Label", TestAdLabel(network, kind), 48, {0, 110}, white);
    Label(engine, *frame, "Note", "A simulated ad: no network was called.", 26, {0, 30},
          {0.86f, 0.9f, 0.96f});
    const bool rewarded = kind == AdKind::Rewarded;
    // Stays null for the other kinds, which is why Update tests it.
    Text* countdown =
        rewarded ? Label(engine, *frame, "Countdown", "", 40, {0, -80}, white) : nullptr;

    GameObject* close = Child(engine, *root, "Close");
    // Anchor and pivot are both the top right corner, so the offset leaves 24 units to each edge.
    // The rewarded button is wider because its first label is longer.
    Place(*close, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {rewarded ? 380.0f : 220.0f, 76});
    close->AddComponent<Image>()->color = {0.95f, 0.95f, 0.95f};
    // Sends Completed in every case; the core decides whether that counts as a skip.
    close->AddComponent<Button>()->onClick.AddListener([core] {
        if (auto sim = core.lock())
            sim->End(AdEnd::Completed);
    });
    Text* closeLabel = Label(engine, *close, "Label", rewarded ? "SKIP (NO REWARD)" : "CLOSE", 30,
                             {0, 0}, {0.1f, 0.1f, 0.12f});
    // Replaces the 1000 unit width from Label with one that fits the 380 x 76 button of a rewarded
    // ad.
    closeLabel->GetGameObject().GetComponent<UIRect>()->sizeDelta = {360, 70};

    auto* screen = root->AddComponent<TestAdScreen>();
    // Moved only now, after both button handlers have taken their copies.
    screen->core = std::move(core);
    screen->rewarded = rewarded;
    screen->countdown = countdown;
    screen->closeLabel = closeLabel;
    // Fills the empty countdown before the first frame, so a 5 second video opens with "Reward in
    // 5 s". It needs the fields above, and Present has to record the ad before it builds this
    // screen.
    screen->Update();
    return root;
}

GameObject* BuildTestBanner(Engine& engine, admob::AdPosition position, admob::AdSize size) {
    using admob::AdPosition;
    GameObject* root = Root(engine, "TestAdBanner", kBannerOrder);
    // Bottom centre, which also stays in force for a position that matches no case.
    Vec2 anchor{0.5f, 0};
    switch (position) {
        case AdPosition::Top:
            anchor = {0.5f, 1};
            break;
        case AdPosition::Bottom:
            anchor = {0.5f, 0};
            break;
        case AdPosition::TopLeft:
            anchor = {0, 1};
            break;
        case AdPosition::TopRight:
            anchor = {1, 1};
            break;
        case AdPosition::BottomLeft:
            anchor = {0, 0};
            break;
        case AdPosition::BottomRight:
            anchor = {1, 0};
            break;
        case AdPosition::Center:
            anchor = {0.5f, 0.5f};
            break;
    }
    GameObject* strip = Child(engine, *root, "Strip");
    // The anchor doubles as the pivot, so the strip lies flush inside its edge or corner: {1, 1}
    // puts its top right corner in that of the canvas. A 320 x 50 size becomes 480 x 75 units.
    Place(*strip, anchor, anchor, anchor, {0, 0},
          {float(size.width) * kBannerScale, float(size.height) * kBannerScale});
    auto* image = strip->AddComponent<Image>();
    image->color = {0.96f, 0.96f, 0.94f, 0.97f};
    image->raycastTarget = false;
    Text* label = Label(engine, *strip, "Label", TestAdLabel(AdNetwork::AdMob, AdKind::Banner), 24,
                        {0, 0}, {0.12f, 0.2f, 0.4f});
    // Narrows the label from its default 1000 units to the strip's own size.
    label->GetGameObject().GetComponent<UIRect>()->sizeDelta = {float(size.width) * kBannerScale,
                                                                float(size.height) * kBannerScale};
    return root;
}

}  // namespace bb

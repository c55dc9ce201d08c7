// The settings screen: tabs of rows that change the game at once, reset per tab, fit to any
// screen shape.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Engine.h"

namespace bb {

class Slider;
class Text;
class UIRect;

class SettingsScreen : public Behaviour {
    BB_COMPONENT(SettingsScreen, Behaviour)
  public:
    /// The panel's window, sized to the screen up to MaxSize (canvas units).
    Ref<UIRect> Window;
    Vec2 MaxSize{1100, 640};
    float Margin = 12;
    /// Tab buttons and their pages, in the same order.
    std::vector<Ref<GameObject>> Tabs;
    std::vector<Ref<GameObject>> Pages;
    /// A tab that needs a keyboard: not offered on touch screens.
    int KeyboardTab = -1;
    Color TabColor{0.35f, 0.38f, 0.43f, 1};
    Color SelectedTabColor{0.36f, 0.55f, 0.2f, 1};
    /// Rows of a page are stacked in its rectangle: one column while they fit at MinRowHeight,
    /// else two.
    float MinRowHeight = 60;
    float MaxRowHeight = 84;
    /// On a touch screen a row is at least this share of the screen's height, for a finger.
    float TouchRowShare = 0.11f;
    /// Conflicting keys and other notes about the open tab.
    Ref<Text> Warning;
    Color WarningColor{1.0f, 0.55f, 0.35f, 1};
    Color NoteColor{0.75f, 0.78f, 0.82f, 1};
    /// The look sensitivity is a saved entry of its own, kept by the level manager.
    Ref<Slider> LookSlider;
    float LookDefault = 15;
    int Tab = 0;

    void ShowTab(int index);
    void ResetTab();
    void Close();

    /// "Space is Aim and Jump" for each pair of actions that answer the same key (pad buttons
    /// while the player uses the pad).
    static std::string ConflictText();
    /// What the KEYS tab says under its rows: the conflicts, else how to reach the pad's buttons.
    static std::string KeysNote(bool& warning);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Fit();
    void LayOut(GameObject& page);
    void ColourTabs();
};

}  // namespace bb

// The order of the panels that take over a level's screen (pause, settings, offers, end screens,
// loading): at most one is on top, and overlays such as hints hide under any of them.
#pragma once

#include <cstdint>

#include "platform/scene/Engine.h"
#include "platform/scene/Event.h"

namespace bb {

/// On a panel's root. While shown it is open; of the open panels the one with the highest
/// `Order` is on top (among equals, the one shown last). The others stay shown, with their state
/// and routines, but are neither drawn nor pressed until the panels above them close. Another
/// component that wants a panel over play (an ad's pause) gives its panel one of these.
class ModalPanel : public Behaviour {
    BB_COMPONENT(ModalPanel, Behaviour)
  public:
    int Order = 0;
    /// What Escape does while this panel is on top (close it, go back a step); none: nothing.
    Event onBack;

    /// The open panel on top, or nullptr.
    static ModalPanel* Top();
    static bool AnyOpen() { return Top() != nullptr; }
    /// Escape's rule: the top panel's onBack. False when no panel is open.
    static bool Back();

    void OnEnable() override;
    void OnDisable() override;

  private:
    /// Draws and presses only the top panel.
    static void Restack();
    uint64_t openedAt_ = 0;
};

/// On an overlay that is not a panel of its own (a hint): not drawn while any panel is open.
class HideUnderModals : public Behaviour {
    BB_COMPONENT(HideUnderModals, Behaviour)
  public:
    void LateUpdate() override;
};

}  // namespace bb

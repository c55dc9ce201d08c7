// A label that names the keys the player has bound: "{interact}  use" reads "E  use", or "X  use"
// while the player uses a gamepad.
#pragma once

#include <string>

#include "platform/scene/Engine.h"

namespace bb {

class KeyHintText : public Behaviour {
    BB_COMPONENT(KeyHintText, Behaviour)
  public:
    /// The label's text with an action's settings name in braces ("{pause}") where its key goes.
    std::string Format;
    /// Shown instead while the player uses a gamepad, where the pad's controls need other words
    /// ("Left stick walk"); empty: Format, with pad buttons in its braces.
    std::string PadFormat;
    /// Hidden on touch screens, where there are no keys to name.
    bool DesktopOnly = false;

    /// `format` with every {action} replaced by its bound key; an unknown name is left as it is.
    static std::string Expand(const std::string& format);

    void Start() override;
    void Update() override;

  private:
    void Refresh();
    std::string shown_;
};

}  // namespace bb

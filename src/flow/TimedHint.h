// A hint or panel that scene bindings show and hide; with a time set it hides itself that long
// after it is shown.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class TimedHint : public Behaviour {
    BB_COMPONENT(TimedHint, Behaviour)
  public:
    float Seconds = 3;  // 0 or less: it stays until hidden

    void OnEnable() override;
    void Show();
    void Hide();

  private:
    Routine HideLater();
};

}  // namespace bb

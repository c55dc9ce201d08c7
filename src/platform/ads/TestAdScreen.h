// The simulated networks' test ad as the player sees it: a full-screen panel with its label,
// a rewarded video's countdown and a close button.
#pragma once

#include <memory>

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace bb {

class SimCore;

/// Keeps the countdown and the close button's words in step with the shown ad.
class TestAdScreen : public Behaviour {
    BB_COMPONENT(TestAdScreen, Behaviour)
  public:
    std::weak_ptr<SimCore> core;
    bool rewarded = false;
    Ref<Text> countdown;
    Ref<Text> closeLabel;

    void Update() override;
};

}  // namespace bb

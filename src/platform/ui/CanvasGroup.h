// Fades a UI subtree and lets pointer presses through it, without hiding its objects.
#pragma once

#include "platform/scene/Component.h"

namespace bb {

/// Everything drawn at or below its object is drawn with its colour's alpha multiplied by
/// `alpha` (nested groups multiply); with `blocksRaycasts` false the subtree takes no presses
/// and hides nothing under it. The objects stay active, so their components keep running.
class CanvasGroup : public Component {
    BB_COMPONENT(CanvasGroup, Component)
  public:
    float alpha = 1;
    bool blocksRaycasts = true;
};

}  // namespace bb

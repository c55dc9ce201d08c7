// A comparison label's look: its colours for better and worse, and the arrow beside it.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

/// Holds data only; the stats panel reads it when it styles the label.
class CompareNumbres : public Behaviour {
    BB_COMPONENT(CompareNumbres, Behaviour)
  public:
    Color ColorGreen{0.35f, 0.85f, 0.3f, 1};
    Color ColorRed{0.95f, 0.3f, 0.25f, 1};
    Ref<GameObject> Arrow;  // carries an image tinted like the label
};

}  // namespace bb

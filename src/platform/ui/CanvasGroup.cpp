// The fade and press pass-through of a UI subtree.
#include "platform/ui/CanvasGroup.h"

namespace bb {

BB_REFLECT(CanvasGroup) {
    r.Field("alpha", &CanvasGroup::alpha);
    r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace bb

// One order for the panels over a level, and overlays that step aside for them.
#include "flow/ModalPanel.h"

#include <algorithm>
#include <vector>

#include "platform/ui/CanvasGroup.h"

namespace bb {

// One shared list of enabled panels decides which of them is drawn and pressed. Enabling or
// disabling a panel changes the list and then restacks it, which shows the top panel's canvas
// group and hides the others. Overlays are not in the list; they ask each frame whether it has a
// top.
BB_REFLECT(ModalPanel) {
    r.Field("Order", &ModalPanel::Order);
    r.Field("onBack", &ModalPanel::onBack);
}

BB_REFLECT(HideUnderModals) {}

namespace {
// Panels shown now; a panel leaves when it is hidden or destroyed.
std::vector<Ref<ModalPanel>>& OpenPanels() {
    // Swept on each access, so callers can dereference what they iterate over.
    static std::vector<Ref<ModalPanel>> open;
    std::erase_if(open, [](const Ref<ModalPanel>& p) { return !p; });
    return open;
}

uint64_t NextOpening() {
    static uint64_t count = 0;
    return ++count;
}

CanvasGroup& GroupOf(GameObject& object) {
    auto* group = object.GetComponent<CanvasGroup>();
    return group ? *group : *object.AddComponent<CanvasGroup>();
}

void SetShown(CanvasGroup& group, bool shown) {
    group.alpha = shown ? 1.0f : 0.0f;
    group.blocksRaycasts = shown;
}
}  // namespace

ModalPanel* ModalPanel::Top() {
    ModalPanel* top = nullptr;
    for (const Ref<ModalPanel>& ref : OpenPanels()) {
        ModalPanel* p = ref.Get();
        if (!top || p->Order > top->Order ||
            (p->Order == top->Order && p->openedAt_ > top->openedAt_))
            top = p;
    }
    return top;
}

bool ModalPanel::Back() {
    ModalPanel* top = Top();
    if (!top)
        return false;
    // A panel without a handler still makes Back return true, so the press counts as taken.
    top->onBack.Invoke();
    return true;
}

void ModalPanel::OnEnable() {
    // A new number at each enabling: of two panels with equal Order opened as 3 and 7, the second
    // is on top.
    openedAt_ = NextOpening();
    auto& open = OpenPanels();
    if (std::find(open.begin(), open.end(), this) == open.end())
        open.emplace_back(this);
    Restack();
}

void ModalPanel::OnDisable() {
    auto& open = OpenPanels();
    // Must come before Restack, or this panel could still be chosen as top and keep the others
    // hidden.
    std::erase(open, Ref<ModalPanel>(this));
    if (auto* group = GetComponent<CanvasGroup>())
        SetShown(*group, true);  // drawn as it should be when it next opens
    Restack();
}

void ModalPanel::Restack() {
    ModalPanel* top = Top();
    for (const Ref<ModalPanel>& ref : OpenPanels()) {
        if (ref->GetGameObject().IsLive())
            SetShown(GroupOf(ref->GetGameObject()), ref.Get() == top);
    }
}

void HideUnderModals::LateUpdate() {
    SetShown(GroupOf(GetGameObject()), !ModalPanel::AnyOpen());
}

}  // namespace bb

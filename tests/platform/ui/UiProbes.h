// Test components for the UI: a recorder of pointer events and a counter with bindable ops.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace bb::test {

/// Lines like "front:drag 0 160,0" (drags show their delta), in delivery order, from every
/// recorder.
std::vector<std::string>& PointerJournal();

class PointerRecorder : public Behaviour,
                        public PointerDownHandler,
                        public DragHandler,
                        public PointerUpHandler,
                        public PointerClickHandler {
    BB_COMPONENT(PointerRecorder, Behaviour)
  public:
    std::string label = "rec";

    void OnPointerDown(const PointerEventData& d) override { Note("down", d, d.position); }
    void OnDrag(const PointerEventData& d) override { Note("drag", d, d.delta); }
    void OnPointerUp(const PointerEventData& d) override { Note("up", d, d.position); }
    void OnPointerClick(const PointerEventData& d) override { Note("click", d, d.position); }

  private:
    void Note(const char* what, const PointerEventData& d, Vec2 v);
};

class ClickCounter : public Behaviour {
    BB_COMPONENT(ClickCounter, Behaviour)
  public:
    int hits = 0;
    void Hit() { ++hits; }
};

}  // namespace bb::test

// Registration and journal of the UI test components.
#include "platform/ui/UiProbes.h"

namespace bb::test {

// Gathers pointer events as text in one static journal shared by the recorders, and registers the
// members that scene data names.
std::vector<std::string>& PointerJournal() {
    static std::vector<std::string> journal;
    return journal;
}

BB_REFLECT(PointerRecorder) {
    r.Field("label", &PointerRecorder::label);
}

// The int casts cut coordinates toward zero: 0.9 prints as 0.
void PointerRecorder::Note(const char* what, const PointerEventData& d, Vec2 v) {
    PointerJournal().push_back(label + ":" + what + " " + std::to_string(d.pointerId) + " " +
                               std::to_string(int(v.x)) + "," + std::to_string(int(v.y)));
}

BB_REFLECT(ClickCounter) {
    r.Op("Hit", &ClickCounter::Hit);
}

}  // namespace bb::test

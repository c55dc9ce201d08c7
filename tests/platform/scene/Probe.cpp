// Registration and journal of the probe component.
#include "platform/scene/Probe.h"

#include <algorithm>

namespace bb::test {

// Probe callbacks append to one function-local journal, created on first use and shared by all
// probes, which the two search functions read by label or by whole entry.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

std::vector<std::string> EntriesOf(const std::string& label) {
    std::vector<std::string> out;
    for (auto& e : Journal()) {
        // The colon belongs to the prefix, so label "a" matches "a:start" but not "ab:start"; the
        // result keeps just "start".
        if (e.rfind(label + ":", 0) == 0)
            out.push_back(e.substr(label.size() + 1));
    }
    return out;
}

int IndexOf(const std::string& entry) {
    auto& j = Journal();
    auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : static_cast<int>(it - j.begin());
}

}  // namespace bb::test

namespace bb::test {
// Scene data and bindings refer to these names, so renaming one breaks the JSON in the tests.
BB_REFLECT(Probe) {
    r.Field("label", &Probe::label);
    r.Field("count", &Probe::count);
    r.Field("speed", &Probe::speed);
    r.Field("flag", &Probe::flag);
    r.Field("offset", &Probe::offset);
    r.Field("tint", &Probe::tint);
    r.Field("target", &Probe::target);
    r.Field("other", &Probe::other);
    r.Field("anchor", &Probe::anchor);
    r.Field("list", &Probe::list);
    r.Field("numbers", &Probe::numbers);
    r.Field("onPoke", &Probe::onPoke);
    r.Op("Poke", &Probe::Poke);
    r.Op("PokeWith", &Probe::PokeWith);
}
}  // namespace bb::test

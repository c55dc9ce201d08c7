// Switches a reward card's details.
#include "economy/LoginItemSpecs.h"

namespace bb {

// Shows or hides a card's details as a group, with a separate step for the first one alone.
BB_REFLECT(LoginItemSpecs) {
    r.Field("Specs", &LoginItemSpecs::Specs);
    r.Op("SpecOn", &LoginItemSpecs::SpecOn);
    r.Op("SpecOff", &LoginItemSpecs::SpecOff);
}

void LoginItemSpecs::SpecOn() {
    for (const auto& spec : Specs)
        SetActiveIfSet(spec, true);
}

void LoginItemSpecs::SpecOff() {
    for (const auto& spec : Specs)
        SetActiveIfSet(spec, false);
}

void LoginItemSpecs::ClaimedLook() {
    // An empty list has no element 0 to read.
    if (!Specs.empty())
        SetActiveIfSet(Specs[0], false);
}

}  // namespace bb

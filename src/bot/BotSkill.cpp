// How well the playing bot plays: every number that sets one skill apart from another.
#include "bot/BotSkill.h"

namespace bb {

const BotSkill& BotSkill::Expert() {
    static const BotSkill skill{.name = "expert"};
    return skill;
}

// Figures of a person new to the game on a phone or with a mouse: README's bot section lists
// them for level designers.
const BotSkill& BotSkill::Novice() {
    static const BotSkill skill{
        .name = "novice",
        .seesAll = false,
        .leads = false,
        .coverPause = 0,
        .hurtPause = 0.5,
        .hurtBelow = 60,
        .runnersFirst = true,
        .reactionMin = 0.4,
        .reactionMax = 0.8,
        .turnRate = 90,
        .handLag = 0.15f,
        .aimSpread = 1.5f,
        .steadyWithin = 0.5f,
        .steadyFor = 0.25,
        .patience = 4,
        .hiddenGrace = 1,
    };
    return skill;
}

const BotSkill* BotSkill::Named(std::string_view name) {
    for (const BotSkill* skill : {&Expert(), &Novice()}) {
        if (skill->name == name)
            return skill;
    }
    return nullptr;
}

std::string BotSkill::Names() {
    return Expert().name + ", " + Novice().name;
}

}  // namespace bb

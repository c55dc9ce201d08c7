// The cause of a lost level: the mark on what dealt the blow and the panels' texts for it.
#include "flow/LossCause.h"

#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/ui/Graphic.h"

namespace bb {

// Carries the reason for a loss from the object that dealt it to the words the player reads. Of
// finds the mark for a hit object, and CauseText picks one of its own strings for a cause. Between
// them stands the win checker on the object tagged GameManager: its Cause has to be set before the
// panel is enabled, because the label is written in OnEnable and not updated afterwards.
BB_REFLECT(CauseOfLoss) {
    r.Enum("Cause", &CauseOfLoss::Cause,
           {{"Unknown", LossCause::Unknown},
            {"ZombieEscaped", LossCause::ZombieEscaped},
            {"ZombieStrike", LossCause::ZombieStrike},
            {"CreeperBlast", LossCause::CreeperBlast},
            {"Shot", LossCause::Shot},
            {"EndermanStrike", LossCause::EndermanStrike}});
}

LossCause CauseOfLoss::Of(const GameObject& object) {
    // A blow's trigger may sit below the object that carries the mark.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        // The walk starts at the object itself, so the nearest mark wins over one higher up.
        if (const auto* mark = t->GetGameObject().GetComponent<CauseOfLoss>())
            return mark->Cause;
    }
    return LossCause::Unknown;
}

BB_REFLECT(CauseText) {
    r.Field("ZombieEscaped", &CauseText::ZombieEscaped);
    r.Field("ZombieStrike", &CauseText::ZombieStrike);
    r.Field("CreeperBlast", &CauseText::CreeperBlast);
    r.Field("Shot", &CauseText::Shot);
    r.Field("EndermanStrike", &CauseText::EndermanStrike);
    r.Field("Unknown", &CauseText::Unknown);
}

// The reference points into this component and is valid only as long as it lives.
const std::string& CauseText::TextFor(LossCause cause) const {
    switch (cause) {
        case LossCause::ZombieEscaped:
            return ZombieEscaped;
        case LossCause::ZombieStrike:
            return ZombieStrike;
        case LossCause::CreeperBlast:
            return CreeperBlast;
        case LossCause::Shot:
            return Shot;
        case LossCause::EndermanStrike:
            return EndermanStrike;
        case LossCause::Unknown:
            break;
    }
    return Unknown;
}

void CauseText::OnEnable() {
    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    // A missing hub or checker is no error: the label then gets the Unknown text.
    const auto* checker = hub ? hub->GetComponent<WinChecker>() : nullptr;
    if (auto* label = GetComponent<Text>())
        label->SetText(TextFor(checker ? checker->Cause : LossCause::Unknown));
}

}  // namespace bb

// The player's health bar: the image's fill follows the player's health.
#include "enemies/HPBar.h"

#include "archery/Player.h"
#include "flow/SceneVocabulary.h"
#include "platform/ui/Graphic.h"

namespace bb {

BB_REFLECT(HPBar) {
    r.Field("Player", &HPBar::Player);
}

void HPBar::Start() {
    Player = GameObject::FindWithTag(Tags::Player);
}

void HPBar::Update() {
    const bb::Player* body = Player ? Player->GetComponent<bb::Player>() : nullptr;
    auto* image = GetComponent<Image>();
    if (body && image)
        image->SetFillAmount(static_cast<float>(body->HP) * 0.01f);
}

}  // namespace bb

// Makes every enemy of a level aggressive from the start.
#include "enemies/AgrEnemies.h"

#include "enemies/AICharacterControl.h"
#include "flow/SceneVocabulary.h"

namespace bb {

BB_REFLECT(AgrEnemies) {
    r.Op("agrEnemies", &AgrEnemies::agrEnemies);
}

void AgrEnemies::Start() {
    agrEnemies();
}

void AgrEnemies::agrEnemies() {
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        if (auto* ai = enemy->GetComponent<AICharacterControl>())
            ai->Agr();
    }
}

}  // namespace bb

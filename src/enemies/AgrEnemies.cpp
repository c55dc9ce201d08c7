// Makes every enemy of a level aggressive from the start, the runners and creepers after a
// delay if set.
#include "enemies/AgrEnemies.h"

#include <utility>

#include "enemies/AICharacterControl.h"
#include "flow/SceneVocabulary.h"

namespace bb {

// Calls Agr on the creatures tagged as enemies, either all in one pass or split by kind so that
// runners and creepers can each wait on their own timer. Each pass searches the scene when it
// runs, so a delayed one works on the enemies present at that moment.
BB_REFLECT(AgrEnemies) {
    r.Field("RunnersAfter", &AgrEnemies::RunnersAfter);
    r.Field("CreepersAfter", &AgrEnemies::CreepersAfter);
    r.Op("agrEnemies", &AgrEnemies::agrEnemies);
}

AgrEnemies::Kind AgrEnemies::KindOf(const AICharacterControl& ai) {
    // Zombie is tested first, so a creature with both flags counts as a runner.
    if (ai.Zombie)
        return Kind::Runner;
    return ai.Creeper ? Kind::Creeper : Kind::Other;
}

void AgrEnemies::Start() {
    if (RunnersAfter <= 0 && CreepersAfter <= 0) {
        agrEnemies();
        return;
    }
    Agr(Kind::Other);
    // With RunnersAfter 5 and CreepersAfter 0, creepers turn aggressive at once along with the
    // others, and runners follow after 5 seconds.
    for (const auto& [kind, after] :
         {std::pair{Kind::Runner, RunnersAfter}, std::pair{Kind::Creeper, CreepersAfter}}) {
        if (after > 0)
            StartCoroutine(AgrAfter(kind, after));
        else
            Agr(kind);
    }
}

void AgrEnemies::agrEnemies() {
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        if (auto* ai = enemy->GetComponent<AICharacterControl>())
            ai->Agr();
    }
}

void AgrEnemies::Agr(Kind kind) {
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        auto* ai = enemy->GetComponent<AICharacterControl>();
        if (ai && KindOf(*ai) == kind)
            ai->Agr();
    }
}

Routine AgrEnemies::AgrAfter(Kind kind, float seconds) {
    co_await WaitSeconds(seconds);
    Agr(kind);
}

}  // namespace bb

// Every creature of the shipped levels shows its death: it falls as a ragdoll or goes up in its
// own blast, so that no dead archer stays standing on a wall.
#include "archery/ArcheryTestSupport.h"
#include "enemies/AICharacterControl.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "platform/render/Camera.h"

namespace bb::test {
namespace {

class DeathsShow : public ArcheryTest {};

TEST_F(DeathsShow, EveryCreatureOfTheShippedLevelsFallsOrGoesUpInItsBlast) {
    for (const std::string& scene : engine->BuildList()) {
        if (Scenes::LevelNumber(scene) <= 0)
            continue;
        SCOPED_TRACE(scene);
        Open(scene);
        std::vector<Ref<GameObject>> creatures;
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy))
            creatures.emplace_back(enemy);
        ASSERT_FALSE(creatures.empty());
        // Each shot from the player's camera, as an arrow would come.
        const Vec3 eye = Camera::Main()->GetTransform().Position();
        for (const Ref<GameObject>& creature : creatures) {
            auto* body = creature->GetComponent<ThirdPersonCharacter>();
            ASSERT_NE(body, nullptr) << creature->Name();
            GameObject* arrow = engine->CreateObject("Arrow");
            const Vec3 head = creature->GetTransform().Position() + Vec3(0, 1.5f, 0);
            arrow->GetTransform().SetPosition(eye);
            arrow->GetTransform().SetRotation(Math::LookRotation(head - eye));
            body->DieDirection = arrow;
            body->HitHead = true;
            body->Hitted();
            body->HitHead = false;
        }
        Seconds(2);
        for (const Ref<GameObject>& creature : creatures) {
            ASSERT_TRUE(creature);
            SCOPED_TRACE(creature->Name());
            EXPECT_TRUE(creature->GetComponent<AICharacterControl>()->Dead);
            if (!creature->ActiveSelf())
                continue;  // a creeper's death pop hides it
            const Transform* torso = creature->GetTransform().Find("Body");
            const Transform* head = creature->GetTransform().Find("Head");
            ASSERT_TRUE(torso && head);
            // Standing, the head is 1.5 above the feet: a corpse lies, or at least slumps.
            const float headHeight = head->Position().y - creature->GetTransform().Position().y;
            EXPECT_TRUE(torso->Up().y < 0.5f || headHeight < 1.1f)
                << "still standing: torso up " << torso->Up().y << ", head at " << headHeight;
        }
    }
}

}  // namespace
}  // namespace bb::test

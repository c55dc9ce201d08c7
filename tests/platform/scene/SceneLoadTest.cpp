// Scene loads by name and index, kept objects, the loaded notification and time scale carry-over.
#include "platform/scene/SceneTestSupport.h"

namespace bb::test {

using SceneLoads = SceneTest;

// Runs scene changes on an engine set up from the fixture assets and checks what each change
// leaves behind. Tests usually start with LoadSceneNow, which takes effect at once, then request
// further scenes through SceneManager, whose result is checked only after Frames has run. Outcomes
// are read from object lookups, the active scene, the log and the journal that the fixture clears
// before each test.
TEST_F(SceneLoads, RequestedLoadHappensAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine->LoadSceneNow("First"));
    struct Loader : Behaviour {
        bool sawOldSceneAfterRequest = false;
        void Update() override {
            // Acts in one frame only; without this guard the load would be requested again in
            // other updates.
            if (Time::FrameCount() != 2)
                return;
            SceneManager::LoadScene("Second");
            sawOldSceneAfterRequest = GameObject::Find("A") != nullptr;
        }
        void LateUpdate() override {
            // Combines with the result from Update, so the flag ends true only if "A" was found
            // both right after the request and later in the same frame.
            if (Time::FrameCount() == 2)
                sawOldSceneAfterRequest &= GameObject::Find("A") != nullptr;
        }
    };
    GameObject* keeper = engine->CreateObject("Keeper");
    auto* l = keeper->AddComponent<Loader>();
    DontDestroyOnLoad(keeper);
    Frames(2);
    EXPECT_TRUE(l->sawOldSceneAfterRequest);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_NE(GameObject::Find("S"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);  // kept across the load
    auto a = EntriesOf("a");
    EXPECT_EQ(a.back(), "destroy");
}

TEST_F(SceneLoads, LoadedNotificationComesAfterTheNewSceneIsCreated) {
    GameObject* keeper = engine->CreateObject("Keeper");
    DontDestroyOnLoad(keeper);
    std::vector<std::string> seen;
    // Each entry reads name, build index, and whether "s:awake" is in the journal yet.
    // "Second:1:1" therefore proves that the new scene's object woke before the listener ran,
    // while "First:0:0" shows that the mark was absent earlier.
    engine->AddSceneLoadedListener(keeper, [&](const SceneInfo& s) {
        seen.push_back(s.name + ":" + std::to_string(s.buildIndex) + ":" +
                       std::to_string(IndexOf("s:awake") >= 0));
    });
    ASSERT_TRUE(engine->LoadSceneNow("First"));
    SceneManager::LoadScene(1);
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"First:0:0", "Second:1:1"}));
    Destroy(keeper);
    Frames(1);
    SceneManager::LoadScene("First");
    Frames(1);
    EXPECT_EQ(seen.size(), 2u);  // the listener went with its owner
}

TEST_F(SceneLoads, TimeScaleCarriesOverAndBadRequestsChangeNothing) {
    ASSERT_TRUE(engine->LoadSceneNow("First"));
    Time::SetTimeScale(0);
    SceneManager::LoadScene("Second");
    Frames(1);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    LogCapture log;
    // The capture starts after the good load, so the two expected lines belong to the unknown name
    // and to index 99, which lies outside the three listed scenes.
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(99);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 3);
}

TEST_F(SceneLoads, BrokenSceneNeverHalfLoadsAndFailsTheRun) {
    ASSERT_TRUE(engine->LoadSceneNow("First"));
    Frames(1);
    // The baseline is compared again after the failed load, which exposes leftover objects that a
    // lookup by name would miss.
    size_t before = engine->LiveObjectCount();
    LogCapture log;
    SceneManager::LoadScene("Broken");
    Frames(1);
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_NE(
        engine->FatalError().find("Broken.json: object 'Bad': component 'Probe': field 'speed'"),
        std::string::npos)
        << engine->FatalError();
    EXPECT_EQ(IndexOf("good:awake"), -1);
    EXPECT_EQ(GameObject::Find("Good"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");  // the old scene stays
    EXPECT_EQ(engine->LiveObjectCount(), before);
}

TEST_F(SceneLoads, PersistentObjectChildrenStayAndSceneObjectsGo) {
    GameObject* music = engine->CreateObject("Music");
    GameObject* track = engine->CreateObject("Track");
    // Only the parent is marked as kept below, so Track can survive the two loads only through its
    // parent.
    track->GetTransform().SetParent(&music->GetTransform());
    DontDestroyOnLoad(music);
    ASSERT_TRUE(engine->LoadSceneNow("First"));
    ASSERT_TRUE(engine->LoadSceneNow("Second"));
    EXPECT_EQ(GameObject::Find("Track"), track);
    EXPECT_EQ(track->Set(), ObjectSet::Persistent);
}

}  // namespace bb::test

// Background music: one object kept across scene loads plays the track of the level's band of
// five, silent in the menu, never restarting a track that already plays.
#include "audio/MusicManager.h"

#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "flow/SceneVocabulary.h"
#include "platform/audio/AudioSource.h"

namespace bb {

BB_REFLECT(MusicManager) {
    r.Field("Asource", &MusicManager::Asource);
    r.Field("audioArray", &MusicManager::audioArray);
    r.Field("LevelIndex", &MusicManager::LevelIndex);
}

int MusicManager::TrackOf(int level) const {
    if (level < 1)
        return -1;
    const int track = (level - 1) / kLevelsPerBand;
    return track < static_cast<int>(audioArray.size()) ? track : -1;
}

void MusicManager::Start() {
    const std::vector<GameObject*> copies = GameObject::FindGameObjectsWithTag(Tags::MusicManager);
    bool survivor = copies.empty() || copies.front() == &GetGameObject();
    for (size_t i = 1; i < copies.size(); ++i)
        Destroy(copies[i]);
    // A copy that a later scene brought leaves at the end of this frame: it must not start its
    // own track over the one that plays.
    if (!survivor)
        return;
    DontDestroyOnLoad(&GetGameObject());
    SceneManager::AddSceneLoadedListener(this, [this](const SceneInfo&) { ChooseMusic(); });
    ChooseMusic();
}

void MusicManager::ChooseMusic() {
    AudioSource* source = Asource.Get();
    if (!source)
        return;
    const std::string& scene = SceneManager::GetActiveScene().name;
    source->SetEnabled(scene != Scenes::Menu);
    const int number = Scenes::LevelNumber(scene);
    if (number >= 0)
        LevelIndex = number;
    else if (LevelIndex == 0 && (scene == Scenes::DayEpisode1 || scene == Scenes::DayEpisode2)) {
        // An episode opened before any level of this run plays the band the player has reached.
        LevelIndex = 1;
        SavedState::ReadGuarded(Keys::LevelIndex, LevelIndex);
    }
    const int track = TrackOf(LevelIndex);
    if (track < 0)
        return;
    const ClipRef& wanted = audioArray[static_cast<size_t>(track)];
    if (source->clip == wanted && source->IsPlaying())
        return;
    source->SetClip(wanted);
    source->Play();
}

}  // namespace bb

// Click and equip sounds played by re-showing the objects that hold them.
#include "economy/SoundSwapper.h"

namespace bb {

// Plays shop sounds by switching the object that holds one off and on: SoundSwap takes the click
// object at a running index, Equip the single equip object.
BB_REFLECT(SoundSwapper) {
    r.Field("Sound", &SoundSwapper::Sound);
    r.Field("SoundIndex", &SoundSwapper::SoundIndex);
    r.Field("EquipSnd", &SoundSwapper::EquipSnd);
    r.Op("SoundSwap", &SoundSwapper::SoundSwap);
    r.Op("Equip", &SoundSwapper::Equip);
}

namespace {
void Replay(GameObject& sound) {
    sound.SetActive(false);
    sound.SetActive(true);
}
}  // namespace

void SoundSwapper::SoundSwap() {
    if (SoundIndex < 0 || size_t(SoundIndex) >= Sound.size() || !Sound[size_t(SoundIndex)])
        return;
    Replay(*Sound[size_t(SoundIndex)]);
    // With three sounds the index runs 0, 1, 2 and then returns to 0.
    if (++SoundIndex >= int(Sound.size()))
        SoundIndex = 0;
}

void SoundSwapper::Equip() {
    if (EquipSnd)
        Replay(*EquipSnd);
}

}  // namespace bb

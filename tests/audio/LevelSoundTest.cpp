// What a level sounds like through the mixer: its music is audible, and an effect adds to it.
#include <cmath>

#include "flow/FlowTestSupport.h"

namespace bb::test {

class LevelSound : public FlowTest {
  protected:
    /// Root mean square of the left channel over the captured frames from `from` on.
    static double Rms(const RecordingOutput& out, size_t from = 0) {
        double sum = 0;
        const size_t n = out.CapturedFrames();
        for (size_t i = from; i < n; ++i)
            sum += static_cast<double>(out.Left(i)) * out.Left(i);
        return n > from ? std::sqrt(sum / static_cast<double>(n - from)) : 0;
    }
};

TEST_F(LevelSound, TheFirstLevelPlaysAudibleMusicAndItsButtonsClick) {
    RecordingOutput& out = *AudioSystem::Of(*engine).Recorder();
    out.SetCapture(true);
    Open("GameScene 1");
    Seconds(2);
    const double music = Rms(out);
    EXPECT_GT(music, 0.02) << "about -34 dBFS or louder";
    EXPECT_FALSE(out.EventsOf(AudioEvent::Kind::Play, "music_band1").empty());

    // With the music turned down, a button's click still comes through.
    Audio::SetMusicVolume(0);
    Seconds(0.2);
    out.ClearCapture();
    Click("GameManager/UI/Hud/PauseButton");
    EXPECT_GT(Rms(out), 0.01) << "the click is heard";
    EXPECT_EQ(out.EventsOf(AudioEvent::Kind::Play, "ui_click").size(), 1u);
}

}  // namespace bb::test

// The windowed frame loop: device events reach the input registry, F3 shows the overlay, frames
// run with the real time that passed, and the loop ends when asked or when the window closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/RenderTestSupport.h"

namespace bb::test {
namespace {

class KeyWatcher : public Behaviour {
  public:
    int framesWithW = 0;
    float largestDt = 0;
    void Update() override {
        framesWithW += Input::GetKey(KeyCode::W) ? 1 : 0;
        largestDt = std::max(largestDt, Time::UnscaledDeltaTime());
    }
};

class FrameLoopTest : public RenderTest {
  protected:
    std::string error_;
};

TEST_F(FrameLoopTest, EventsReachInputAndTheLoopStopsWhenAsked) {
    auto* watcher = engine->CreateObject("Watcher")->AddComponent<KeyWatcher>();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&e);
    e.key.keysym.scancode = SDL_SCANCODE_F3;
    SDL_PushEvent(&e);
    int frames = 0;
    uint64_t before = engine->Time().frameCount;
    EXPECT_EQ(RunWindowed(*engine, *window, [&] { return frames++ < 5; }), 0);
    EXPECT_EQ(engine->Time().frameCount - before, 5u);
    EXPECT_EQ(watcher->framesWithW, 5) << "the held key reaches Input";
    EXPECT_TRUE(renderer->Overlay().visible) << "F3 shows the overlay";
    EXPECT_EQ(Screen::Width(), window->PixelSize().x);
    EXPECT_GT(watcher->largestDt, 0.0f) << "frames get the real time that passed";
    EXPECT_GT(renderer->Timings().engineFrameMs, 0.0);
}

TEST_F(FrameLoopTest, EndsWhenTheWindowClosesOrTheRunFails) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    uint64_t before = engine->Time().frameCount;
    EXPECT_EQ(RunWindowed(*engine, *window), 0);
    EXPECT_EQ(engine->Time().frameCount, before) << "no frame after the close request";

    auto fresh = Window::Create(WindowOptions{"again", 64, 64, false, false, true, true}, error_);
    ASSERT_NE(fresh, nullptr) << error_;
    engine->Fail("broken level");
    EXPECT_EQ(RunWindowed(*engine, *fresh), 1);
    fresh.reset();
    window->MakeCurrent();  // the renderer's GL objects live in the first window's context
}

}  // namespace
}  // namespace bb::test

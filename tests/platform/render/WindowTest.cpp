// The window: a clean failure without a display, and the events it hands on (Y up, no key
// repeats, no mouse events made up from touches, fullscreen keys kept to itself).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/app/Settings.h"
#include "platform/render/Window.h"

namespace bb::test {
namespace {

// Opens windows with no display, on a real one and offscreen, and checks what PumpEvents makes of
// SDL events pushed by hand. SavedEnv clears an environment variable for one scope and then
// restores its value or its absence, so the test without a display does not affect later ones. The
// offscreen tests push events first and pump afterwards, and expect the results in the order
// pushed. A null handler pumps without collecting anything.
class SavedEnv {
  public:
    explicit SavedEnv(const char* name) : name_(name) {
        // The value is copied before unsetenv, which may make the pointer from getenv invalid.
        if (const char* v = std::getenv(name))
            value_ = v;
        unsetenv(name);
    }
    ~SavedEnv() {
        if (value_)
            setenv(name_, value_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    // Empty optional means the variable was not set, which differs from being set to an empty
    // string.
    std::optional<std::string> value_;
};

TEST(WindowCreate, WithoutADisplayFailsWithOneClearMessage) {
    // All three are cleared because SDL could otherwise open a window through Wayland or a driver
    // named in the environment, and the failure would not happen.
    SavedEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    for (const char* value : {"", ":4242"}) {  // unset, and a display no server answers
        if (*value)
            setenv("DISPLAY", value, 1);
        std::string error;
        auto window = Window::Create(WindowOptions{}, error);
        EXPECT_EQ(window, nullptr) << "DISPLAY=" << value;
        EXPECT_EQ(error, "no display found (is DISPLAY set?)") << "DISPLAY=" << value;
    }
}

TEST(WindowCreate, OpensAVisibleWindowOnADisplay) {
    const char* display = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as none.
    if (!display || !*display)
        GTEST_SKIP() << "no DISPLAY (run under xvfb-run -a to cover this)";
    WindowOptions o;
    o.width = 320;
    o.height = 200;
    std::string error;
    auto window = Window::Create(o, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(window->Offscreen());
    EXPECT_EQ(window->PixelSize(), glm::ivec2(320, 200));
    EXPECT_TRUE(window->PumpEvents(nullptr));
}

class OffscreenWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        WindowOptions o;
        o.offscreen = true;
        o.width = 200;
        o.height = 100;
        std::string error;
        window = Window::Create(o, error);
        // A skip in SetUp also keeps the test body from running, so the tests can use window
        // without a null check.
        if (!window)
            GTEST_SKIP() << "no offscreen GL context here: " << error;
    }
    std::vector<WindowEvent> Pump() {
        std::vector<WindowEvent> got;
        window->PumpEvents([&](const WindowEvent& e) { got.push_back(e); });
        return got;
    }
    // Puts a key event in SDL's queue, which copies it, so the local may go. Only the scancode is
    // filled in and keysym.sym stays zero, so the key checks pass only if the window goes by
    // scancode.
    static void Key(Uint32 type, SDL_Scancode code, Uint16 mod = 0, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<Window> window;
};

TEST(WindowOptionsTest, ComeFromTheSettingsFile) {
    Settings s;
    // Asserted, because a refused key would leave the default in place and the checks below would
    // then point at FromSettings.
    ASSERT_TRUE(s.Set("window.width", int32_t(1600)));
    ASSERT_TRUE(s.Set("window.height", int32_t(900)));
    ASSERT_TRUE(s.Set("window.fullscreen", true));
    ASSERT_TRUE(s.Set("window.vsync", false));
    WindowOptions o = WindowOptions::FromSettings(s);
    EXPECT_EQ(o.width, 1600);
    EXPECT_EQ(o.height, 900);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_FALSE(o.vsync);
}

TEST_F(OffscreenWindow, HasThePixelSizeAskedFor) {
    EXPECT_EQ(window->PixelSize(), glm::ivec2(200, 100));
    EXPECT_TRUE(window->Offscreen());
}

// F11 is handed on: the fullscreen key is a binding the frame loop reads. Alt+Enter is kept.
TEST_F(OffscreenWindow, HandsOnKeysOnceAndKeepsAltEnter) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_W);
    Key(SDL_KEYDOWN, SDL_SCANCODE_W, 0, 1);  // the keyboard's auto-repeat
    Key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    auto got = Pump();
    // Six events go in and four come out: the repeated W and Alt+Enter are dropped. The plain
    // Return at the end passes, which shows that Alt makes the difference. The size is asserted
    // because the lines below index into the list.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].kind, WindowEventKind::KeyDown);
    EXPECT_EQ(got[0].key, KeyCode::W);
    EXPECT_EQ(got[1].key, KeyCode::F11);
    EXPECT_EQ(got[2].kind, WindowEventKind::KeyUp);
    EXPECT_EQ(got[3].key, KeyCode::Return);
}

TEST_F(OffscreenWindow, PointerPositionsAreBottomUpAndTouchMiceAreDropped) {
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 30;
    m.motion.y = 10;
    m.motion.xrel = 4;
    m.motion.yrel = 2;
    SDL_PushEvent(&m);
    SDL_Event fake = m;
    // SDL gives this id to mouse events it makes up from touches. The rest of the event is a copy
    // of the real one, so the id alone must get it dropped.
    fake.motion.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&fake);
    SDL_Event t{};
    t.type = SDL_FINGERDOWN;
    t.tfinger.fingerId = 77;
    // SDL gives finger positions as shares of the window, from the top: 0.25 * 200 = 50 across,
    // and 100 - 0.25 * 100 = 75 from the bottom.
    t.tfinger.x = 0.25f;
    t.tfinger.y = 0.25f;
    SDL_PushEvent(&t);
    // The same event is reused, so the finger id still matches the touch that went down.
    t.type = SDL_FINGERUP;
    SDL_PushEvent(&t);
    auto got = Pump();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, WindowEventKind::MouseMotion);
    // The window is 100 high, so y = 10 from the top becomes 90 from the bottom, and a downward
    // move of 2 becomes -2.
    EXPECT_EQ(got[0].position, Vec2(30, 90));
    EXPECT_EQ(got[0].delta, Vec2(4, -2));
    EXPECT_EQ(got[1].kind, WindowEventKind::TouchDown);
    EXPECT_EQ(got[1].button, 0) << "the first finger down is touch 0";
    EXPECT_EQ(got[1].position, Vec2(50, 75));
    EXPECT_EQ(got[2].kind, WindowEventKind::TouchUp);
}

TEST_F(OffscreenWindow, FocusCallbacksAndCloseRequests) {
    int lost = 0, gained = 0;
    window->SetFocusCallbacks([&] { ++lost; }, [&] { ++gained; });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    // Focus changes reach their callbacks even with no event handler, and do not count as a
    // request to close.
    EXPECT_TRUE(window->PumpEvents(nullptr));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(gained, 1);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    // The return value turns false on a quit event, and CloseRequested still reports it after the
    // pump.
    EXPECT_FALSE(window->PumpEvents(nullptr));
    EXPECT_TRUE(window->CloseRequested());
}

}  // namespace
}  // namespace bb::test

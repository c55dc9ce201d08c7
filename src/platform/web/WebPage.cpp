// What the page and the game tell each other: touch screen, hidden tab, web addresses, and the
// saved entries and scene that the page's tests read.
#include <emscripten.h>

#include <string>

#include <cstdio>

#include "platform/app/Application.h"
#include "platform/app/Host.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace bb {

Application::UrlOpener Application::SystemUrlOpener() {
    return [](const std::string& url) {
        // The address has passed IsOpenableUrl; it reaches the page as data, never as code.
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    };
}

namespace {
// Before main, so the first scene's components already see the control kind.
const bool kTouchKnown = [] {
    Application::SetTouchControls(EM_ASM_INT({ return Module.blockbowTouch ? 1 : 0; }) != 0);
    return true;
}();

/// The shown object at "Root/Child/...": the root found by name, the rest as a child path.
GameObject* FindShown(const char* path) {
    if (!Engine::HasCurrent() || !path)
        return nullptr;
    std::string rest = path;
    size_t slash = rest.find('/');
    GameObject* root = GameObject::Find(rest.substr(0, slash));
    Transform* at = root ? &root->GetTransform() : nullptr;
    if (at && slash != std::string::npos)
        at = at->Find(rest.substr(slash + 1));
    return at && at->GetGameObject().ActiveInHierarchy() ? &at->GetGameObject() : nullptr;
}
}  // namespace

}  // namespace bb

extern "C" {

/// The tab was hidden or shown (or the phone turned to portrait and back): the desktop window's
/// focus rule, so sound stops at once unless audio.mute_unfocused is off, and the game hears of
/// it between frames.
EMSCRIPTEN_KEEPALIVE void blockbow_web_pause(int paused) {
    if (!bb::Engine::HasCurrent())
        return;
    bb::WindowFocusChanged(bb::Engine::Current(), paused == 0);
}

/// A saved whole-number entry, or `fallback` when it is absent or no store is open.
EMSCRIPTEN_KEEPALIVE int blockbow_saved_int(const char* key, int fallback) {
    if (!bb::Engine::HasCurrent() || !key || !bb::Prefs::HasKey(key))
        return fallback;
    return bb::Prefs::GetInt(key, fallback);
}

/// The name of the scene being played ("" before the first one).
EMSCRIPTEN_KEEPALIVE const char* blockbow_scene() {
    static std::string name;
    name = bb::Engine::HasCurrent() ? bb::SceneManager::GetActiveScene().name : std::string();
    return name.c_str();
}

/// Where a shown UI object is, for taps from outside: "x y" of its centre in canvas pixels from
/// the top-left corner, or "" when "Root/Child/..." names no shown object with a rectangle.
EMSCRIPTEN_KEEPALIVE const char* blockbow_ui_point(const char* path) {
    static std::string answer;
    answer.clear();
    bb::GameObject* object = bb::FindShown(path);
    bb::UIRect* rect = object ? object->GetComponent<bb::UIRect>() : nullptr;
    if (!rect)
        return answer.c_str();
    bb::Vec2 centre = rect->ScreenRect().Center();
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", centre.x, float(bb::Screen::Height()) - centre.y);
    answer = text;
    return answer.c_str();
}

/// The text of a shown label at "Root/Child/...", or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* blockbow_ui_text(const char* path) {
    static std::string answer;
    bb::GameObject* object = bb::FindShown(path);
    bb::Text* label = object ? object->GetComponent<bb::Text>() : nullptr;
    answer = label ? label->GetText() : std::string();
    return answer.c_str();
}

/// The share of the canvas the 3D scene is drawn at now (the automatic scale's choice), or 0
/// before there is a renderer.
EMSCRIPTEN_KEEPALIVE float blockbow_render_scale() {
    if (!bb::Engine::HasCurrent())
        return 0;
    bb::Renderer* renderer = bb::Engine::Current().GetSystem<bb::Renderer>();
    return renderer ? renderer->RenderScaleNow() : 0;
}
}

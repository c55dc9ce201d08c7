// Key hints that follow the player's key bindings.
#include "flow/KeyHintText.h"

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"

namespace bb {

BB_REFLECT(KeyHintText) {
    r.Field("Format", &KeyHintText::Format);
    r.Field("PadFormat", &KeyHintText::PadFormat);
    r.Field("DesktopOnly", &KeyHintText::DesktopOnly);
}

// Replaces each {name} with the label of the action so named. In "Press {Foo} now" open is 6 and
// close is 10, so name is the 3 characters between and the scan goes on at 11; an unknown name is
// copied with its braces.
std::string KeyHintText::Expand(const std::string& format) {
    std::string out;
    std::size_t at = 0;
    while (at < format.size()) {
        const std::size_t open = format.find('{', at);
        // Without an opening brace close is npos as well, so one test covers both and the rest is
        // copied as it stands.
        const std::size_t close = open == std::string::npos ? open : format.find('}', open);
        if (close == std::string::npos) {
            out.append(format, at, std::string::npos);
            break;
        }
        out.append(format, at, open - at);
        const std::string name = format.substr(open + 1, close - open - 1);
        const ActionInfo* found = nullptr;
        for (const ActionInfo& info : Actions()) {
            if (name == info.name)
                found = &info;
        }
        out += found ? Input::ActionLabel(found->action) : format.substr(open, close - open + 1);
        at = close + 1;
    }
    return out;
}

void KeyHintText::Start() {
    if (DesktopOnly && Application::TouchControls()) {
        if (Text* label = GetComponent<Text>())
            label->SetText("");
        // Disabling keeps Update from writing the hint back over the emptied label.
        SetEnabled(false);
        return;
    }
    Refresh();
}

// Bindings change from the settings screen, which can be open over this very label.
void KeyHintText::Update() {
    Refresh();
}

void KeyHintText::Refresh() {
    std::string text = Expand(Input::PadInUse() && !PadFormat.empty() ? PadFormat : Format);
    // Refresh runs every frame, so the label is touched only when the text has changed.
    if (text == shown_)
        return;
    shown_ = text;
    if (Text* label = GetComponent<Text>())
        label->SetText(std::move(text));
}

}  // namespace bb

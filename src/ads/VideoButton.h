// A button that needs a rewarded video: greyed, labelled "NO VIDEO AVAILABLE" and inactive
// while no network has one, and a press then explains why instead of doing nothing.
#pragma once

#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace bb {

class VideoButton : public Behaviour, public PointerClickHandler {
    BB_COMPONENT(VideoButton, Behaviour)
  public:
    /// The button's label; its first Text below when not set.
    Ref<Text> Label;
    std::string NoVideoText = "NO VIDEO AVAILABLE";
    Color NoVideoColor{0.42f, 0.44f, 0.47f, 1};
    /// The label's size while it says there is no video; 0 keeps the button's own.
    int NoVideoFontSize = 0;

    void Start() override;
    void Update() override;
    void OnPointerClick(const PointerEventData& data) override;

    /// True while a rewarded video can be shown.
    static bool VideoReady();

  private:
    void Apply(bool ready);

    bool shown_ = false;
    bool ready_ = false;
    std::string text_;
    Color imageColor_;
    Color labelColor_;
    int fontSize_ = 0;
};

}  // namespace bb

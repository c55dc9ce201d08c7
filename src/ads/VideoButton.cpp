// Greys a rewarded-video button while no video can be had, and explains a press then.
#include "ads/VideoButton.h"

#include "ads/AdsController.h"
#include "platform/ui/Button.h"

namespace bb {

BB_REFLECT(VideoButton) {
    r.Field("Label", &VideoButton::Label);
    r.Field("NoVideoText", &VideoButton::NoVideoText);
    r.Field("NoVideoColor", &VideoButton::NoVideoColor);
    r.Field("NoVideoFontSize", &VideoButton::NoVideoFontSize);
}

namespace {
constexpr float kDimmedLabel = 0.6f;
}

bool VideoButton::VideoReady() {
    AdsController* ads = AdsController::This();
    return ads && ads->MY_IsRewardedReady();
}

void VideoButton::Start() {
    if (!Label)
        Label = GetComponentInChildren<Text>(true);
    if (Label) {
        text_ = Label->GetText();
        labelColor_ = Label->color;
        fontSize_ = Label->fontSize;
    }
    if (auto* image = GetComponent<Image>())
        imageColor_ = image->color;
    Apply(VideoReady());
}

void VideoButton::Update() {
    const bool ready = VideoReady();
    if (ready != ready_ || !shown_)
        Apply(ready);
}

void VideoButton::Apply(bool ready) {
    shown_ = true;
    ready_ = ready;
    if (Label) {
        Label->SetText(ready ? text_ : NoVideoText);
        Color dim = labelColor_;
        dim.a *= kDimmedLabel;
        Label->color = ready ? labelColor_ : dim;
        Label->fontSize = ready || NoVideoFontSize <= 0 ? fontSize_ : NoVideoFontSize;
    }
    if (auto* image = GetComponent<Image>())
        image->color = ready ? imageColor_ : NoVideoColor;
    // The button's own action only runs with a video to show; the press then lands here.
    if (auto* button = GetComponent<Button>())
        button->interactable = ready;
}

void VideoButton::OnPointerClick(const PointerEventData&) {
    // What the player saw at the press decides, so a press is never both shown and refused.
    if (ready_)
        return;
    if (AdsController* ads = AdsController::This())
        ads->MY_VideoIsNotLoaded();
}

}  // namespace bb

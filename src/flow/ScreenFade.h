// A full-screen image that fades to black and back, driven by its animation's events.
#pragma once

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace bb {

class ScreenFade : public Behaviour {
    BB_COMPONENT(ScreenFade, Behaviour)
  public:
    Ref<Image> Fade;
    float FadeSeconds = 0.8f;
    /// The scene opens black and fades in, so a reload does not cut from black to a full frame.
    bool StartBlack = true;

    void Start() override;
    void Update() override;
    void FadeIn();
    void FadeOut();
    float Alpha() const;

  private:
    void SetAlpha(float alpha);
    float target_ = 0;
};

}  // namespace bb

// A creature's flashing: a pulse of emissive glow on its model every few seconds.
#pragma once

#include <vector>

#include "platform/render/BoxModel.h"
#include "platform/scene/Engine.h"

namespace bb {

class GlowBlinkMaterial : public Behaviour {
    BB_COMPONENT(GlowBlinkMaterial, Behaviour)
  public:
    float speed = 4;
    float timeEmission = 0.25f;
    float TimeDelay = 2;
    float currentTime = 0;
    /// The model whose boxes glow; none = this object with its children.
    Ref<GameObject> Model;
    std::vector<Ref<BoxModel>> objectRenderer;  // found at start
    Color startEmissionColor{0, 0, 0, 1};
    Color endEmissionColor{0.5f, 0.5f, 0.5f, 1};
    bool isFlashing = false;

    void Start() override;
    void Update() override;

  private:
    Routine FlashOnceCoroutine();
    void SetEmission(const Color& color);
};

}  // namespace bb

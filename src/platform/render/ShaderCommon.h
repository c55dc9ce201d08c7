// GLSL shared by the world shaders: light from sun and sky, and distance fog.
#pragma once

namespace bb::shader {

inline constexpr const char* kLighting = R"(
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, on (0 or 1)

// Sky light from above, a little less on faces that look along X (the blocky read of a shape),
// plus the sun where it reaches (sunlit 0..1). ao: 0.5 tucked in a corner .. 1.0 open.
vec3 Lighting(vec3 n, float sunlit, float ao) {
    // Shade keeps a little of the sun, as light bounced off the ground would give it.
    float ndl = max(dot(n, uToSun), 0.0) * mix(0.2, 1.0, sunlit);
    float sideShade = 1.0 - 0.1 * abs(n.x) - 0.03 * abs(n.z);
    vec3 sky = uAmbient * (0.74 + 0.26 * n.y) * sideShade;
    return sky * ao + uSunColor * ndl * mix(0.6, 1.0, ao);
}

// Share of fog colour at a distance from the eye.
float FogAmount(float distance) {
    float span = max(uFogParams.y - uFogParams.x, 0.001);
    float f = clamp((distance - uFogParams.x) / span, 0.0, 1.0) * uFogParams.z;
    return f * (2.0 - f);
}

vec3 ApplyFog(vec3 color, float distance) {
    return mix(color, uFogColor, FogAmount(distance));
}
)";

// The start of a fragment shader whose light and fog came from its corners (chunks and boxes).
inline constexpr const char* kLitAtlasInputs = R"(
precision highp float;
precision highp sampler2DArray;
uniform sampler2DArray uAtlas;
in vec2 vUv;
in vec3 vLight;
in float vFog;
flat in float vLayer;
)";

}  // namespace bb::shader

// The OpenGL API the renderer is written against: desktop GL through epoxy, or the GL ES 3.0
// headers where the target has only that (WebGL 2 in a browser).
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

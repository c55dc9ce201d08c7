// OpenGL helpers for the renderer's own files: shader programs with the #version line chosen at
// run time (desktop GL 3.3 core or GL ES 3.0), and small checks. Included by .cpp files only.
#pragma once

#include "platform/render/Gl.h"

#include <string>

#include "platform/core/Math.h"
#include "platform/render/RenderView.h"

namespace bb::gl {

/// "#version 330 core" on desktop GL; "#version 300 es" with default precisions on GL ES and
/// WebGL 2, where shared snippets come before a shader's own precision lines.
const char* VersionLine();
/// Compiles and links; 0 and `error` (naming the program) on failure. The bodies are GLSL ES
/// 3.00 without the #version line; attribute locations come from layout qualifiers.
GLuint Program(const char* name, const char* vertexBody, const char* fragmentBody,
               std::string& error);
/// Logs and clears pending GL errors; true when there were none.
bool CheckErrors(const char* where);

/// Sets the uniforms of shader::kLighting from the view.
void SetLighting(GLuint program, const RenderView& view);

/// glDepthRange where the float form may be missing (desktop GL before 4.1).
inline void DepthRange(float nearValue, float farValue) {
#ifdef __EMSCRIPTEN__
    glDepthRangef(nearValue, farValue);
#else
    if (epoxy_is_desktop_gl())
        glDepthRange(nearValue, farValue);
    else
        glDepthRangef(nearValue, farValue);
#endif
}

inline void SetMat4(GLuint program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, &m[0][0]);
}
inline void SetVec3(GLuint program, const char* name, const Vec3& v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
inline void SetVec2(GLuint program, const char* name, const Vec2& v) {
    glUniform2f(glGetUniformLocation(program, name), v.x, v.y);
}
inline void SetFloat(GLuint program, const char* name, float v) {
    glUniform1f(glGetUniformLocation(program, name), v);
}
inline void SetInt(GLuint program, const char* name, int v) {
    glUniform1i(glGetUniformLocation(program, name), v);
}

}  // namespace bb::gl

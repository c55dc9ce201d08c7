// Shader compilation with the version line prepended, and GL error reporting.
#include "platform/render/GlUtil.h"

#include <vector>

#include "platform/core/Log.h"

namespace bb::gl {

namespace {
// Turns shader bodies into linked GL programs, uploads a view's sun, ambient and fog values, and
// drains the GL error queue into the log. Program compiles the vertex body, then the fragment
// body, and links them; the first step to fail puts the driver's log in the error string and
// yields 0, with the GL objects made so far deleted. A GL context must be current for these calls.
constexpr const char* kEsVersion =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2DArray;\n";
}  // namespace

const char* VersionLine() {
#ifdef __EMSCRIPTEN__
    return kEsVersion;
#else
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : kEsVersion;
#endif
}

namespace {
GLuint Compile(GLenum type, const char* body, const std::string& label, std::string& error) {
    GLuint s = glCreateShader(type);
    // GLSL wants #version ahead of all other code, so it goes in as a separate first string and
    // bodies must not carry their own.
    const char* parts[2] = {VersionLine(), body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so a reported length of 0 still leaves a terminated, empty
        // string to append.
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = label + ": " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint Program(const char* name, const char* vertexBody, const char* fragmentBody,
               std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, std::string(name) + " vertex shader", error);
    if (!vs)
        return 0;
    GLuint fs =
        Compile(GL_FRAGMENT_SHADER, fragmentBody, std::string(name) + " fragment shader", error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go away with the program, so neither
    // path below has to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string(name) + " program: " + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// glUniform calls write to the program in use, so `program` must already be bound; a uniform it
// lacks has location -1, which GL ignores.
void SetLighting(GLuint program, const RenderView& view) {
    glUniform3fv(glGetUniformLocation(program, "uToSun"), 1, &view.toSun.x);
    glUniform3fv(glGetUniformLocation(program, "uSunColor"), 1, &view.sunColor.x);
    glUniform3fv(glGetUniformLocation(program, "uAmbient"), 1, &view.ambient.x);
    glUniform3fv(glGetUniformLocation(program, "uFogColor"), 1, &view.fogColor.x);
    glUniform3f(glGetUniformLocation(program, "uFogParams"), view.fogStart, view.fogEnd,
                view.fog ? 1.0f : 0.0f);
}

bool CheckErrors(const char* where) {
    bool clean = true;
    // Each glGetError call clears what it returns, and an error may stem from any GL call since
    // the last check, not just from `where`.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        Log::Error(std::string("GL error ") + std::to_string(e) + " in " + where);
        clean = false;
    }
    return clean;
}

}  // namespace bb::gl

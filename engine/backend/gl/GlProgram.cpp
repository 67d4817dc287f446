/*
 * Compiles a vertex and a fragment shader, links them into one program and remembers uniform
 * locations by name. Build must succeed before Uniform is asked, since a location belongs to the
 * linked program and is kept from then on.
 */
#include "engine/backend/gl/GlProgram.h"

#include <vector>

namespace {
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(length) + 1, '\0');
        glGetShaderInfoLog(s, length, nullptr, log.data());
        error += (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}   // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, _error);
    // Both are compiled before either result is checked, so the error text can carry the messages
    // of both.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, _error);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // An attached shader is only marked for deletion here; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(length) + 1, '\0');
        glGetProgramInfoLog(_id, length, nullptr, log.data());
        _error += "link: " + std::string(log.data());
        return false;
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    GLint location = glGetUniformLocation(_id, name);
    // A name the program lacks is stored as -1, which GL's uniform calls ignore.
    _uniforms.emplace(name, location);
    return location;
}

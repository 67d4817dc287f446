#pragma once
// A linked shader program with its uniform locations looked up once.
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (with the compiler's message in Error()) when it does not build.
    bool Build(const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(_id); }
    GLint Uniform(const char* name);
    GLuint Id() const { return _id; }
    const std::string& Error() const { return _error; }

private:
    GLuint _id = 0;
    std::string _error;
    std::unordered_map<std::string, GLint> _uniforms;
};

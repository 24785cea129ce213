/*
 * Builds a GL program from two shader sources and ties it to the context generation it was linked
 * in. Creation runs through initWithByteArrays, which compiles each stage, links them and then
 * records the active uniforms in a table. Uniform lookups read that table, while attribute lookups
 * and use go to GL and so check isValid first. destroy undoes the build, both before a new one and
 * at the end of the object's life.
 */
#include "lace/renderer/GLProgram.h"

#include <GLES2/gl2.h>

#include <vector>

#include "lace/base/Log.h"
#include "lace/renderer/GLUtils.h"

namespace lace {

const char* const GLProgram::POSITION_TEXTURE_COLOR_VERT = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Differs from the program above just in its matrix, so vertices must arrive already transformed
// to world coordinates.
const char* const GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_PMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Multiplies all four channels, alpha included, so a vertex colour of all ones leaves the texture
// unchanged.
const char* const GLProgram::POSITION_TEXTURE_COLOR_FRAG = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

const char* const GLProgram::POSITION_COLOR_NO_MVP_VERT = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_PMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const GLProgram::POSITION_COLOR_FRAG = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

namespace {

// GL has separate queries for shaders and programs, hence the flag; passing the wrong kind of
// object is a GL error.
std::string infoLog(GLuint object, bool isShader) {
    GLint length = 0;
    if (isShader) {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the terminating null in the length, so 1 also means an empty log.
    if (length <= 1) return "";
    std::vector<char> text(static_cast<size_t>(length));
    if (isShader) {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    } else {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    }
    std::string s(text.data());
    // Drivers may end the log with line breaks, which would split the warning it is put into.
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

// Returns 0 on failure, with nothing left to free. On success the caller owns the shader and must
// delete it.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log belongs to the shader object, so it has to be read before the delete.
        logWarning("GLProgram: cannot compile the %s shader: %s",
                   type == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, true).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    auto* p = new GLProgram();
    if (!p->initWithByteArrays(vertexSource, fragmentSource)) {
        // Gives up the reference that came with new; the destructor then finds _program at 0 and
        // makes no GL call.
        p->release();
        return nullptr;
    }
    // The caller must retain the program to keep it beyond the current autorelease pool.
    p->autorelease();
    return p;
}

GLProgram::GLProgram() = default;

GLProgram::~GLProgram() {
    destroy();
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    // An object may be initialised again. The old program goes first, so a failed attempt leaves
    // the object empty rather than with its former program.
    destroy();
    if (!vertexSource || !fragmentSource) {
        logWarning("GLProgram: missing shader source");
        return false;
    }
    if (!gl::hasContext()) {
        logWarning("GLProgram: no GL context");
        return false;
    }
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bindings take effect at the next link, so they must come before glLinkProgram. The fixed
    // locations 0, 1 and 2 let one vertex layout serve every program built here.
    glBindAttribLocation(program, VERTEX_ATTRIB_POSITION, ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(program, VERTEX_ATTRIB_COLOR, ATTRIBUTE_NAME_COLOR);
    glBindAttribLocation(program, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_NAME_TEX_COORD);
    glLinkProgram(program);
    // The linked program keeps its own executable, so the shader objects can go whether or not the
    // link succeeded.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        logWarning("GLProgram: cannot link the program: %s", infoLog(program, false).c_str());
        glDeleteProgram(program);
        return false;
    }
    // Set only after a good link, so each countPrograms(1) is matched by one countPrograms(-1) in
    // destroy.
    _program = program;
    _generation = gl::contextGeneration();
    gl::countPrograms(1);

    GLint count = 0, maxName = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxName);
    // The extra byte keeps the buffer non-empty even when there are no active uniforms and maxName
    // is 0.
    std::vector<char> name(static_cast<size_t>(maxName) + 1);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        GLsizei length = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), maxName, &length, &size, &type,
                           name.data());
        std::string n(name.data(), static_cast<size_t>(length));
        // Arrays report "name[0]"; they are set by their bare name.
        if (auto bracket = n.find('['); bracket != std::string::npos) n.resize(bracket);
        // GL takes the bare name of an array as its first element, so "name" and "name[0]" have
        // the same location.
        _uniforms[n] = UniformInfo{glGetUniformLocation(program, n.c_str()), type, size};
    }
    return true;
}

void GLProgram::destroy() {
    if (!_program) return;
    // After a context change the number is stale and could name another program in the new
    // context, so the GL delete is skipped; the count still goes down.
    if (isValid()) glDeleteProgram(_program);
    gl::countPrograms(-1);
    _program = 0;
    _uniforms.clear();
}

bool GLProgram::isValid() const {
    return _program && _generation == gl::contextGeneration();
}

// Needs no current context, since it reads what was recorded at link time.
int GLProgram::getUniformLocation(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? -1 : it->second.location;
}

// 0 is free to mean "none" because no GL uniform type has that value.
uint32_t GLProgram::getUniformType(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? 0 : it->second.type;
}

int GLProgram::getAttribLocation(const std::string& name) const {
    if (!isValid()) return -1;
    return glGetAttribLocation(_program, name.c_str());
}

// For a stale or empty program this does nothing, so whichever program was in use stays in use.
void GLProgram::use() const {
    if (isValid()) glUseProgram(_program);
}

}  // namespace lace

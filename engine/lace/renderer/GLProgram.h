// A linked GL ES 2 program (GLSL ES 1.00).
//
// Names every program shares, so that a game's fragment program fits the
// standard vertex programs:
//   attributes  a_position (vec4), a_color (vec4, premultiplied as the texture needs),
//               a_texCoord (vec2, y downwards across the picture)
//   uniforms    u_MVPMatrix (mat4), u_PMatrix (mat4; vertices arrive in world
//               coordinates, so both are the projection for queued quads), u_texture
//               (sampler2D on unit 0, the node's own texture)
//   varyings    v_fragmentColor (vec4), v_texCoord (vec2)
// Further samplers a game program declares get units of their own through
// GLProgramState::setUniformTexture.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "lace/base/Ref.h"

namespace lace {

class GLProgram : public Ref {
public:
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_P_MATRIX = "u_PMatrix";
    static constexpr const char* UNIFORM_NAME_TEXTURE = "u_texture";
    enum Attribute : uint32_t {
        VERTEX_ATTRIB_POSITION = 0,
        VERTEX_ATTRIB_COLOR,
        VERTEX_ATTRIB_TEX_COORD
    };

    // Standard programs in GLProgramCache.
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP =
        "ShaderPositionTextureColor_noMVP";
    static constexpr const char* SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";

    // Sources of the standard programs, for game programs that pair their own fragment stage
    // with a standard vertex stage.
    static const char* const POSITION_TEXTURE_COLOR_VERT;
    static const char* const POSITION_TEXTURE_COLOR_NO_MVP_VERT;
    static const char* const POSITION_TEXTURE_COLOR_FRAG;
    static const char* const POSITION_COLOR_NO_MVP_VERT;
    static const char* const POSITION_COLOR_FRAG;

    // Compiles and links; autoreleased, or null with a log line naming the failing stage and
    // the compiler's log.
    [[nodiscard]] static GLProgram* createWithByteArrays(const char* vertexSource,
                                                         const char* fragmentSource);

    GLProgram();
    ~GLProgram() override;
    [[nodiscard]] bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);

    uint32_t getProgram() const { return _program; }
    // -1 when the program has no such active uniform / attribute.
    int getUniformLocation(const std::string& name) const;
    int getAttribLocation(const std::string& name) const;
    // GL type (GL_FLOAT_VEC2, GL_SAMPLER_2D, ...) of an active uniform, 0 when none.
    uint32_t getUniformType(const std::string& name) const;

    void use() const;
    bool isValid() const;

private:
    struct UniformInfo {
        int location;
        uint32_t type;
        int size;
    };
    void destroy();

    uint32_t _program = 0;
    uint64_t _generation = 0;
    std::unordered_map<std::string, UniformInfo> _uniforms;
};

}  // namespace lace

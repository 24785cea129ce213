// A program with uniform values: what a node draws with.
//
// Values are set by uniform name and kept in a shared snapshot; a queued draw
// command takes the snapshot as it stands (copy on write), so setting a value
// later never changes a command already queued. Textures set by sampler name
// get texture units of their own, from 1 upwards in the order first set (unit
// 0 is the node's own texture, u_texture).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lace/base/Color.h"
#include "lace/base/Geometry.h"
#include "lace/base/Ref.h"

namespace lace {

class GLProgram;
class Texture2D;

struct UniformValue {
    enum class Kind : uint8_t { INT, FLOAT, VEC2, VEC3, VEC4, MAT4, TEXTURE };
    std::string name;
    int location = -1;
    Kind kind = Kind::FLOAT;
    float data[16] = {};
    int intValue = 0;  // INT value, or the texture unit
    RefPtr<Texture2D> texture;
    bool operator==(const UniformValue& o) const;
};

struct UniformValues {
    std::vector<UniformValue> values;
    bool operator==(const UniformValues& o) const { return values == o.values; }
};

class GLProgramState : public Ref {
public:
    // A state of its own for program, autoreleased.
    [[nodiscard]] static GLProgramState* create(GLProgram* program);
    // One state shared by everyone who draws with program unchanged (standard sprites).
    [[nodiscard]] static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    [[nodiscard]] static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    // Forgets the shared states (with the programs they hold), for a new context or tests.
    static void removeSharedStates();

    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return _program.get(); }

    // A name the program lacks is kept anyway (harmless), so that values set before a
    // program change are not silently dropped; it logs once.
    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, const Color4F& value);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformMat4(const std::string& name, const Mat4& value);
    void setUniformTexture(const std::string& name, Texture2D* texture);

    // The values as they stand now; never changes afterwards.
    std::shared_ptr<const UniformValues> snapshot() const { return _values; }
    const UniformValue* getUniform(const std::string& name) const;

private:
    explicit GLProgramState(GLProgram* program);
    UniformValue& slot(const std::string& name, UniformValue::Kind kind);

    RefPtr<GLProgram> _program;
    std::shared_ptr<UniformValues> _values;
    int _nextUnit = 1;
};

}  // namespace lace

/*
 * Keeps a program's uniform values by name in a block that snapshots share. The setters go through
 * slot, which first copies the block if someone else still holds it and then finds or adds the
 * entry. States shared between users sit in one static map keyed by program, which owns them until
 * removeSharedStates.
 */
#include "lace/renderer/GLProgramState.h"

#include <cstring>
#include <unordered_map>

#include "lace/base/Log.h"
#include "lace/renderer/GLProgram.h"
#include "lace/renderer/GLProgramCache.h"
#include "lace/renderer/Texture2D.h"

namespace lace {

namespace {
std::unordered_map<GLProgram*, GLProgramState*>& sharedStates() {
    static std::unordered_map<GLProgram*, GLProgramState*> states;
    return states;
}

// INT and TEXTURE keep their value in intValue, so they count no floats and operator== skips data
// for them.
size_t floatCount(UniformValue::Kind kind) {
    switch (kind) {
        case UniformValue::Kind::FLOAT:
            return 1;
        case UniformValue::Kind::VEC2:
            return 2;
        case UniformValue::Kind::VEC3:
            return 3;
        case UniformValue::Kind::VEC4:
            return 4;
        case UniformValue::Kind::MAT4:
            return 16;
        default:
            return 0;
    }
}
}  // namespace

// Floats beyond the kind's count are ignored, as they may be left from an earlier kind. The rest
// compare by bytes, so 0.0 and -0.0 differ.
bool UniformValue::operator==(const UniformValue& o) const {
    return location == o.location && kind == o.kind && intValue == o.intValue &&
           texture.get() == o.texture.get() &&
           std::memcmp(data, o.data, floatCount(kind) * sizeof(float)) == 0 && name == o.name;
}

// program must not be null, because slot uses it unchecked; both factories reject null beforehand.
GLProgramState::GLProgramState(GLProgram* program)
    : _program(program), _values(std::make_shared<UniformValues>()) {}

GLProgramState::~GLProgramState() = default;

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    auto* s = new GLProgramState(program);
    s->autorelease();
    return s;
}

// The map keeps the reference from new, so callers get a borrowed pointer. Each state holds its
// program, so a key's address cannot be reused while its entry exists. A value set on this state
// affects everyone who draws with it.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) return nullptr;
    auto& states = sharedStates();
    auto it = states.find(program);
    if (it != states.end()) return it->second;
    auto* s = new GLProgramState(program);
    states[program] = s;
    return s;
}

// An unknown name gives a null program and therefore a null state.
GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(name));
}

void GLProgramState::removeSharedStates() {
    auto states = std::move(sharedStates());
    sharedStates().clear();
    for (auto& [program, state] : states)
        state->release();
}

// The reference returned holds only until the next call, which may copy the block or grow the
// vector.
UniformValue& GLProgramState::slot(const std::string& name, UniformValue::Kind kind) {
    // Copy on write: commands queued earlier keep the values they took.
    if (_values.use_count() > 1) _values = std::make_shared<UniformValues>(*_values);
    for (auto& v : _values->values) {
        if (v.name == name) {
            // Drops the texture reference when the name is reused for a plain value, which would
            // otherwise keep the texture alive.
            if (v.kind != kind && v.kind == UniformValue::Kind::TEXTURE) v.texture.reset();
            v.kind = kind;
            return v;
        }
    }
    UniformValue v;
    v.name = name;
    v.kind = kind;
    // Looked up once, when the name is first set. A missing uniform stays at -1, and the warning
    // is not repeated because later calls find the entry.
    v.location = _program->getUniformLocation(name);
    if (v.location < 0)
        logWarning("GLProgramState: the program has no uniform \"%s\"", name.c_str());
    _values->values.push_back(std::move(v));
    return _values->values.back();
}

// The pointer is valid until the next set call, for the same reason as slot's reference.
const UniformValue* GLProgramState::getUniform(const std::string& name) const {
    for (const auto& v : _values->values) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

void GLProgramState::setUniformInt(const std::string& name, int value) {
    slot(name, UniformValue::Kind::INT).intValue = value;
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    slot(name, UniformValue::Kind::FLOAT).data[0] = value;
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    auto& v = slot(name, UniformValue::Kind::VEC2);
    v.data[0] = value.x;
    v.data[1] = value.y;
}

void GLProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
    auto& v = slot(name, UniformValue::Kind::VEC3);
    v.data[0] = x;
    v.data[1] = y;
    v.data[2] = z;
}

void GLProgramState::setUniformVec4(const std::string& name, const Color4F& c) {
    setUniformVec4(name, c.r, c.g, c.b, c.a);
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    auto& v = slot(name, UniformValue::Kind::VEC4);
    v.data[0] = x;
    v.data[1] = y;
    v.data[2] = z;
    v.data[3] = w;
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    std::memcpy(slot(name, UniformValue::Kind::MAT4).data, value.m, sizeof(value.m));
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    const UniformValue* existing = getUniform(name);
    // Read before slot runs, since slot sets the kind to TEXTURE and may move the entry that
    // existing points to.
    bool hadUnit = existing && existing->kind == UniformValue::Kind::TEXTURE;
    auto& v = slot(name, UniformValue::Kind::TEXTURE);
    // The first sampler gets unit 1 and the second unit 2; setting the first again keeps 1. A name
    // that was a plain value in between takes a fresh unit.
    if (!hadUnit) v.intValue = _nextUnit++;
    v.texture = texture;
}

}  // namespace lace

/*
 * Keeps programs by name and compiles the standard ones on demand. Lookups, additions and
 * loadDefaultGLPrograms call checkContext first, which empties the cache when the context
 * generation has changed. loadStandard relies on that check having run. Each map entry owns one
 * reference, given up when the entry is replaced, removed or cleared.
 */
#include "lace/renderer/GLProgramCache.h"

#include "lace/renderer/GLProgram.h"
#include "lace/renderer/GLProgramState.h"
#include "lace/renderer/GLUtils.h"

namespace lace {

GLProgramCache* GLProgramCache::getInstance() {
    static GLProgramCache cache;
    return &cache;
}

namespace {

struct Standard {
    const char* name;
    const char* vert;
    const char* frag;
};

const Standard kStandards[] = {
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::POSITION_TEXTURE_COLOR_VERT,
     GLProgram::POSITION_TEXTURE_COLOR_FRAG},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
     GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, GLProgram::POSITION_TEXTURE_COLOR_FRAG},
    {GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, GLProgram::POSITION_COLOR_NO_MVP_VERT,
     GLProgram::POSITION_COLOR_FRAG},
};

}  // namespace

void GLProgramCache::checkContext() {
    uint64_t now = gl::contextGeneration();
    if (now == _generation) return;
    // Programs of an ended context are dead names; the standard ones are made again.
    removeAllPrograms();
    // Shared states hold their programs and are looked up by program address, so they have to go
    // with the old programs.
    GLProgramState::removeSharedStates();
    _madeStandard.clear();
    _generation = now;
}

void GLProgramCache::loadStandard(const std::string& key) {
    if (!_generation || _madeStandard.count(key)) return;
    for (const Standard& s : kStandards) {
        if (key != s.name) continue;
        // Marked before compiling, so a failing shader is tried and logged once per context, not
        // at every lookup. A removed standard program likewise stays away until the context
        // changes.
        _madeStandard.insert(key);
        // A program already registered under a standard name takes precedence.
        if (_programs.count(key)) return;
        auto* p = new GLProgram();
        if (p->initWithByteArrays(s.vert, s.frag)) {
            // The reference from new passes to the cache, so no retain is needed.
            _programs[key] = p;
        } else {
            p->release();
        }
        return;
    }
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) {
    checkContext();
    auto it = _programs.find(key);
    if (it != _programs.end()) return it->second;
    loadStandard(key);
    it = _programs.find(key);
    return it == _programs.end() ? nullptr : it->second;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    checkContext();
    // Retained before the old entry is released, so adding the same program again under its key
    // cannot destroy it.
    program->retain();
    auto it = _programs.find(key);
    if (it != _programs.end()) {
        it->second->release();
        it->second = program;
    } else {
        _programs[key] = program;
    }
}

void GLProgramCache::removeGLProgram(const std::string& key) {
    auto it = _programs.find(key);
    if (it == _programs.end()) return;
    it->second->release();
    _programs.erase(it);
}

void GLProgramCache::loadDefaultGLPrograms() {
    checkContext();
    for (const Standard& s : kStandards)
        loadStandard(s.name);
}

void GLProgramCache::removeAllPrograms() {
    // Moved out first, so the member map is already empty while release runs destructors.
    auto programs = std::move(_programs);
    _programs.clear();
    for (auto& [key, program] : programs)
        program->release();
}

}  // namespace lace

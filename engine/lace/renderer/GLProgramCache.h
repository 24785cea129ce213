// Programs by name; holds one reference to each. The standard programs are
// made on first use in the context current then, and again after a new
// context replaced the one they were made in.
#pragma once

#include <string>
#include <unordered_map>

#include "lace/base/Ref.h"

namespace lace {

class GLProgram;

class GLProgramCache {
public:
    static GLProgramCache* getInstance();

    // The program under key, null when there is none.
    GLProgram* getGLProgram(const std::string& key);
    // Registers program under key; an older program under that key is released.
    void addGLProgram(GLProgram* program, const std::string& key);
    void removeGLProgram(const std::string& key);
    void loadDefaultGLPrograms();
    // Drops every program (tests, exit).
    void removeAllPrograms();

private:
    GLProgramCache() = default;
    void checkContext();

    std::unordered_map<std::string, GLProgram*> _programs;
    uint64_t _generation = 0;
};

}  // namespace lace

// Programs by name; holds one reference to each. Each standard program is made
// when it is first asked for in the context current then (once per context: a
// program compiled for a screen that never shows is start-up time lost), and
// again after a new context replaced the one it was made in.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "lace/base/Ref.h"

namespace lace {

class GLProgram;

class GLProgramCache {
public:
    static GLProgramCache* getInstance();

    // The program under key, null when there is none.
    [[nodiscard]] GLProgram* getGLProgram(const std::string& key);
    // Registers program under key; an older program under that key is released.
    void addGLProgram(GLProgram* program, const std::string& key);
    void removeGLProgram(const std::string& key);
    // Makes every standard program not made yet in this context.
    void loadDefaultGLPrograms();
    // Drops every program (tests, exit).
    void removeAllPrograms();

private:
    GLProgramCache() = default;
    void checkContext();
    void loadStandard(const std::string& key);

    std::unordered_map<std::string, GLProgram*> _programs;
    std::unordered_set<std::string> _madeStandard;  // in this context
    uint64_t _generation = 0;
};

}  // namespace lace

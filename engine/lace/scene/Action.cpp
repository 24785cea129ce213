/*
 * Defaults for an action that overrides little: it is done at once, does nothing per step, has no
 * reverse, and holds its target from startWithTarget until stop, while the original target stays
 * readable afterwards.
 */
#include "lace/scene/Action.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "lace/base/Log.h"

namespace lace {

Action* Action::reverse() const {
    reportNoReverse();
    return nullptr;
}

void Action::reportNoReverse() const {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the pointer frees it with std::free; if
    // demangling fails, the raw type name is logged.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    logWarning("Action: reverse() is not defined for %s",
               status == 0 && name ? name.get() : typeid(*this).name());
}

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}
void Action::step(float) {}
void Action::update(float) {}

}  // namespace lace

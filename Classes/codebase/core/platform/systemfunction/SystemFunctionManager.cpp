/*
 * Holds the single bridge pointer and the mutex guarding it; destroyInstance is simply an install
 * of null.
 */
#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"

SystemFunctionManager* SystemFunctionManager::s_instance = nullptr;

// Recursive, so that a bridge call running inside with() can enter with() again on the same
// thread.
std::recursive_mutex& SystemFunctionManager::mutex() {
    static std::recursive_mutex m;
    return m;
}

void SystemFunctionManager::install(SystemFunctionManager* manager) {
    std::lock_guard<std::recursive_mutex> lock(mutex());
    // Without this test the bridge would be deleted and then kept as the current one.
    if (s_instance == manager) return;
    delete s_instance;
    s_instance = manager;
}

void SystemFunctionManager::destroyInstance() {
    install(nullptr);
}

bool SystemFunctionManager::hasInstance() {
    std::lock_guard<std::recursive_mutex> lock(mutex());
    return s_instance != nullptr;
}

/*
 * Implements the reference counts, the deferred releases and the record of live objects.
 * autorelease puts an object in the pool, clear later gives up that reference, and the release
 * that brings the count to 0 deletes the object. Construction and destruction keep the live count,
 * and the serial map too while tracking is on.
 */
#include "lace/base/Ref.h"

#include <cxxabi.h>
#include <algorithm>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "lace/base/Log.h"

namespace lace {

namespace {
std::atomic<long> g_live{0};

std::atomic<bool> g_tracking{false};
std::mutex g_trackMutex;
// Not reset when tracking is switched off, so serials from lastSerial stay comparable across later
// runs.
uint64_t g_serial = 0;
// Never destroyed: objects may die during static destruction.
std::unordered_map<const Ref*, uint64_t>& tracked() {
    static auto* map = new std::unordered_map<const Ref*, uint64_t>();
    return *map;
}

std::string className(const Ref* ref) {
    const char* raw = typeid(*ref).name();
    // The demangled name is allocated with malloc, hence the free, which also accepts null. If
    // demangling fails the raw name is used.
    int status = 0;
    char* nice = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && nice ? nice : raw;
    std::free(nice);
    return name;
}
}  // namespace

Ref::Ref() {
    ++g_live;
    if (g_tracking.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> lock(g_trackMutex);
        tracked()[this] = ++g_serial;
    }
}

Ref::~Ref() {
    --g_live;
    // An object made before tracking began has no entry, and erasing it does nothing.
    if (g_tracking.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> lock(g_trackMutex);
        tracked().erase(this);
    }
}

long Ref::liveObjects() {
    return g_live.load();
}

void Ref::livesToProcessExit(const Ref* object) {
    std::lock_guard<std::mutex> lock(g_trackMutex);
    tracked().erase(object);
}

void Ref::setTracking(bool on) {
    std::lock_guard<std::mutex> lock(g_trackMutex);
    if (!on) tracked().clear();
    g_tracking = on;
}

uint64_t Ref::lastSerial() {
    std::lock_guard<std::mutex> lock(g_trackMutex);
    return g_serial;
}

std::vector<std::string> Ref::liveClassesMadeBetween(uint64_t after, uint64_t upTo) {
    std::vector<std::pair<uint64_t, const Ref*>> found;
    {
        std::lock_guard<std::mutex> lock(g_trackMutex);
        for (const auto& [ref, serial] : tracked())
            if (serial > after && serial <= upTo) found.emplace_back(serial, ref);
    }
    // Sorts by serial, so the names come out in order of creation.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& f : found)
        names.push_back(className(f.second));
    return names;
}

void Ref::retain() {
    LACE_ASSERT(_referenceCount > 0, "retain of a dead object");
    // The count is a plain unsigned, not atomic: use of one object from several threads needs
    // outside synchronisation.
    ++_referenceCount;
}

void Ref::release() {
    LACE_ASSERT(_referenceCount > 0, "release of a dead object");
    // The object may be gone after this, so callers must not touch it without holding another
    // reference.
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    // Adds no reference: the caller's own passes to the pool. Each call queues one release, so
    // each needs a reference to give up.
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    std::vector<Ref*> objects;
    // A destructor run below may add objects to the pool; swapping first keeps that from changing
    // the vector being walked.
    objects.swap(_objects);
    for (Ref* o : objects) o->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace lace

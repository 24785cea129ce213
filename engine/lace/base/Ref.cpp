#include "lace/base/Ref.h"

#include <algorithm>
#include <atomic>

#include "lace/base/Log.h"

namespace lace {

namespace {
std::atomic<long> g_live{0};
}

Ref::Ref() { ++g_live; }

Ref::~Ref() { --g_live; }

long Ref::liveObjects() { return g_live.load(); }

void Ref::retain() {
    LACE_ASSERT(_referenceCount > 0, "retain of a dead object");
    ++_referenceCount;
}

void Ref::release() {
    LACE_ASSERT(_referenceCount > 0, "release of a dead object");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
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
    objects.swap(_objects);
    for (Ref* o : objects) o->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace lace

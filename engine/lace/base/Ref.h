// Reference counting as the whole engine uses it.
//
// An object starts with one reference owned by whoever created it. A factory
// (`create`) hands that reference to the current frame's autorelease pool, so
// the object lives until the end of the frame unless someone retains it; a
// parent retains its children. The pool is drained once per frame by the
// director, after drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lace {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

    // Objects alive right now, for leak checks in tests and the monkey.
    static long liveObjects();
    // Leak hunting (the monkey): while tracking, every object made gets the next serial
    // number; liveClassesMadeBetween lists the class names of those still alive whose
    // serial lies in (after, upTo]. Off by default: it costs a map entry per object.
    static void setTracking(bool on);
    static uint64_t lastSerial();
    static std::vector<std::string> liveClassesMadeBetween(uint64_t after, uint64_t upTo);
    // An object meant to live until the process ends (a singleton first made mid-run, such
    // as a queue the camera opens) is no leak: the tracking forgets it.
    static void livesToProcessExit(const Ref* object);

protected:
    Ref();

private:
    unsigned _referenceCount = 1;
};

// Objects waiting for their deferred release at the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases every object added so far (objects added while clearing wait for the next clear).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// Says that a RefPtr takes over the reference a new object starts with instead of adding one.
struct AdoptRef {
    explicit AdoptRef() = default;
};

// Holds one reference for as long as it lives; for fields that must outlive a parent's hold.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(T* p, AdoptRef) : _p(p) {}
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() { reset(); }
    RefPtr& operator=(T* p) {
        if (p) p->retain();
        reset();
        _p = p;
        return *this;
    }
    RefPtr& operator=(const RefPtr& o) { return *this = o._p; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            reset();
            _p = o._p;
            o._p = nullptr;
        }
        return *this;
    }
    void reset() {
        if (_p) _p->release();
        _p = nullptr;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    bool operator==(const T* p) const { return _p == p; }

private:
    T* _p = nullptr;
};

// Holds an object made with new (not autoreleased) by the one reference it came with:
// `auto image = adopt(new Image());`.
template <typename T>
RefPtr<T> adopt(T* p) {
    return RefPtr<T>(p, AdoptRef());
}

}  // namespace lace

#define LACE_SAFE_RETAIN(p) \
    do {                    \
        if (p) (p)->retain(); \
    } while (0)
#define LACE_SAFE_RELEASE(p) \
    do {                     \
        if (p) (p)->release(); \
    } while (0)
#define LACE_SAFE_RELEASE_NULL(p) \
    do {                          \
        if (p) {                  \
            (p)->release();       \
            (p) = nullptr;        \
        }                         \
    } while (0)

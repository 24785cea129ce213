// The two-step construction of the game's objects: a class's static create makes the object
// (it may call its own protected constructor), then this runs the given init on it (a member
// function or anything callable with the object), hands the first reference to the
// autorelease pool, and drops the object when init refuses.
//
//   Foo* Foo::create(float w) { return initAndAutorelease(new Foo(), &Foo::initList, w); }
#pragma once

#include <functional>
#include <utility>

template <typename T, typename Init, typename... Args>
[[nodiscard]] T* initAndAutorelease(T* object, Init&& init, Args&&... args) {
    if (!object) return nullptr;
    if (!std::invoke(std::forward<Init>(init), object, std::forward<Args>(args)...)) {
        // Its only reference: releasing it deletes it, whatever the class's destructor access.
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

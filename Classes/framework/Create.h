// The two-step construction of the game's objects: a class's static create makes the object
// (it may call its own protected constructor), then this runs the given init on it, hands
// the first reference to the autorelease pool, and drops the object when init refuses.
//
//   Foo* Foo::create(float w) { return initAndAutorelease(new Foo(), &Foo::initList, w); }
#pragma once

#include <utility>

template <typename T, typename Base, typename... Params, typename... Args>
T* initAndAutorelease(T* object, bool (Base::*init)(Params...), Args&&... args) {
    if (!object) return nullptr;
    if (!(object->*init)(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

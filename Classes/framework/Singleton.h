// One process-wide instance of T, built on first use (thread-safe static
// initialisation) and destroyed at process exit. T makes Singleton<T> a friend
// when its constructor is not public.
#pragma once

template <typename T>
class Singleton {
public:
    static T& getInstance() {
        static T instance;
        return instance;
    }

    virtual ~Singleton() = default;

protected:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};

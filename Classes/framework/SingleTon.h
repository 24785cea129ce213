// One process-wide instance of T, built on first use (thread-safe static
// initialisation) and destroyed at process exit. T makes SingleTon<T> a friend
// when its constructor is not public.
#pragma once

template <typename T>
class SingleTon {
public:
    static T& getInstance() {
        static T instance;
        return instance;
    }

    virtual ~SingleTon() = default;

protected:
    SingleTon() = default;
    SingleTon(const SingleTon&) = delete;
    SingleTon& operator=(const SingleTon&) = delete;
};

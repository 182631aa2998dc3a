#pragma once

namespace Engine {

/**
 * Base of every engine service: one global instance pointer per type T.
 * Constructing a second object of the same T throws the C string
 * "Object already exist."; the destructor clears the pointer.
 */
template <class T>
class cSingleton {
public:
    static T* s_instance;

    static T* instance() { return s_instance; }

    // The instance pointer is taken while T is still being constructed; the
    // cast is only stored, never used before T is complete.
    __attribute__((no_sanitize("vptr"))) cSingleton()
    {
        if (s_instance != nullptr)
            throw "Object already exist.";
        s_instance = static_cast<T*>(this);
    }
    __attribute__((no_sanitize("vptr"))) virtual ~cSingleton()
    {
        if (s_instance == static_cast<T*>(this))
            s_instance = nullptr;
    }

    cSingleton(const cSingleton&) = delete;
    cSingleton& operator=(const cSingleton&) = delete;
};

template <class T>
T* cSingleton<T>::s_instance = nullptr;

} // namespace Engine

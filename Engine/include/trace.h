#pragma once

#include <string>

namespace Engine {

/** Diagnostics sink. Both discard what they are given: nothing is written. */
void trace(const char* format, ...);
void traceDump(const char* format, ...);

/** The engine's one shared error text: failing loaders write their description here. */
std::string& getPlatformString();

/** The engine's string types, also thrown as exceptions carrying an error text. */
template <class S>
class cString : public S {
public:
    using S::S;
    cString() = default;
    explicit cString(const S& s) : S(s) {}
};

} // namespace Engine

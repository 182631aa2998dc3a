#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Engine {

/** Readable names of the keyboard's key codes (144 of them; other codes have none). */
using KeyNameMap = std::map<int32_t, std::string>;

/** Fills the map with every named key code, in ascending order. */
void buildKeyNames(KeyNameMap& names);

} // namespace Engine

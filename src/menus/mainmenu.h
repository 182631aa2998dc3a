#pragma once

#include <cstdint>

/** Graphics performance level: 0 low, 1 normal, 2 high. The main menu measures or reads it. */
extern std::int32_t g_performanceLevel;

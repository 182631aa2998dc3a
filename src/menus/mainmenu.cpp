#include "menus/mainmenu.h"

std::int32_t g_performanceLevel = 1;

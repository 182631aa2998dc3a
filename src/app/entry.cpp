#include "app/entry.h"

int gameMain()
{
    return 0;
}

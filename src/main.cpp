/*
 * Entry point: runs gameMain and returns its result as the exit status.
 */
#include "app/entry.h"

int main()
{
    return gameMain();
}

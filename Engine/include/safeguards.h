#pragma once
// Included last in our .cpp files: bans the C runtime helpers whose results
// depend on the user's locale or on glibc's own generator. Use Engine::crtRand
// and the classic-locale conversions instead.
#pragma GCC poison rand srand atof strtod sprintf

#include "ui/progressbar.h"

cProgressBar* g_progressBar = nullptr;

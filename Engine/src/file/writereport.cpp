#include "writereport.h"

#include <cerrno>
#include <cstring>

#include "trace.h"

namespace Engine {

namespace {

struct sWriteState {
    bool failing = false;
    bool told = false;
    sWriteFailure failure;
};

sWriteState g_state;

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

eWriteFailure classifyWriteError(int error)
{
    switch (error) {
    case 0:
        return eWriteFailure::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return eWriteFailure::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return eWriteFailure::NotWritable;
    default:
        return eWriteFailure::Other;
    }
}

void reportFileWrite(const std::string& path, int error)
{
    if (error == 0) {
        g_state.failing = false;
        return;
    }
    trace("(EE) \"%s\" could not be written: %s", path.c_str(), std::strerror(error));
    // The first failure after a success is the one the player hears of.
    if (g_state.failing)
        return;
    g_state.failing = true;
    g_state.told = false;
    g_state.failure.kind = classifyWriteError(error);
    g_state.failure.folder = folderOf(path);
    g_state.failure.error = error;
}

bool takeUntoldWriteFailure(sWriteFailure& out)
{
    if (!g_state.failing || g_state.told)
        return false;
    g_state.told = true;
    out = g_state.failure;
    return true;
}

void resetWriteReports()
{
    g_state = sWriteState{};
}

} // namespace Engine

#include "writereport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "trace.h"

namespace Engine {

namespace {

/** What the last write of one file came to. */
struct sFileState {
    bool failing = false;
    eWriteFailure kind = eWriteFailure::None;
};

/** A failure the player is to hear of. */
struct sNews {
    std::string path;
    sWriteFailure failure;
    bool asked = false;  ///< a refused change the player asked for: told even when put right since
};

struct sWriteState {
    std::map<std::string, sFileState> files;  ///< every file this run wrote or tried to write
    std::vector<sNews> untold;                ///< oldest first
    std::set<eWriteFailure> told;             ///< causes told that are still failing
    std::optional<sNews> last;                ///< the latest failure
};

sWriteState g_state;

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool failingWith(eWriteFailure kind)
{
    return std::any_of(g_state.files.begin(), g_state.files.end(),
                       [kind](const auto& file) { return file.second.failing && file.second.kind == kind; });
}

// A cause no file fails with any more is news again the next time.
void forgetCausesGone()
{
    std::erase_if(g_state.told, [](eWriteFailure kind) { return !failingWith(kind); });
    std::erase_if(g_state.untold, [](const sNews& news) {
        const auto file = g_state.files.find(news.path);
        return !news.asked && (file == g_state.files.end() || !file->second.failing);
    });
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
        // The disk took a write: whatever fails next is news, whichever file
        // it was that failed before.
        g_state.told.clear();
        g_state.files[path].failing = false;
        forgetCausesGone();
        return;
    }
    trace("(EE) \"%s\" could not be written: %s", path.c_str(), std::strerror(error));
    const eWriteFailure kind = classifyWriteError(error);
    g_state.files[path] = sFileState{true, kind};
    std::erase_if(g_state.untold, [&path](const sNews& news) { return news.path == path && !news.asked; });
    forgetCausesGone();
    const sNews news{path, sWriteFailure{kind, folderOf(path), error}, false};
    g_state.last = news;
    // The player who was told keeps knowing, whichever file fails next and
    // however often, until a write works again.
    if (g_state.told.count(kind) != 0)
        return;
    g_state.untold.push_back(news);
}

void reportFileRemoved(const std::string& path)
{
    const auto found = g_state.files.find(path);
    if (found == g_state.files.end() || !found->second.failing)
        return;
    found->second.failing = false;
    forgetCausesGone();
}

bool retellLastWriteFailure()
{
    if (!g_state.last)
        return false;
    const eWriteFailure kind = g_state.last->failure.kind;
    g_state.told.erase(kind);
    std::erase_if(g_state.untold, [kind](const sNews& item) { return item.failure.kind == kind; });
    sNews news = *g_state.last;
    news.asked = true;
    g_state.untold.insert(g_state.untold.begin(), std::move(news));
    return true;
}

bool takeUntoldWriteFailure(sWriteFailure& out, bool newCauseOnly)
{
    const auto news = std::find_if(g_state.untold.begin(), g_state.untold.end(), [newCauseOnly](const sNews& item) {
        return !newCauseOnly || g_state.told.count(item.failure.kind) == 0;
    });
    if (news == g_state.untold.end())
        return false;
    out = news->failure;
    // One notice tells every failure of its cause.
    const eWriteFailure kind = out.kind;
    std::erase_if(g_state.untold, [kind](const sNews& item) { return item.failure.kind == kind; });
    g_state.told.insert(kind);
    return true;
}

void resetWriteReports()
{
    g_state = sWriteState{};
}

} // namespace Engine

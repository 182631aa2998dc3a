// Preloaded into the game by the kill loop (kill_loop.sh): counts the calls
// that change the disk inside one folder and stops the program before one
// of them, so that the loop can kill it exactly there.
//
//   BRAX_KILL_FOLDER  the folder whose changes count (a path prefix)
//   BRAX_KILL_ARM     a file: counting starts at the first call that finds it
//   BRAX_KILL_AT      the index (from 0) of the counted call to stop before;
//                     none or negative: never stop
//   BRAX_KILL_TRACE   a file that gets one line per counted call,
//                     "<index> <call> <path>" ("-" for the index before the
//                     count starts), "stop <index>" when the program stops
//                     (it then waits for its kill), and "quiet" once the
//                     program has drawn BRAX_KILL_QUIET frames (30 unless
//                     set) since the last change in the folder: whatever
//                     an action wrote in the frame it was made and the next
//                     ones is then on disk
//
// Counted are the calls that put a file in place, remove one or create one:
// rename, link, unlink, remove, rmdir, mkdir (of a folder not there yet), the temporary files of mkstemp
// and its kin, and open with O_CREAT. The C library's own calls between its
// functions are not seen, so one call of the program counts once.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int g_armed;
static long g_count;
/** Frames drawn since the last change in the folder; -1 before any. */
static int g_frames = -1;

static int under_folder(const char* path)
{
    const char* folder = getenv("BRAX_KILL_FOLDER");
    if (folder == NULL || *folder == '\0' || path == NULL)
        return 0;
    const size_t length = strlen(folder);
    return strncmp(path, folder, length) == 0 && (path[length] == '/' || path[length] == '\0');
}

#define NEXT(type, name) ((type)dlsym(RTLD_NEXT, name))

static void append_trace(const char* line)
{
    const char* trace = getenv("BRAX_KILL_TRACE");
    if (trace == NULL || *trace == '\0')
        return;
    const int fd = NEXT(int (*)(const char*, int, ...), "open")(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    (void)!write(fd, line, strlen(line));
    close(fd);
}

// Called before a call that changes PATH (and TARGET, for the two-name calls).
static void before_change(const char* call, const char* path, const char* target)
{
    if (!under_folder(path) && !under_folder(target))
        return;
    __atomic_store_n(&g_frames, 0, __ATOMIC_SEQ_CST);
    char line[8192];
    const char* arm = getenv("BRAX_KILL_ARM");
    if (!__atomic_load_n(&g_armed, __ATOMIC_SEQ_CST) && arm != NULL && access(arm, F_OK) == 0)
        __atomic_store_n(&g_armed, 1, __ATOMIC_SEQ_CST);
    if (!__atomic_load_n(&g_armed, __ATOMIC_SEQ_CST)) {
        // Before the count starts: traced without an index.
        snprintf(line, sizeof line, "- %s %s%s%s\n", call, path != NULL ? path : "", target != NULL ? " " : "",
                 target != NULL ? target : "");
        append_trace(line);
        return;
    }
    const long index = __atomic_fetch_add(&g_count, 1, __ATOMIC_SEQ_CST);
    snprintf(line, sizeof line, "%ld %s %s%s%s\n", index, call, path != NULL ? path : "", target != NULL ? " " : "",
             target != NULL ? target : "");
    append_trace(line);
    const char* at = getenv("BRAX_KILL_AT");
    if (at == NULL || *at == '\0' || atol(at) != index)
        return;
    snprintf(line, sizeof line, "stop %ld\n", index);
    append_trace(line);
    for (;;)
        pause();
}

int rename(const char* from, const char* to)
{
    before_change("rename", from, to);
    return NEXT(int (*)(const char*, const char*), "rename")(from, to);
}

int renameat(int fromdir, const char* from, int todir, const char* to)
{
    before_change("renameat", from, to);
    return NEXT(int (*)(int, const char*, int, const char*), "renameat")(fromdir, from, todir, to);
}

int renameat2(int fromdir, const char* from, int todir, const char* to, unsigned flags)
{
    before_change("renameat2", from, to);
    return NEXT(int (*)(int, const char*, int, const char*, unsigned), "renameat2")(fromdir, from, todir, to, flags);
}

int link(const char* from, const char* to)
{
    before_change("link", from, to);
    return NEXT(int (*)(const char*, const char*), "link")(from, to);
}

int unlink(const char* path)
{
    before_change("unlink", path, NULL);
    return NEXT(int (*)(const char*), "unlink")(path);
}

int unlinkat(int dir, const char* path, int flags)
{
    before_change("unlinkat", path, NULL);
    return NEXT(int (*)(int, const char*, int), "unlinkat")(dir, path, flags);
}

int remove(const char* path)
{
    before_change("remove", path, NULL);
    return NEXT(int (*)(const char*), "remove")(path);
}

int rmdir(const char* path)
{
    before_change("rmdir", path, NULL);
    return NEXT(int (*)(const char*), "rmdir")(path);
}

// A folder made again where it stands changes nothing.
int mkdir(const char* path, mode_t mode)
{
    struct stat st;
    if (stat(path, &st) != 0)
        before_change("mkdir", path, NULL);
    return NEXT(int (*)(const char*, mode_t), "mkdir")(path, mode);
}

int mkstemp(char* pattern)
{
    before_change("mkstemp", pattern, NULL);
    return NEXT(int (*)(char*), "mkstemp")(pattern);
}

int mkostemp(char* pattern, int flags)
{
    before_change("mkostemp", pattern, NULL);
    return NEXT(int (*)(char*, int), "mkostemp")(pattern, flags);
}

int mkstemps(char* pattern, int suffix)
{
    before_change("mkstemps", pattern, NULL);
    return NEXT(int (*)(char*, int), "mkstemps")(pattern, suffix);
}

int mkostemps(char* pattern, int suffix, int flags)
{
    before_change("mkostemps", pattern, NULL);
    return NEXT(int (*)(char*, int, int), "mkostemps")(pattern, suffix, flags);
}

// open's mode is there only with O_CREAT or O_TMPFILE; a file opened to be
// made is a change.
static mode_t before_open(const char* call, const char* path, int flags, va_list args)
{
    if ((flags & O_CREAT) != 0)
        before_change(call, path, NULL);
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, mode_t) : 0;
}

#define OPEN_MODE(call, path, flags, mode)        \
    va_list args;                                 \
    va_start(args, flags);                        \
    mode = before_open(call, path, flags, args);  \
    va_end(args)

int open(const char* path, int flags, ...)
{
    mode_t mode;
    OPEN_MODE("open", path, flags, mode);
    return NEXT(int (*)(const char*, int, ...), "open")(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    mode_t mode;
    OPEN_MODE("open", path, flags, mode);
    return NEXT(int (*)(const char*, int, ...), "open64")(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...)
{
    mode_t mode;
    OPEN_MODE("openat", path, flags, mode);
    return NEXT(int (*)(int, const char*, int, ...), "openat")(dir, path, flags, mode);
}

void SDL_GL_SwapWindow(void* window)
{
    NEXT(void (*)(void*), "SDL_GL_SwapWindow")(window);
    const char* text = getenv("BRAX_KILL_QUIET");
    const int quiet = text != NULL && atoi(text) > 0 ? atoi(text) : 30;
    int frames = __atomic_load_n(&g_frames, __ATOMIC_SEQ_CST);
    if (frames < 0 || frames >= quiet)
        return;
    // A change made meanwhile starts the count again.
    if (__atomic_compare_exchange_n(&g_frames, &frames, frames + 1, 0, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST) &&
        frames + 1 == quiet)
        append_trace("quiet\n");
}

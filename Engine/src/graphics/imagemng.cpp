// PNG, JNG and MNG decoding through libmng into a 32-bit canvas of the image's
// size. A PNG is displayed while it is read, with nothing kept for playback:
// kept, libmng copies the image twice more (its animation object, then that
// object's display), which is most of a PNG's decoding time. A JNG or MNG is
// read whole, then its first frame is displayed.
#include "image.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <libmng.h>

#include "platform/clock.h"
#include "trace.h"

namespace Engine {

namespace {

// libmng's own allocations for one decode; an image that would need more is refused.
constexpr size_t kMngMemoryBudget = size_t(kMaxImageSide) * kMaxImageSide * 8 + (size_t(64) << 20);

struct MngSource {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t offset = 0;
    uint8_t* canvas = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    // Why the header refused the image; null when it did not.
    const char* headerError = nullptr;
    // The caller's vector that becomes the canvas; without one it is malloc'd.
    std::vector<uint8_t>* target = nullptr;
};

// Zeroed: libmng composes over the canvas, and a frame may not cover all of it.
bool makeCanvas(MngSource& source, uint32_t width, uint32_t height)
{
    const size_t bytes = size_t(width) * height * 4;
    if (source.target == nullptr) {
        source.canvas = static_cast<uint8_t*>(std::calloc(bytes, 1));
        return source.canvas != nullptr;
    }
    try {
        source.target->assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    source.canvas = source.target->data();
    return true;
}

void dropCanvas(MngSource& source)
{
    if (source.target != nullptr)
        std::vector<uint8_t>().swap(*source.target);
    else
        std::free(source.canvas);
    source.canvas = nullptr;
}

// The memory callbacks carry no handle, so the state of the decode running on
// this thread is kept beside them: the bytes in use, and every live block in a
// list, because libmng loses some blocks on its error paths (a JNG whose JPEG
// data is corrupt); they are freed when the decode ends.
struct alignas(16) MngBlock {
    MngBlock* prev;
    MngBlock* next;
    size_t length;
};
thread_local size_t t_mngAllocated = 0;
thread_local MngBlock t_mngBlocks = {&t_mngBlocks, &t_mngBlocks, 0};

mng_ptr MNG_DECL mngAlloc(mng_size_t length)
{
    if (length > kMngMemoryBudget - t_mngAllocated)
        return nullptr;
    auto* block = static_cast<MngBlock*>(std::calloc(1, sizeof(MngBlock) + length));
    if (block == nullptr)
        return nullptr;
    block->length = length;
    block->prev = &t_mngBlocks;
    block->next = t_mngBlocks.next;
    t_mngBlocks.next->prev = block;
    t_mngBlocks.next = block;
    t_mngAllocated += length;
    return block + 1;
}

void MNG_DECL mngFree(mng_ptr p, mng_size_t)
{
    if (p == nullptr)
        return;
    MngBlock* block = static_cast<MngBlock*>(p) - 1;
    block->prev->next = block->next;
    block->next->prev = block->prev;
    t_mngAllocated -= block->length;
    std::free(block);
}

void freeLostBlocks()
{
    while (t_mngBlocks.next != &t_mngBlocks)
        mngFree(t_mngBlocks.next + 1, 0);
    t_mngAllocated = 0;
}

MngSource& sourceOf(mng_handle handle)
{
    return *static_cast<MngSource*>(mng_get_userdata(handle));
}

mng_bool MNG_DECL mngRead(mng_handle handle, mng_ptr buffer, mng_uint32 length, mng_uint32p read)
{
    MngSource& source = sourceOf(handle);
    const size_t left = source.size - source.offset;
    const size_t count = length < left ? length : left;
    if (count > 0)
        std::memcpy(buffer, source.bytes + source.offset, count);
    source.offset += count;
    *read = static_cast<mng_uint32>(count);
    return MNG_TRUE;
}

mng_ptr MNG_DECL mngCanvasLine(mng_handle handle, mng_uint32 line)
{
    MngSource& source = sourceOf(handle);
    if (source.canvas == nullptr || line >= source.height)
        return MNG_NULL;
    return source.canvas + size_t(source.width) * line * 4;
}

// The stream is the caller's buffer: nothing to open or close, but libmng insists on both.
mng_bool MNG_DECL mngOpenClose(mng_handle)
{
    return MNG_TRUE;
}

// The canvas of an image displayed while it is read, made once its size is known.
mng_bool MNG_DECL mngHeader(mng_handle handle, mng_uint32 width, mng_uint32 height)
{
    MngSource& source = sourceOf(handle);
    if (source.canvas != nullptr)
        return MNG_TRUE;
    if (width == 0 || height == 0)
        source.headerError = "Empty image.";
    else if (width > kMaxImageSide || height > kMaxImageSide)
        source.headerError = "Image too large.";
    else if (!makeCanvas(source, width, height))
        source.headerError = "Out of memory.";
    if (source.headerError != nullptr)
        return MNG_FALSE;
    source.width = width;
    source.height = height;
    return MNG_TRUE;
}

mng_uint32 MNG_DECL mngTickCount(mng_handle)
{
    return Platform::tickCountMs();
}

mng_bool MNG_DECL mngSetTimer(mng_handle, mng_uint32)
{
    return MNG_TRUE;
}

mng_bool MNG_DECL mngRefresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32)
{
    return MNG_TRUE;
}

[[noreturn]] void fail(const char* text)
{
    throw cString<std::string>(text);
}

uint32_t bigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Walks the chunks before libmng sees them, so that no header declaring an
// oversize image reaches an allocation. Chunks cut short are left to libmng,
// which refuses them.
void checkDeclaredSizes(const uint8_t* bytes, size_t size)
{
    static const char* const kHeaders[] = {"IHDR", "JHDR", "MHDR", "BASI"};
    size_t offset = 8;
    while (offset <= size && size - offset >= 12) {
        const uint32_t length = bigEndian32(bytes + offset);
        const uint8_t* type = bytes + offset + 4;
        if (length > size - offset - 12)
            return;
        for (const char* header : kHeaders) {
            if (std::memcmp(type, header, 4) != 0 || length < 8)
                continue;
            const uint32_t width = bigEndian32(type + 4);
            const uint32_t height = bigEndian32(type + 8);
            if (width > kMaxImageSide || height > kMaxImageSide)
                fail("Image too large.");
        }
        offset += size_t(length) + 12;
    }
}

// Cleans the libmng handle up on every way out, including a throw.
class MngHandle {
public:
    explicit MngHandle(MngSource& source)
    {
        freeLostBlocks();
        m_handle = mng_initialize(&source, mngAlloc, mngFree, MNG_NULL);
    }
    ~MngHandle()
    {
        if (m_handle != MNG_NULL)
            mng_cleanup(&m_handle);
        freeLostBlocks();
    }
    mng_handle get() const { return m_handle; }

    MngHandle(const MngHandle&) = delete;
    MngHandle& operator=(const MngHandle&) = delete;

private:
    mng_handle m_handle = MNG_NULL;
};

void installCallbacks(mng_handle handle)
{
    if (mng_setcb_openstream(handle, mngOpenClose) != MNG_NOERROR
        || mng_setcb_closestream(handle, mngOpenClose) != MNG_NOERROR)
        fail("Error mng_setcb_openstream.");
    if (mng_setcb_readdata(handle, mngRead) != MNG_NOERROR)
        fail("Error mng_setcb_readdata.");
    if (mng_setcb_getcanvasline(handle, mngCanvasLine) != MNG_NOERROR)
        fail("Error mng_setcb_getcanvasline.");
    if (mng_setcb_gettickcount(handle, mngTickCount) != MNG_NOERROR)
        fail("Error mng_setcb_gettickcount.");
    if (mng_setcb_settimer(handle, mngSetTimer) != MNG_NOERROR)
        fail("Error mng_setcb_settimer.");
    if (mng_setcb_refresh(handle, mngRefresh) != MNG_NOERROR)
        fail("Error mng_setcb_refresh.");
}

bool isPng(const uint8_t* bytes, size_t size)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return size >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

// A PNG straight into its canvas while it is read; the messages are those of the whole-stream path.
void readAndDisplayPng(mng_handle handle, MngSource& source)
{
    const bool ready = mng_setcb_processheader(handle, mngHeader) == MNG_NOERROR
        && mng_set_cacheplayback(handle, MNG_FALSE) == MNG_NOERROR
        && mng_set_doprogressive(handle, MNG_FALSE) == MNG_NOERROR
        && mng_set_canvasstyle(handle, MNG_CANVAS_BGRA8) == MNG_NOERROR;
    const mng_retcode shown = ready ? mng_readdisplay(handle) : MNG_INVALIDCNVSTYLE;
    if (shown == MNG_NOERROR || shown == MNG_NEEDTIMERWAIT) {
        if (source.canvas != nullptr)
            return;
        source.headerError = "Error mng_read.";
    }
    dropCanvas(source);
    fail(source.headerError != nullptr ? source.headerError : "Error mng_read.");
}

// The canvas is the source's: malloc'd, or the caller's vector.
void decodeIntoCanvas(const uint8_t* bytes, size_t size, MngSource& source)
{
    if (bytes == nullptr)
        size = 0;
    if (size >= 8)
        checkDeclaredSizes(bytes, size);
    source.bytes = bytes;
    source.size = size;
    MngHandle handle(source);
    if (handle.get() == MNG_NULL)
        fail("Can't initialize LIBMNG.");
    installCallbacks(handle.get());
    if (isPng(bytes, size)) {
        readAndDisplayPng(handle.get(), source);
        return;
    }
    if (mng_read(handle.get()) != MNG_NOERROR)
        fail("Error mng_read.");

    const uint32_t w = mng_get_imagewidth(handle.get());
    const uint32_t h = mng_get_imageheight(handle.get());
    if (w == 0 || h == 0)
        fail("Empty image.");
    if (w > kMaxImageSide || h > kMaxImageSide)
        fail("Image too large.");
    if (!makeCanvas(source, w, h))
        fail("Out of memory.");
    source.width = w;
    source.height = h;
    const mng_retcode shown = mng_set_canvasstyle(handle.get(), MNG_CANVAS_BGRA8) == MNG_NOERROR
        ? mng_display(handle.get())
        : MNG_INVALIDCNVSTYLE;
    if (shown != MNG_NOERROR && shown != MNG_NEEDTIMERWAIT) {
        dropCanvas(source);
        fail("Error mng_display.");
    }
}

} // namespace

void decodeImage(const uint8_t* bytes, size_t size, int32_t& width, int32_t& height, uint8_t*& pixels)
{
    MngSource source;
    decodeIntoCanvas(bytes, size, source);
    width = static_cast<int32_t>(source.width);
    height = static_cast<int32_t>(source.height);
    pixels = source.canvas;
}

void decodeImage(const uint8_t* bytes, size_t size, int32_t& width, int32_t& height, std::vector<uint8_t>& pixels)
{
    MngSource source;
    source.target = &pixels;
    decodeIntoCanvas(bytes, size, source);
    width = static_cast<int32_t>(source.width);
    height = static_cast<int32_t>(source.height);
}

bool decodeEmbeddedImage(const uint8_t* bytes, uint32_t size, int32_t* width, int32_t* height, uint32_t** pixels)
{
    if (width == nullptr || height == nullptr || pixels == nullptr)
        return false;
    int32_t w = 0;
    int32_t h = 0;
    uint8_t* decoded = nullptr;
    decodeImage(bytes, size, w, h, decoded);
    // The particle kit frees with delete[], the decoder allocates with malloc.
    const std::unique_ptr<uint8_t, void (*)(void*)> owned(decoded, &std::free);
    const size_t count = size_t(w) * size_t(h);
    auto* copy = new uint32_t[count];
    std::memcpy(copy, decoded, count * 4);
    *width = w;
    *height = h;
    *pixels = copy;
    return true;
}

} // namespace Engine

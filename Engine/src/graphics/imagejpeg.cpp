// JPEG decoding through libjpeg. libjpeg reports fatal errors by calling an
// exit hook; ours jumps back to the decoder, which cleans up and refuses the
// image. The function that sets the jump point keeps no C++ objects, so no
// destructor is skipped by the jump.
#include "image.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "trace.h"

namespace Engine {

namespace {

// libjpeg's working memory (coefficient buffers of progressive images) for one decode.
constexpr long kJpegMemoryBudget = 256L << 20;

struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
};

struct JpegSource {
    jpeg_source_mgr base;
    JOCTET endOfImage[2];
};

// Everything the decode touches lives here, reached through one pointer, so
// nothing is lost or stale after a jump.
struct JpegJob {
    jpeg_decompress_struct info;
    JpegError error;
    JpegSource source;
    const uint8_t* bytes;
    uint32_t size;
    uint8_t* row;
    uint8_t* pixels;
    uint32_t width;
    uint32_t height;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->jump, 1);
}

void emitMessage(j_common_ptr info, int level)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    // Scan data that ends early is padded by libjpeg; such an image is refused.
    if (level < 0 && error->base.msg_code == JWRN_HIT_MARKER)
        error->truncated = true;
    if (level < 0)
        ++error->base.num_warnings;
}

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

// At the end of the data an end-of-image marker stands in for the rest.
boolean fillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    source->endOfImage[0] = 0xFF;
    source->endOfImage[1] = JPEG_EOI;
    source->base.next_input_byte = source->endOfImage;
    source->base.bytes_in_buffer = 2;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr& source = *info->src;
    const size_t skip = static_cast<size_t>(count) < source.bytes_in_buffer ? static_cast<size_t>(count) : source.bytes_in_buffer;
    source.next_input_byte += skip;
    source.bytes_in_buffer -= skip;
}

void setSource(JpegJob& job)
{
    JpegSource& source = job.source;
    source.base.init_source = initSource;
    source.base.fill_input_buffer = fillInput;
    source.base.skip_input_data = skipInput;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = termSource;
    source.base.next_input_byte = job.bytes;
    source.base.bytes_in_buffer = job.size;
    job.info.src = &source.base;
}

void toBgra(const uint8_t* rgb, uint8_t* bgra, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x, rgb += 3, bgra += 4) {
        bgra[0] = rgb[2];
        bgra[1] = rgb[1];
        bgra[2] = rgb[0];
        bgra[3] = 255;
    }
}

// Returns false on a libjpeg error or a refused image; the caller cleans up.
bool decompress(JpegJob* job)
{
    if (setjmp(job->error.jump) != 0) {
        job->error.base.format_message(reinterpret_cast<j_common_ptr>(&job->info), job->message);
        return false;
    }
    jpeg_create_decompress(&job->info);
    job->info.mem->max_memory_to_use = kJpegMemoryBudget;
    setSource(*job);
    jpeg_read_header(&job->info, TRUE);
    if (job->info.image_width == 0 || job->info.image_height == 0 || job->info.image_width > kMaxImageSide
        || job->info.image_height > kMaxImageSide) {
        std::snprintf(job->message, sizeof job->message, "bad size %ux%u", job->info.image_width, job->info.image_height);
        return false;
    }
    // Grey images are widened to three samples by libjpeg itself.
    job->info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&job->info);
    if (job->info.output_components != 3) {
        std::snprintf(job->message, sizeof job->message, "%d components", job->info.output_components);
        return false;
    }
    job->width = job->info.output_width;
    job->height = job->info.output_height;
    job->row = static_cast<uint8_t*>(std::malloc(size_t(job->width) * 3));
    job->pixels = static_cast<uint8_t*>(std::malloc(size_t(job->width) * job->height * 4));
    if (job->row == nullptr || job->pixels == nullptr) {
        std::snprintf(job->message, sizeof job->message, "out of memory");
        return false;
    }
    while (job->info.output_scanline < job->height) {
        JSAMPROW rows[1] = {job->row};
        const uint32_t y = job->info.output_scanline;
        if (jpeg_read_scanlines(&job->info, rows, 1) != 1)
            continue;
        toBgra(job->row, job->pixels + size_t(y) * job->width * 4, job->width);
    }
    jpeg_finish_decompress(&job->info);
    if (job->error.truncated) {
        std::snprintf(job->message, sizeof job->message, "truncated data");
        return false;
    }
    return true;
}

} // namespace

bool decodeJpeg(const uint8_t* bytes, uint32_t size, int32_t& width, int32_t& height, uint8_t*& pixels, std::string* reason)
{
    pixels = nullptr;
    if (bytes == nullptr || size < 2) {
        if (reason != nullptr)
            *reason = "the file is too short for a JPEG";
        return false;
    }
    auto* job = static_cast<JpegJob*>(std::calloc(1, sizeof(JpegJob)));
    if (job == nullptr)
        return false;
    job->bytes = bytes;
    job->size = size;
    job->info.err = jpeg_std_error(&job->error.base);
    job->error.base.error_exit = errorExit;
    job->error.base.emit_message = emitMessage;
    const bool decoded = decompress(job);
    jpeg_destroy_decompress(&job->info);
    std::free(job->row);
    if (decoded) {
        width = static_cast<int32_t>(job->width);
        height = static_cast<int32_t>(job->height);
        pixels = job->pixels;
    } else {
        if (reason != nullptr)
            *reason = job->message[0] != '\0' ? job->message : "libjpeg refused the data";
        std::free(job->pixels);
    }
    std::free(job);
    return decoded;
}

} // namespace Engine

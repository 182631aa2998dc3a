#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/window.h"

namespace Engine {

/** The main window's icon in the data set. */
constexpr const char* kWindowIconFile = "sys/icon.png";

/** An icon file larger than this is not read: no icon of at most 256 x 256 pixels needs more. */
constexpr size_t kMaxWindowIconFileSize = 4u << 20;

/**
 * Decodes an image the texture kind knows (PNG, JNG, JPEG or the raw format)
 * into a window icon. False, with the reason, for data that does not decode
 * or an image wider or higher than Platform::kMaxWindowIconSide; a header
 * that declares such a size is refused before any pixel is decoded.
 */
bool decodeWindowIcon(const uint8_t* bytes, size_t size, Platform::WindowIcon& icon, std::string& reason);

/**
 * Gives the window the icon of kWindowIconFile, read through the file
 * manager. A missing or unreadable icon costs only the icon: the window
 * goes on without one, and a warning on stderr says why.
 */
void applyWindowIcon(Platform::WindowHandle window);

} // namespace Engine

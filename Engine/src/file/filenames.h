#pragma once

#include <string>

namespace Engine {

/** ASCII lower-casing: bytes of multi-byte UTF-8 characters stay as they are. */
std::string lowerAscii(std::string text);

/** Replaces every '\' with '/'. */
std::string forwardSlashes(std::string text);

/**
 * Whether a relative name may be joined to a folder: not empty, not
 * absolute, no NUL byte and no ".." segment ('/' and '\' both separate).
 */
bool isSafeRelativeName(const std::string& name);

/** The mkstemp template of the temporary file that stands for path while it is written (see temporaryTarget). */
std::string temporaryTemplate(const std::string& path);

} // namespace Engine

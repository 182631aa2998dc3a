#pragma once

#include <string>

namespace Engine {

/**
 * The main window's class name for a program path: "Braxwell_" and the
 * program's file name, all lower-cased. Empty when the path has no folder
 * part: such a program takes part in no single-instance check.
 */
std::wstring windowClassName(const std::string& programPath);

/** The program's folder (up to and including its last '/') followed by name. */
std::wstring baseFolder(const std::string& programPath, const std::string& name);

} // namespace Engine

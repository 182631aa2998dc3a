/*
 * Builds the per-program window class name and the base folder from the executable's path, cutting
 * both at its last '/'.
 */
#include "logic/startup.h"

#include <cwctype>

#include "textconv.h"

namespace Engine {

std::wstring windowClassName(const std::string& programPath)
{
    const size_t slash = programPath.rfind('/');
    // A path with no '/', such as "game", gives no class name.
    if (slash == std::string::npos || programPath.empty())
        return {};
    std::wstring name = L"Braxwell_" + toWString(programPath.substr(slash + 1));
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return name;
}

std::wstring baseFolder(const std::string& programPath, const std::string& name)
{
    const size_t slash = programPath.rfind('/');
    // With "/opt/game/run" and name "d1", this gives "/opt/game/d1"; with no slash, it gives just
    // the name.
    const std::string folder = slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
    return toWString(folder) + toWString(name);
}

} // namespace Engine

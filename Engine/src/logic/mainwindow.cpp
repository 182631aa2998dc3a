#include "logic/mainwindow.h"

#include "constants.h"
#include "logic/windowicon.h"
#include "textconv.h"
#include "trace.h"

namespace Engine {

Platform::WindowHandle createMainWindow(void* instance, const std::wstring& className)
{
    (void)instance;
    std::wstring title;
    if (iConstants* constants = iConstants::s_instance)
        constants->getWString("game", "window_title", title);
    const std::wstring name = className.empty() ? title : className;

    Platform::WindowDesc desc;
    desc.title = toString(title);
    desc.className = toString(name);
    desc.proc = &mainWindowProc;
    std::string error;
    Platform::WindowHandle window = Platform::createWindow(desc, &error);
    // Without a window nothing can be shown or read: fail loudly here rather
    // than hand a null handle to the renderer.
    if (window == nullptr)
        throw cString<std::string>("Can't create the main window: " + error);
    applyWindowIcon(window);
    return window;
}

} // namespace Engine

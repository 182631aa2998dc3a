// Linked into every render test program. SDL loads the GL driver with the
// first context and unloads it with the last, so a program that makes several
// loads it several times; the leak checker then finds the driver's own
// leftovers in code that is gone and cannot tell whose they are. Before the
// first test, one context loads the driver and every library then loaded is
// kept for the whole program: the driver's leftovers carry its libraries'
// names, which tests/lsan.supp suppresses, and every other leak is reported.
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

namespace {

int keepLoaded(dl_phdr_info* info, size_t, void*)
{
    // Another reference, never dropped, and marked never to be unloaded.
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

class cGlDriverPin final : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;  // the tests report it
        if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
            if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
                dl_iterate_phdr(&keepLoaded, nullptr);
                SDL_GL_DeleteContext(context);
            }
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

[[maybe_unused]] ::testing::Environment* const g_pin = ::testing::AddGlobalTestEnvironment(new cGlDriverPin);

} // namespace

// The main menu's profile creation, profiles list, more-games panel and
// credits on an arbitrary document: the same text stands for each of their
// layouts (a per-user file may shadow any of them). Each is shown, takes
// clicks, a typed name, OK and the back key, and is drawn; nothing may crash
// or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/app.h"
#include "gui/pointer.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "engine/xml/memfiles.h"
#include "fuzz/layouts_harness.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "gui/editbox.h"
#include "menus/createprofile.h"
#include "menus/credits.h"
#include "menus/moregames.h"
#include "menus/profiles.h"
#include "platform/gpu_recording.h"
#include "profile.h"
#include "resource/resourcemanager.h"

namespace {

constexpr int kFrames = 8;
const Engine::cVector2 kPoints[] = {{0, 0}, {330, 224}, {400, 300}, {540, 442}, {548, 444}, {252, 444}};

/** Pointer down on even frames at one of the points; the back key on the last. */
void pointerFrame(cFakeInput& input, int i)
{
    input.position = kPoints[(i / 2) % 6];
    input.down = i % 2 == 0;
    g_backRequested = i == kFrames - 1;
    updatePointerSnapshot();
}

template <class Dialog>
void runDialog(Dialog& dialog, cFakeInput& input)
{
    for (int i = 0; i < kFrames; ++i) {
        pointerFrame(input, i);
        dialog.update(0.1f);
        dialog.render();
    }
    gfxRenderer::getInstance()->flush();
}

void runCreateProfile(cFakeInput& input, bool cancellable)
{
    cCreateProfile create(cancellable);
    create.show(true);
    if (guiEditBox* box = create.getEditBox())
        box->setText(L"anna");
    runDialog(create, input);
}

void runMoregames(cFakeInput& input)
{
    cMoregames panel;
    panel.setActive(true);
    for (int i = 0; i < kFrames && panel.isActive(); ++i) {
        pointerFrame(input, i);
        if (panel.update(0.1f))
            panel.setActive(false);
        panel.render();
    }
    gfxRenderer::getInstance()->flush();
}

void runCredits(cFakeInput& input)
{
    cCredits credits;
    credits.open();
    for (int i = 0; i < kFrames; ++i) {
        pointerFrame(input, i);
        credits.update(10.0f);
        credits.render();
    }
    credits.close();
    gfxRenderer::getInstance()->flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto exercise = [](cFakeInput& input, const std::string&) {
        runCreateProfile(input, false);
        runCreateProfile(input, true);
        {
            cProfiles profiles;
            profiles.show(true);
            runDialog(profiles, input);
        }
        runMoregames(input);
        runCredits(input);
        g_backRequested = false;
        delete Engine::cProfile::s_instance;
    };
    return fuzz::fuzzLayouts(data, size, {cCreateProfile::kFileName, cProfiles::kFileName, cMoregames::kFileName, cCredits::kFileName},
                             {}, exercise);
}

// The small dialogs' and the price buttons' readers on an arbitrary
// document: the same text stands for the add-stars, not-enough, gift and
// payment layouts and for the supply prices, and is read as price, upgrade
// and supply buttons. Each runs a few frames with clicks and a back request.
// Nothing may crash or hang, whatever the document says.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/app.h"
#include "gfx/texturesregistry.h"
#include "common/fake_input.h"
#include "gui/pointer.h"
#include "engine/xml/memfiles.h"
#include "gfx/gfx_fixture.h"
#include "gfx/renderer.h"
#include "platform/gpu_recording.h"
#include "resource/resourcemanager.h"
#include "ui/addstarsdialog.h"
#include "ui/pricebutton.h"
#include "ui/selectpaymentmethod.h"
#include "ui/starsdialog.h"
#include "ui/suppliescontrol.h"
#include "xmldocument.h"

namespace {

constexpr const char* kStarsFile = "game/confirmation_nocoins.xml";

void frames(cFakeInput& input, cDialog& dialog)
{
    const Engine::cVector2 points[] = {{0, 0}, {460, 440}, {400, 300}};
    for (int i = 0; i < 8; ++i) {
        input.position = points[i % 3];
        input.down = i % 2 == 0;
        g_backRequested = i == 7;
        updatePointerSnapshot();
        dialog.update(0.1f);
        dialog.render();
        // A frame ends with its queue drawn: an update may then free what the dialog drew (the add-stars hide).
        gfxRenderer::getInstance()->flush();
    }
    g_backRequested = false;
}

void runDialogs(cFakeInput& input)
{
    for (const auto& [price, available] : {std::pair{150, 120}, std::pair{0, 0}}) {
        cStarsDialog stars(kStarsFile, price, available);
        stars.show(true);
        frames(input, stars);
    }
    cAddStarsDialog add;
    for (std::int32_t count : {7, -1}) {
        add.setStars(count);
        add.show(true);
        frames(input, add);
    }
    cSelectPaymentMethod payment;
    payment.show(true);
    frames(input, payment);
    cSuppliesControl supplies;
    for (std::int32_t type = -1; type <= 10; ++type)
        supplies.getPrice(type) += 1;
}

void runButtons(const Engine::iXML& root)
{
    Engine::iXML* first = nullptr;
    std::string name;
    if (!root.getChildAt(0, first, &name))
        return;
    cPriceButton price(1, root);
    cUpgradeButton upgrade(2, &root, name);
    cSupplyButtonWithCounter supply(3, &root, name);
    for (cPriceButton* button : {&price, static_cast<cPriceButton*>(&upgrade), static_cast<cPriceButton*>(&supply)}) {
        button->setPrice(-5);
        button->setPrice(1234567);
        button->setCheckMoney(true);
        button->setGlowActive(true);
        Engine::cVector2 point;
        button->getTopCenter(point);
        button->hitTest({10, 10});
        button->update(0.1f);
        button->render();
        gfxRenderer::getInstance()->flush();
        button->setGlowActive(false);
    }
    supply.refreshCounter(29);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static std::unique_ptr<Platform::gpu::iRecordingDevice> device = Platform::gpu::createRecordingDevice(1024, 768);
    static cRendererScope scope(device.get(), 1024, 768);

    const std::string text(reinterpret_cast<const char*>(data), size);
    test::cMemFileManager files;
    for (const char* name : {kStarsFile, cAddStarsDialog::kFileName, cSelectPaymentMethod::kFileName, cSuppliesControl::kFileName})
        files.add(name, text);
    {
        Engine::cResourceManager resources;
        cFakeInput input;
        TexturesRegistry::destroyInstance();
        runDialogs(input);
        const Engine::cXML root(text.data(), text.size());
        runButtons(root);
        // What the widgets queued is drawn while their textures still exist.
        gfxRenderer::getInstance()->flush();
        TexturesRegistry::destroyInstance();
    }
    device->clearCalls();
    return 0;
}

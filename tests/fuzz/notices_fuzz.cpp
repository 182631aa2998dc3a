// The notices and confirmations from a player's own files: the input holds
// the text that stands for every notice layout ("common/profile_damaged.xml",
// "common/save_refused.xml", "common/write_failed.xml"), then after lines
// "#--" the one for every plain dialog (the "confirmation_*.xml" questions,
// "common/sorrydlg.xml", the question whether to resume a saved mission and
// the end of the campaign), the one for the dialogs that show a
// price ("common/gift_msg.xml" and the not-enough confirmations), the
// lines given in place of the notices' "%s" (a player's name, a reason and a
// folder), and the one for the hero slots' dialogs (the confirmations of an
// extra slot bought for stars or coins, the one for too few stars, and
// "game/slot_availability_view.xml"). Each dialog opens as the game opens it
// and runs a few frames of clicks, the last with a back request. Nothing may
// crash or hang, whatever the files say.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "fuzz/dataset_harness.h"
#include "gfx/renderer.h"
#include "textconv.h"
#include "ui/buyheroslotsdlg.h"
#include "ui/herotowerslotadditional.h"
#include "ui/noticedialog.h"
#include "ui/starsdialog.h"

namespace {

constexpr int kFrames = 8;

void frames(fuzz::cDataSet& dataSet, cDialog& dialog)
{
    dialog.show(true);
    for (int i = 0; i < kFrames; ++i) {
        dataSet.pointerFrame(i, {{400, 300}, {200, 440}, {460, 440}, {600, 440}, {20, 20}});
        g_backRequested = i == kFrames - 1;
        dialog.update(0.25f);
        dialog.render();
        // What the frame queued is drawn while the dialog's textures still exist.
        gfxRenderer::getInstance()->flush();
    }
    g_backRequested = false;
}

/** The lines of the input's texts part, widened; at least three, empty ones where it has fewer. */
std::vector<std::wstring> givenTexts(const std::uint8_t* data, std::size_t size)
{
    const std::string texts = fuzzparts::split(data, size, fuzz::inputs::kNotices.size())[fuzz::inputs::kNoticeTextsPart];
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start <= texts.size()) {
        const std::size_t end = std::min(texts.find('\n', start), texts.size());
        lines.push_back(toWString(texts.substr(start, end - start)));
        start = end + 1;
    }
    lines.resize(std::max<std::size_t>(lines.size(), 3));
    return lines;
}

void runNotices(fuzz::cDataSet& dataSet, const std::vector<std::wstring>& texts)
{
    cNoticeDialog damaged(cMainMenu::kDamagedProfileFile, texts[0]);
    cNoticeDialog refused(cGame::kSaveRefusedFile);
    cNoticeDialog failed(cNoticeDialog::kWriteFailedFile, std::vector<std::wstring>(texts.begin() + 1, texts.end()));
    for (cNoticeDialog* notice : {&damaged, &refused, &failed}) {
        fuzz::show(*notice);
        frames(dataSet, *notice);
    }
}

/** The hero slots' dialogs, as the slots make them: their own reader, no slots behind them. */
void runSlotDialogs(fuzz::cDataSet& dataSet)
{
    cSlotAvailability availability;
    fuzz::show(availability);
    availability.setLevel(12);
    cBuyHeroSlotsByStars byStars(nullptr);
    cBuyHeroSlotsByCoins byCoins(nullptr);
    cNotEnoughDlg notEnough(nullptr);
    for (cBuyHeroSlotsDlgBase* dialog : {static_cast<cBuyHeroSlotsDlgBase*>(&byStars), static_cast<cBuyHeroSlotsDlgBase*>(&byCoins),
                                         static_cast<cBuyHeroSlotsDlgBase*>(&notEnough)})
        dialog->setPrice(150, dialog == &byCoins ? cBuyHeroSlotsDlgBase::kCoins : cBuyHeroSlotsDlgBase::kStars);
    for (cTemplateDialog* dialog : {static_cast<cTemplateDialog*>(&availability), static_cast<cTemplateDialog*>(&byStars),
                                    static_cast<cTemplateDialog*>(&byCoins), static_cast<cTemplateDialog*>(&notEnough)}) {
        dialog->open();
        for (int i = 0; i < kFrames; ++i) {
            // The dialogs' buttons, centred on the screen, and a point beside them.
            dataSet.pointerFrame(i, {{512, 446}, {420, 446}, {600, 446}, {20, 20}});
            g_backRequested = i == kFrames - 1;
            dialog->update(0.25f);
            dialog->render();
            gfxRenderer::getInstance()->flush();
        }
        g_backRequested = false;
        dialog->close();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::fuzzDataSet(data, size, fuzz::inputs::kNotices, [data, size](fuzz::cDataSet& dataSet) {
        runNotices(dataSet, givenTexts(data, size));
        for (const char* file : fuzz::inputs::kNotices[1]) {
            cDialog question(file);
            frames(dataSet, question);
        }
        for (const char* file : fuzz::inputs::kNotices[2])
            for (const auto& [price, available] : {std::pair{150, 120}, std::pair{0, 0}}) {
                cStarsDialog priced(file, price, available);
                frames(dataSet, priced);
            }
        runSlotDialogs(dataSet);
    });
}

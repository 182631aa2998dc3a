/*
 * The bank dialog, built from "bank/bank.xml". createChild adds its page and counter types, and
 * openPage activates one of three guiUnion pages and sets the three tab buttons to match. A
 * cAttentionPulse flashes a balance counter when a purchase lacks currency. Each frame, update
 * steps the pulse, refreshes the unseen-offers badge and the balances from g_gameState, then lets
 * the template dialog report a click.
 */
#include "ui/bankdialog.h"

#include "app/apphelpers.h"
#include "app/gamestate.h"
#include "gui/button.h"
#include "gui/scissors.h"
#include "gui/text.h"
#include "menus/eventdata.h"
#include "menus/tutorial.h"
#include "menus/tutorialmanager.h"
#include "reports.h"
#include "trace.h"
#include "ui/animatedtext.h"
#include "ui/buypage.h"
#include "ui/convertionpage.h"
#include "ui/freepage.h"
#include "ui/noenabledialog.h"
#include "ui/opennextmissionsdialog.h"
#include "xml.h"

#include "safeguards.h"

namespace {

// kPages and kTabs are parallel: index i pairs a page with its tab, and the loops over 3 in
// openPage and update rely on that.
constexpr const char* kPages[] = {cBankDialog::kBuyPage, cBankDialog::kConversionPage, cBankDialog::kFreePage};
constexpr const char* kTabs[] = {"buy", "conversion", "free"};
/** How long a short balance pulses. */
constexpr float kNotEnoughSeconds = 0.7f;

// The widget and the listener data are ignored: the bank getBankDialog returns is closed, and with
// none nothing happens.
void closeBank(guiObject* widget)
{
    (void)widget;
    if (cBankDialog* bank = getBankDialog())
        bank->close();
}

} // namespace

cBankDialog::cBankDialog()
{
    const cEventDataDocument document(kFileName);
    if (document.root() != nullptr)
        load(document.root());
    // Right after loading, the "buy" and "free" tabs are hidden and disabled, so only the other
    // tab buttons can be clicked.
    for (const char* tab : {"buy", "free"}) {
        if (guiObject* button = getChild(tab)) {
            button->setVisibleFlag(false);
            button->setEnabledFlag(false);
        }
    }
    showBalances();
    const cEventDataDocument missions(cOpenNextMissionsDialog::kFileName);
    m_nextMissionsDialog = std::make_unique<cOpenNextMissionsDialog>(missions.root());
    m_noenableDialog = std::make_unique<cNoenableDialog>(Engine::xmlChild(document.root(), "noenable"));
}

cBankDialog::~cBankDialog()
{
    m_nextMissionsDialog.reset();
    m_noenableDialog.reset();
}

guiObject* cBankDialog::createChild(const Engine::iXML* node, const std::string& typeName)
{
    // Names the template dialog builds never reach the bank's own types. Each bank type takes the
    // next child id.
    if (guiObject* standard = cTemplateDialog::createChild(node, typeName))
        return standard;
    if (node == nullptr)
        return nullptr;
    const std::int32_t id = getNextChildId();
    if (typeName == kBuyPage)
        return new cBuyPage(id, *node);
    if (typeName == kConversionPage)
        return new cConvertionPage(id, *node);
    if (typeName == kFreePage)
        return new cFreePage(id, *node);
    if (typeName == "animated_text")
        return new cAnimatedText(id, *node);
    if (typeName == "scissors")
        return new cGuiScissors(id, node);
    return nullptr;
}

void cBankDialog::onLoaded() { addActionListener("close", "release", &closeBank, reinterpret_cast<std::intptr_t>(this)); }

void cBankDialog::open()
{
    cTemplateDialog::open();
    openPage(kBuyPage);
}

void cBankDialog::openPage(const std::string& page)
{
    // open itself calls openPage(kBuyPage). Opening a hidden bank on another page therefore shows
    // buy_page first and logs "show_bank" twice: once for buy_page, then for the requested page.
    if (!isVisible())
        open();
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("show_bank", "tab", page.c_str(), nullptr);
    // All three pages go inactive before the named one is activated. A name that is no page leaves
    // every page inactive and every tab at state 0.
    for (const char* name : kPages)
        if (auto* child = dynamic_cast<guiUnion*>(getChild(name)))
            child->setActive(false);
    if (auto* child = dynamic_cast<guiUnion*>(getChild(page)))
        child->setActive(true);
    for (size_t i = 0; i < 3; ++i)
        if (auto* tab = dynamic_cast<guiButton*>(getChild(kTabs[i])))
            tab->setState(page == kPages[i] ? 1 : 0);
    showTutorialGlow(page);
}

void cBankDialog::showTutorialGlow(const std::string& page)
{
    bool glow = false;
    cTutorialManager* tutorials = getTutorialManager();
    // While the tutorial is incomplete and its step's progress is below 3, a page other than
    // free_page sets progress 1 and turns the glow on, and free_page sets 2 with the glow off.
    // Progress 3 or a completed tutorial keeps the glow off.
    if (tutorials != nullptr && !tutorials->isCompleted(kBankTutorial)) {
        tutorials->start(kBankTutorial);
        cTutorial* step = tutorials->findStep(kBankTutorial);
        if (step != nullptr && step->getProgress() < 3) {
            glow = page != kFreePage;
            step->setProgress(glow ? 1 : 2);
        }
    }
    guiObject* effect = getChild("tutorial_glow_effect");
    // A missing glow widget is logged on every page change.
    if (effect == nullptr) {
        Engine::trace("(EE) %s: no \"tutorial_glow_effect\"", kFileName);
        return;
    }
    effect->setVisibleFlag(glow);
}

void cBankDialog::showNotEnough(const std::string& page, bool openNow)
{
    if (openNow)
        openPage(page);
    // A missing counter, or a child that is not a cAnimatedText, passes null. The pulse then never
    // runs, and update never reopens the page.
    m_attention.start(kNotEnoughSeconds, dynamic_cast<cAnimatedText*>(getChild(page == kBuyPage ? "info_coins" : "info_stars")));
    m_attentionPage = page;
}

void cBankDialog::openNextMissionsDialog() { m_nextMissionsDialog->open(); }

void cBankDialog::openNoenableDialog() { m_noenableDialog->open(); }

cFreePage* cBankDialog::getFreePage() const { return dynamic_cast<cFreePage*>(getChild(kFreePage)); }

std::int32_t cBankDialog::countBadge() const
{
    const cFreePage* page = getFreePage();
    return page != nullptr && !page->isVisible() ? page->countUnseen() : 0;
}

void cBankDialog::showBalances()
{
    if (g_gameState == nullptr)
        return;
    if (auto* stars = dynamic_cast<cAnimatedText*>(getChild("info_stars")))
        stars->setValue(g_gameState->getStars(), true);
    if (auto* coins = dynamic_cast<cAnimatedText*>(getChild("info_coins")))
        coins->setValue(g_gameState->getCoins(), true);
}

std::int32_t cBankDialog::update(float dt)
{
    // When the pulse ends by itself, the page it was for is opened through the accessor's bank,
    // which also shows the bank if it is hidden.
    if (m_attention.isRunning() && !m_attention.update(dt)) {
        if (cBankDialog* bank = getBankDialog())
            bank->openPage(m_attentionPage);
    }
    // The badge is recomputed each frame, and both "number" widgets show only while it is above 0.
    const std::int32_t badge = countBadge();
    if (auto* number = dynamic_cast<guiText*>(getChild("number")))
        number->setText(std::to_wstring(badge));
    for (const char* name : {"number", "number_back"})
        if (guiObject* child = getChild(name))
            child->setVisibleFlag(badge > 0);
    // Balances are set immediately each frame, so the counters match the game state without
    // running.
    showBalances();
    const std::int32_t clicked = cTemplateDialog::update(dt);
    for (size_t i = 0; i < 3; ++i)
        if (clicked != 0 && clicked == getChildId(kTabs[i]))
            openPage(kPages[i]);
    // Any click, including a tab's, stops the pulse early. isRunning is then false, so the page
    // reopening above does not happen.
    if (clicked != 0 && m_attention.isRunning())
        m_attention.stop();
    // Any click returns the dialog's id, no click returns 0.
    return clicked != 0 ? m_id : 0;
}

/*
 * Dialog base whose open and close register it with the global dialogs manager and then switch its
 * union's activity. The destructor also unregisters it. Each call to the manager is skipped when
 * no manager exists.
 */
#include "gui/templatedialog.h"

#include "gui/dialogsmanager.h"
#include "gfx/xmlvalues.h"

#include "safeguards.h"

cTemplateDialog::cTemplateDialog() : guiUnion(0) { guiUnion::setActive(false); }

cTemplateDialog::~cTemplateDialog()
{
    if (g_dialogsManager != nullptr)
        g_dialogsManager->forgetDialog(this);
}

void cTemplateDialog::render() { guiUnion::render(); }

std::int32_t cTemplateDialog::update(float dt) { return guiUnion::update(dt); }

void cTemplateDialog::load(const Engine::iXML* node)
{
    guiUnion::load(node);
    if (node != nullptr)
        gfxReadBool(*node, L"fullscreen", m_fullscreen);
}

void cTemplateDialog::setActive(bool active) { guiUnion::setActive(active); }

void cTemplateDialog::open()
{
    if (g_dialogsManager != nullptr)
        g_dialogsManager->pushDialog(this);
    setActive(true);
}

void cTemplateDialog::close()
{
    if (g_dialogsManager != nullptr)
        g_dialogsManager->removeDialog(this);
    setActive(false);
}

#include "gui/templatedialog.h"

#include "app/dialogsmanager.h"
#include "gfx/xmlvalues.h"

#include "safeguards.h"

cTemplateDialog::cTemplateDialog() : guiObject(0) { setActive(false); }

cTemplateDialog::~cTemplateDialog()
{
    if (g_dialogsManager != nullptr)
        g_dialogsManager->forgetDialog(this);
}

std::int32_t cTemplateDialog::update(float dt)
{
    (void)dt;
    return 0;
}

void cTemplateDialog::load(const Engine::iXML& node) { gfxReadBool(node, L"fullscreen", m_fullscreen); }

void cTemplateDialog::setActive(bool active)
{
    m_visible = active;
    m_enabled = active;
}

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

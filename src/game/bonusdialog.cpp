#include "game/bonusdialog.h"

#include "filemanager.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

cBonusDialog::cBonusDialog()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    // The resource manager hands out an empty document for a file it cannot find.
    if (resources == nullptr || files == nullptr || !files->isIndexed(kFileName)) {
        Engine::trace("(EE) cBonusDialog: the layout %s is missing.", kFileName);
        return;
    }
    const Engine::iXML* document = resources->getXML(kFileName);
    if (document == nullptr)
        return;
    load(*document);
    addObject(new guiButtonEx(kBonusActionId, document, "btnbonusaction"));
    m_manager->setOffset(m_position.x, m_position.y);
    resources->releaseResource(kFileName);
}

cBonusDialog::~cBonusDialog()
{
    // The base would treat a shown dialog as an open one being closed.
    m_shown = false;
}

bool cBonusDialog::update(float dt)
{
    if (!cDialog::update(dt))
        return false;
    if (m_clickedId == kBonusActionId && m_callback1 != nullptr)
        m_callback1(m_context1);
    show(false);
    return true;
}

void cBonusDialog::show(bool on) { m_shown = on; }

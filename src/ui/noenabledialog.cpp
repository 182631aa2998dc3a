/*
 * Wraps a template dialog that closes itself when its "ok" child is clicked and reports any click
 * under its own id.
 */
#include "ui/noenabledialog.h"

#include "safeguards.h"

cNoenableDialog::cNoenableDialog(const Engine::iXML* node)
{
    if (node != nullptr)
        load(node);
}

std::int32_t cNoenableDialog::update(float dt)
{
    const std::int32_t clicked = cTemplateDialog::update(dt);
    if (clicked != 0 && clicked == getChildId("ok"))
        close();
    return clicked != 0 ? m_id : 0;
}

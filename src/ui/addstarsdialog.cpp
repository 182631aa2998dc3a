/*
 * Shows a star count in a dialog whose layout exists only while it is shown: showing reads the
 * layout, keeps the text's template and fills its first number with the stars; hiding drops the
 * widgets.
 */
#include "ui/addstarsdialog.h"

#include "gfx/helpers.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "textconv.h"

#include "safeguards.h"

cAddStarsDialog* g_addStarsDialog = nullptr;

cAddStarsDialog::cAddStarsDialog() = default;

cAddStarsDialog::~cAddStarsDialog() = default;

void cAddStarsDialog::loadLayout()
{
    const Engine::iXML* document = openLayout(kFileName);
    if (document == nullptr)
        return;
    load(*document);
    // The manager takes the widget; this pointer is only a view of it.
    m_text = new guiText(kTextId, document, "text");
    // The unfilled template is kept so each show fills a fresh copy.
    m_template = toString(m_text->getText());
    addObject(m_text);
    m_loaded = true;
    closeLayout(kFileName);
}

void cAddStarsDialog::show(bool on)
{
    cDialog::show(on);
    if (on) {
        if (!m_loaded)
            loadLayout();
        if (m_text != nullptr) {
            std::string text = m_template;
            replaceFirstInt(text, m_stars);
            m_text->setText(charsToWString(text.c_str()));
        }
        return;
    }
    if (m_loaded) {
        m_loaded = false;
        // The pointer is cleared before the manager releases the widget it refers to.
        m_text = nullptr;
        releaseManager();
    }
}

bool cAddStarsDialog::update(float dt)
{
    // Only the button with id 1 closes the dialog.
    if (cDialog::update(dt) && m_clickedId == 1) {
        show(false);
        return true;
    }
    return false;
}

#include "ui/noticedialog.h"

#include "gui/manager.h"
#include "gui/text.h"
#include "xml.h"

#include "safeguards.h"

cNoticeDialog::cNoticeDialog(const char* layoutFile, const std::wstring& name)
{
    const Engine::iXML* layout = openLayout(layoutFile);
    if (layout == nullptr)
        return;
    load(*layout);
    Engine::iXML* node = nullptr;
    if (layout->getChild("text", node) && node != nullptr) {
        m_text = new guiText(kTextId, layout, "text");
        // The text comes from a data file: it is never used as a format.
        std::wstring text = m_text->getText();
        const std::size_t at = text.find(L"%s");
        if (at != std::wstring::npos)
            text.replace(at, 2, name);
        m_text->setText(text);
        m_manager->addObject(m_text);
        m_manager->setOffset(m_position.x, m_position.y);
    }
    closeLayout(layoutFile);
}

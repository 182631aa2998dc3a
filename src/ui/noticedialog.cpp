/*
 * Builds notice dialogs from a layout file whose "text" node has its "%s" markers replaced, in
 * order, by the given texts. It also makes the notice about a failed write of the player's files,
 * which shows a translated reason and the folder path broken into lines.
 */
#include "ui/noticedialog.h"

#include "gui/manager.h"
#include "gui/text.h"
#include "stringmanager.h"
#include "textconv.h"
#include "trace.h"
#include "writereport.h"
#include "xml.h"

#include "safeguards.h"

namespace {

std::wstring translated(const wchar_t* key)
{
    Engine::iStringManager* strings = Engine::iStringManager::s_instance;
    // Without a string manager the key itself is shown.
    return strings != nullptr ? std::wstring(strings->getString(key)) : std::wstring(key);
}

const wchar_t* reasonKey(Engine::eWriteFailure kind)
{
    switch (kind) {
    case Engine::eWriteFailure::DiskFull:
        return L"write_failed_full";
    case Engine::eWriteFailure::NotWritable:
        return L"write_failed_not_writable";
    default:
        return L"write_failed_other";
    }
}

// A path has no spaces where a line could break: it is broken after a '/'
// wherever a line of the dialog would grow too long.
std::wstring brokenPath(const std::wstring& path)
{
    constexpr std::size_t kLine = 30;
    std::wstring out;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < path.size();) {
        // The search starts at at + 1 so that a leading '/' stays inside the current piece; each
        // piece ends just after the next slash.
        const std::size_t slash = path.find(L'/', at + 1);
        const std::size_t end = slash == std::wstring::npos ? path.size() : slash + 1;
        // A break is never put at the start of a line, so a single piece longer than 30 characters
        // stays whole. With 25 characters already on a line, a 10-character piece goes onto a new
        // line because 35 > 30.
        if (out.size() > lineStart && out.size() - lineStart + (end - at) > kLine) {
            out += L'\n';
            lineStart = out.size();
        }
        out.append(path, at, end - at);
        at = end;
    }
    return out;
}

} // namespace

cNoticeDialog::cNoticeDialog(const char* layoutFile, const std::wstring& name)
    : cNoticeDialog(layoutFile, std::vector<std::wstring>{name})
{
}

std::unique_ptr<cNoticeDialog> cNoticeDialog::takeWriteFailureNotice(bool newCauseOnly)
{
    Engine::sWriteFailure failure;
    if (!Engine::takeUntoldWriteFailure(failure, newCauseOnly))
        return nullptr;
    Engine::trace(" --- Telling the player that progress could not be saved in %s", failure.folder.c_str());
    auto notice = std::make_unique<cNoticeDialog>(
        kWriteFailedFile, std::vector<std::wstring>{translated(reasonKey(failure.kind)), brokenPath(toWString(failure.folder))});
    // A layout that cannot be read leaves the notice inactive, and the caller gets null.
    if (!notice->isActive())
        return nullptr;
    notice->show(true);
    return notice;
}

cNoticeDialog::cNoticeDialog(const char* layoutFile, const std::vector<std::wstring>& texts)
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
        std::size_t at = 0;
        for (const std::wstring& value : texts) {
            // The search resumes after the inserted value, so a "%s" inside a value is never
            // replaced. Texts beyond the last marker are ignored, and markers beyond the last text
            // stay as they are.
            at = text.find(L"%s", at);
            if (at == std::wstring::npos)
                break;
            text.replace(at, 2, value);
            at += value.size();
        }
        m_text->setText(text);
        m_manager->addObject(m_text);
        m_manager->setOffset(m_position.x, m_position.y);
    }
    // Every path that got a layout from openLayout reaches this close, with or without a "text"
    // node.
    closeLayout(layoutFile);
}

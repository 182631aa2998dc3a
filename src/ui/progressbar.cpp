/*
 * Keeps the loading screen. The first setVisible(true) reads the layout file once, building
 * background images and a tip text in a widget manager, plus logo, progress and frame sprites.
 * Every setVisible call schedules a black clear for the next render. setProgress narrows the
 * progress sprite's rectangle from the full one saved at load. render draws the manager, then the
 * progress, frame and logo sprites, in that order.
 */
#include "ui/progressbar.h"

#include <cmath>

#include "filemanager.h"
#include "gfx/renderer.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/image.h"
#include "gui/manager.h"
#include "gui/text.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "xml.h"

#include "safeguards.h"

cProgressBar* g_progressBar = nullptr;

namespace {

constexpr std::int32_t kBackgroundId = 0;
constexpr std::int32_t kTipId = 1;

} // namespace

cProgressBar::cProgressBar() : m_manager(std::make_unique<guiManager>()) {}

cProgressBar::~cProgressBar() = default;

void cProgressBar::setVisible(bool visible)
{
    // Loading happens before the flag flips, and only when showing, so hiding alone never reads
    // the file.
    if (visible)
        load();
    m_visible = visible;
    m_clearPending = true;
}

void cProgressBar::load()
{
    if (m_loaded)
        return;
    Engine::iFileManager* files = Engine::iFileManager::s_instance;
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    // m_loaded stays false on this path, so a later call tries again.
    if (files == nullptr || resources == nullptr || !files->isIndexed(kFileName))
        return;
    Engine::iXML* document = resources->getXML(kFileName);
    if (document == nullptr)
        return;
    Engine::iXML* node = nullptr;
    if (document->getChild("background", node) && node != nullptr) {
        Engine::iXML* entry = nullptr;
        for (std::size_t i = 0; node->getChildAt(i, entry); ++i)
            if (entry != nullptr)
                m_manager->addObject(new guiImage(kBackgroundId, *entry));
    }
    node = nullptr;
    if (document->getChild("tip", node) && node != nullptr) {
        m_manager->addObject(new guiText(kTipId, *node));
        Engine::iXML* entry = nullptr;
        // Only entries with non-empty text become tips; the same node also built the tip widget
        // above.
        for (std::size_t i = 0; node->getChildAt(i, entry); ++i)
            if (entry != nullptr && !entry->getAttribute(L"text").empty())
                m_tips.push_back(entry->getAttribute(L"text"));
    }
    m_logo = std::make_unique<gfxSprite>(document, "logo_text");
    m_progress = std::make_unique<gfxSprite>(document, "progress");
    // The unclipped rectangle is saved once, and each setProgress scales a copy of it rather than
    // the current one.
    m_progress->getRect(m_fullProgressRect);
    m_frame = std::make_unique<gfxSprite>(document, "frame");
    // The widgets and sprites are built by this point, so the document is released.
    resources->releaseResource(kFileName);
    m_loaded = true;
}

void cProgressBar::setProgress(float value)
{
    // Before the layout there is no image to cut.
    if (!m_visible || !m_loaded)
        return;
    const auto percent = static_cast<std::int32_t>(std::ceil(value * 100.0f));
    // Calls within the same whole percent are skipped, except at 100 or above, which always
    // reapply; for example, 0.421 and 0.425 both round up to 43.
    if (percent == m_lastPercentage && percent < 100)
        return;
    m_lastPercentage = percent;
    gfxRect rect = m_fullProgressRect;
    // The width scales by the raw value, not the rounded percent: 0.5 on a 300-wide rect gives
    // 150.
    rect.width *= value;
    m_progress->setRect(rect);
}

void cProgressBar::showRandomText()
{
    if (m_tips.empty())
        return;
    const std::int32_t index = Engine::randomInt(0, static_cast<std::int32_t>(m_tips.size()));
    setText(m_tips[static_cast<std::size_t>(index)]);
}

void cProgressBar::setText(const std::wstring& text)
{
    if (!m_visible)
        return;
    if (auto* tip = dynamic_cast<guiText*>(m_manager->getObject(kTipId)))
        tip->setText(text);
}

void cProgressBar::reloadTextures()
{
    m_manager->reload();
    for (const auto* image : {&m_progress, &m_frame, &m_logo})
        if (*image)
            (*image)->reload();
}

void cProgressBar::render()
{
    if (m_clearPending) {
        m_clearPending = false;
        // Clears even while hidden, so hiding the bar blanks the screen once.
        gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (!m_visible || !m_loaded)
        return;
    m_manager->render();
    m_progress->drawSelf();
    m_frame->drawSelf();
    m_logo->drawSelf();
}

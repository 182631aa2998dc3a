/*
 * Runs one effect at a time, picked by comparing a value with stage thresholds. The XML
 * constructor reads the stages and sorts them in ascending order. update then picks the first
 * threshold above the value and replaces the owned emitter only when the stage changes.
 * setPosition moves the running emitter and render draws it. The emitter is deleted when it is
 * replaced, when the value passes every threshold, and on destruction.
 */
#include "ui/burn.h"

#include <algorithm>

#include "gfx/xmlvalues.h"
#include "ui/emitter.h"
#include "ui/explodingmanager.h"
#include "xml.h"

cBurn::cBurn(const Engine::iXML* node)
{
    Engine::iXML* entry = nullptr;
    for (size_t i = 0; node != nullptr && node->getChildAt(i, entry); ++i) {
        if (entry == nullptr)
            continue;
        cBurnStage stage;
        gfxReadFloat(*entry, L"threshold", stage.threshold);
        gfxReadString(*entry, L"effect", stage.effect);
        m_stages.push_back(stage);
    }
    // A stable sort keeps equal thresholds in layout order, so find_if picks the one listed first.
    std::stable_sort(m_stages.begin(), m_stages.end(),
                     [](const cBurnStage& a, const cBurnStage& b) { return a.threshold < b.threshold; });
    m_stageCount = static_cast<std::int32_t>(m_stages.size());
}

cBurn::~cBurn()
{
    delete m_emitter;
}

void cBurn::update(float value)
{
    // With thresholds 0.3 and 0.6, a value of 0.2 gives index 0 and 0.5 gives index 1. A value of
    // 0.6 gives none, because 0.6 > 0.6 is false.
    const auto found = std::find_if(m_stages.begin(), m_stages.end(),
                                    [value](const cBurnStage& stage) { return stage.threshold > value; });
    if (found == m_stages.end()) {
        if (m_active != 0) {
            delete m_emitter;
            m_emitter = nullptr;
            m_stage = -1;
            m_active = 0;
        }
        return;
    }
    const auto index = static_cast<std::int32_t>(found - m_stages.begin());
    // Staying in the same stage leaves the running emitter alone, so its effect is not restarted
    // on every call.
    if (m_active != 0 && m_stage == index)
        return;
    m_active = 1;
    m_stage = index;
    cExplodingManager* effects = getExplodingManager();
    // Without an effects manager, started is null: the previous emitter is deleted while the new
    // stage still counts as active.
    cEmitter* started = effects != nullptr ? effects->createEffectIfVisible(found->effect.c_str(), m_position, false) : nullptr;
    // This check keeps an emitter from being deleted when it is the one just handed back.
    if (started != m_emitter) {
        delete m_emitter;
        m_emitter = started;
    }
}

void cBurn::render()
{
    if (m_emitter != nullptr)
        m_emitter->render(-1);
}

void cBurn::setPosition(const float* xy)
{
    m_position[0] = xy[0];
    m_position[1] = xy[1];
    if (m_emitter != nullptr)
        m_emitter->setOffset(m_position);
}

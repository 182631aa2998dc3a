/*
 * Maps shop column type numbers to their names and gives each shop column page a glow effect and
 * an enabled state once its node has loaded.
 */
#include "ui/shopcolumns.h"

#include "ui/emitter.h"
#include "ui/explodingmanager.h"

#include "safeguards.h"

std::string shopColumnTypeToString(std::int32_t type)
{
    static const char* const kNames[] = {"towers", "supplies", "collections", "base_upgrades"};
    // Out-of-range types give an empty string rather than reading past the table.
    if (type < 0 || type >= static_cast<std::int32_t>(sizeof kNames / sizeof kNames[0]))
        return {};
    return kNames[type];
}

cShopColumnPage::cShopColumnPage(std::int32_t id, cTabbedControlBase* control, std::string name)
    : cTabbedControlPageBase(id, control, std::move(name))
{
}

cShopColumnPage::~cShopColumnPage() = default;

void cShopColumnPage::load(const Engine::iXML* node)
{
    cTabbedControlPageBase::load(node);
    // The previous glow goes first; without an exploding manager, or when the effect does not
    // start, the page has none.
    m_glow.reset();
    if (cExplodingManager* effects = getExplodingManager())
        m_glow.reset(effects->createEffectIfVisible(kGlowEffect, nullptr, false));
    setPageEnabled(true);
}

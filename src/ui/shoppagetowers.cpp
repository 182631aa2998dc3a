#include "ui/shoppagetowers.h"

#include "safeguards.h"

cPageTowers::cPageTowers(std::int32_t id, cTabbedControlBase* control, std::string name)
    : cShopColumnPage(id, control, std::move(name))
{
}

cPageTowers::~cPageTowers() = default;

#include "ui/herocollectionpage.h"

#include "safeguards.h"

cHeroTowersCollectionPage::cHeroTowersCollectionPage(std::int32_t id, cTabbedControlBase* control, std::string name)
    : cShopColumnPage(id, control, std::move(name))
{
}

cHeroTowersCollectionPage::~cHeroTowersCollectionPage() = default;

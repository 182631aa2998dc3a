#pragma once

#include <cstdint>
#include <string>

#include "ui/shopcolumns.h"

/**
 * The shop's hero collection and deck column ("collections"). For now a
 * plain column page: it shows the widgets its node builds.
 */
class cHeroTowersCollectionPage : public cShopColumnPage {
public:
    cHeroTowersCollectionPage(std::int32_t id, cTabbedControlBase* control, std::string name);
    ~cHeroTowersCollectionPage() override;

    cHeroTowersCollectionPage(const cHeroTowersCollectionPage&) = delete;
    cHeroTowersCollectionPage& operator=(const cHeroTowersCollectionPage&) = delete;
};

#pragma once

#include <cstdint>
#include <string>

#include "ui/shopcolumns.h"

/**
 * The shop's tower upgrades column ("towers"). For now a plain column page:
 * it shows the widgets its node builds.
 */
class cPageTowers : public cShopColumnPage {
public:
    cPageTowers(std::int32_t id, cTabbedControlBase* control, std::string name);
    ~cPageTowers() override;

    cPageTowers(const cPageTowers&) = delete;
    cPageTowers& operator=(const cPageTowers&) = delete;
};

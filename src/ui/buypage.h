#pragma once

#include <cstdint>
#include <string>

#include "ui/offerspage.h"

/** The bank's page of packs for real money, one "btn_buy" group per pack, on a slider. */
class cBuyPage : public cOffersPage {
public:
    /** Without a "buy_slider" child the page stays empty. */
    cBuyPage(std::int32_t id, const Engine::iXML& node);
    ~cBuyPage() override;

    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;
};

#pragma once

#include <cstdint>
#include <string>

#include "ui/offerspage.h"

/** The bank's page of currency conversions and packs, on a slider. */
class cConvertionPage : public cOffersPage {
public:
    /** Without a "convertion_slider" child the page stays empty. */
    cConvertionPage(std::int32_t id, const Engine::iXML& node);
    ~cConvertionPage() override;

    void setActive(bool active) override;
    /** "conversion" offers by their "type", and "btn_buy" packs; both go on the slider. */
    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;

private:
    guiObject* createConversion(const Engine::iXML& node);
};

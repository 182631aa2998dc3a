#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/union.h"

class cSlider;

/** The bank's page of currency conversions and packs, on a slider. */
class cConvertionPage : public guiUnion {
public:
    /** Without a "convertion_slider" child the page stays empty. */
    cConvertionPage(std::int32_t id, const Engine::iXML& node);
    ~cConvertionPage() override;

    void render() override;
    /** The slider first (a moving strip takes the input), then the page: its own id when a child was clicked. */
    std::int32_t update(float dt) override;
    void updateLayout() override;
    void setActive(bool active) override;
    /** "conversion" offers by their "type", and "btn_buy" packs; both go on the slider. */
    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;

    cSlider* getSlider() const { return m_slider.get(); }

private:
    guiObject* createConversion(const Engine::iXML& node);

    std::unique_ptr<cSlider> m_slider;
};

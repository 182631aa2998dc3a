#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/union.h"

class cSlider;

/** The bank's page of packs for real money, one "btn_buy" group per pack, on a slider. */
class cBuyPage : public guiUnion {
public:
    /** Without a "buy_slider" child the page stays empty. */
    cBuyPage(std::int32_t id, const Engine::iXML& node);
    ~cBuyPage() override;

    void render() override;
    /** The slider first (a moving strip takes the input), then the page: its own id when a child was clicked. */
    std::int32_t update(float dt) override;
    void updateLayout() override;
    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;

    cSlider* getSlider() const { return m_slider.get(); }

private:
    std::unique_ptr<cSlider> m_slider;
};

/** The node's "purchase_key" through the catalog's current payments group. */
std::string resolvePackKey(const Engine::iXML& node);

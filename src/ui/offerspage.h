#pragma once

#include <cstdint>
#include <memory>

#include "gui/union.h"

class cSlider;
class cConfigurableGuiUnion;
namespace Engine {
class iXML;
}

/** A bank page whose offers sit on one slider, drawn over the page and given the input first. */
class cOffersPage : public guiUnion {
public:
    ~cOffersPage() override;

    void render() override;
    /** The slider first (a moving strip takes the input), then the page: its own id when a child was clicked. */
    std::int32_t update(float dt) override;
    void updateLayout() override;

    cSlider* getSlider() const { return m_slider.get(); }

protected:
    explicit cOffersPage(std::int32_t id);

    /**
     * Without the slider's child the page stays empty. The derived page's
     * constructor calls this, so that loading reaches its own createChild.
     */
    void loadWithSlider(const Engine::iXML& node, const char* sliderTag);
    /** A "btn_buy" group: a pack for real money under the node's key. */
    cConfigurableGuiUnion* createPack(const Engine::iXML& node);

private:
    std::unique_ptr<cSlider> m_slider;
};

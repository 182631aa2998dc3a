#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/union.h"
#include "ui/shopcolumns.h"

class cSlider;

/**
 * A shop column on which the player buys supplies for coins: a slider of
 * supply widgets. The shop's column factory does not build it; it is ready
 * to be offered as a column.
 */
class cSuppliesColumnPage : public cShopColumnPage {
public:
    cSuppliesColumnPage(std::int32_t id, cTabbedControlBase* control, std::string name);
    ~cSuppliesColumnPage() override;

    /** Only a node with "supply_slider" loads: the slider, the page, then the slider arranges the items. */
    void load(const Engine::iXML* node) override;
    /** The standard widgets; a child tagged "suppl" becomes a supply widget on the slider. */
    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;
    /** Nothing while the column is locked; else the slider, then the page. */
    std::int32_t update(float dt) override;
    void render() override;
    void updateLayout() override;

    cSlider* getSlider() const { return m_slider.get(); }

    cSuppliesColumnPage(const cSuppliesColumnPage&) = delete;
    cSuppliesColumnPage& operator=(const cSuppliesColumnPage&) = delete;

private:
    std::unique_ptr<cSlider> m_slider;
};

/**
 * One supply on the supplies column: its icon (grey until the supply is
 * available), its price, the number owned and "buy".
 */
class cSupplyWidget : public guiUnion {
public:
    cSupplyWidget(std::int32_t id, const Engine::iXML& node);
    ~cSupplyWidget() override;

    std::int32_t update(float dt) override;
    /** The first purchase makes the supply available for nothing; later ones cost its price. */
    virtual void buy();

    std::int32_t getType() const { return m_type; }
    const std::string& getUnlockEffect() const { return m_unlockEffect; }

    cSupplyWidget(const cSupplyWidget&) = delete;
    cSupplyWidget& operator=(const cSupplyWidget&) = delete;

private:
    void showState(bool available);

    std::int32_t m_type = 0;
    std::string m_unlockEffect;
};

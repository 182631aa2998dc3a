#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog.h"

class guiText;

/**
 * Offers something for a price in stars: with enough stars a description
 * showing the price and the balance between a buy and a cancel button,
 * otherwise a notice that the stars are short with a single button. The
 * left and right buttons (ids 1 and 2) run the owner's two callbacks.
 *
 * The layout's texts are never used as formats: their first "%d" is the
 * price and the second the balance (the notice has the price only).
 */
class cBuyHeroDlg : public cDialog {
public:
    static constexpr std::int32_t kDescriptionId = 100;
    static constexpr std::int32_t kInsufficientId = 101;

    /** Without a node only the fields are set: the dialog has nothing to show. */
    explicit cBuyHeroDlg(const Engine::iXML* node);
    ~cBuyHeroDlg() override;
    /** The dialog's show; when shown, the texts and buttons follow the stars against the price. */
    void show(bool visible) override;

    void setPrice(std::int32_t price) { m_price = price; }
    std::int32_t getPrice() const { return m_price; }
    guiText* getDescriptionText() const { return m_descriptionText; }
    guiText* getInsufficientText() const { return m_insufficientText; }
    guiButtonEx* getLeftButton() const { return m_leftButton; }
    guiButtonEx* getRightButton() const { return m_rightButton; }
    guiButtonEx* getCenterButton() const { return m_centerButton; }
    guiButtonEx* getRightCenterButton() const { return m_rightCenterButton; }
    guiButtonEx* getCloseButton() const { return m_closeButton; }

private:
    template <class Widget>
    Widget* addChild(const Engine::iXML& node, std::int32_t id, const char* name);

    std::int32_t m_price = 0;
    /** The widgets below are owned by the dialog's widget manager; null when the layout lacks them. */
    guiText* m_descriptionText = nullptr;
    guiText* m_insufficientText = nullptr;
    std::string m_descriptionFormat;
    std::string m_insufficientFormat;
    guiButtonEx* m_centerButton = nullptr;
    guiButtonEx* m_rightCenterButton = nullptr;
    guiButtonEx* m_closeButton = nullptr;
};

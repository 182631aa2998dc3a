#pragma once

#include <cstdint>

#include "ui/dialog.h"

class guiText;

/**
 * The dialog for not having enough of a currency (and for gift messages): a
 * text whose first "%d" shows what the player has and whose second shows
 * what is needed. A layout with "btnbuystars" arranges its buttons by
 * whether the player can afford it: when not, the left button is hidden and
 * the right one gives way to "btnrightcenter".
 */
class cStarsDialog : public cDialog {
public:
    static constexpr std::int32_t kTextId = 100;
    static constexpr std::int32_t kBuyStarsId = 101;

    /** Loads the layout file when it exists. */
    cStarsDialog(const char* layoutFile, std::int32_t price, std::int32_t available);
    ~cStarsDialog() override;

    /** The base update; a click on the buy-stars button runs the left callback too. */
    bool update(float dt) override;
    /** The base layout, then the text and the buttons as price and balance say. */
    void load(const Engine::iXML& node);

    guiText* getText() const { return m_text; }
    std::int32_t getPrice() const { return m_price; }
    std::int32_t getAvailable() const { return m_available; }

private:
    void arrangeButtons(const Engine::iXML& node);

    /** Owned by the manager. */
    guiText* m_text = nullptr;
    std::int32_t m_price;
    std::int32_t m_available;
};

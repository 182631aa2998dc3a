#pragma once

#include <cstdint>

#include "app/resourceloader.h"

/**
 * The screen of mode 4, the extended shop, opened over the screen it came
 * from (2 the selection, 3 a mission). This form has no columns yet: once
 * its resources are loaded it closes again and the application goes back to
 * the mode it was opened from, whose screen was never unloaded.
 */
class cShopExtendedView : public cResourceLoader {
public:
    /** Reads the precache section "shop_extended_view". */
    cShopExtendedView();
    ~cShopExtendedView() override;

    void precache() override;
    /** The base's loading; once done, the shop closes. */
    bool loadPending() override;

    void setOpenedFrom(std::int32_t mode) { m_openedFrom = mode; }
    std::int32_t getOpenedFrom() const { return m_openedFrom; }
    /** Set when the shop was opened with the next mission already loaded. */
    void setContinueAllowed(bool allowed) { m_continueAllowed = allowed; }
    bool isContinueAllowed() const { return m_continueAllowed; }

    /**
     * A purchase lacks stars (coins): with flash set, the shop's counter
     * "info_stars" ("info_coins") pulses. This form of the shop has no
     * counters yet, so nothing shows.
     */
    static void notEnoughStars(bool flash);
    static void notEnoughCoins(bool flash);

    cShopExtendedView(const cShopExtendedView&) = delete;
    cShopExtendedView& operator=(const cShopExtendedView&) = delete;

private:
    /** Leaves mode 4 for the mode the shop was opened from. */
    void close();

    std::int32_t m_openedFrom = 2;
    bool m_continueAllowed = false;
};

/** The extended shop, created during the splash. */
extern cShopExtendedView* g_shopExtendedView;

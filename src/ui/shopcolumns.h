#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/tabbedcontrol.h"

class cEmitter;

/** Shop column types, as the "type" of a column names them. */
constexpr std::int32_t kShopColumnTowers = 0;
constexpr std::int32_t kShopColumnSupplies = 1;
constexpr std::int32_t kShopColumnCollections = 2;
constexpr std::int32_t kShopColumnBaseUpgrades = 3;

/**
 * The name of a shop column type: "towers", "supplies", "collections",
 * "base_upgrades"; empty for any other value. Screens write it into
 * "shop_last_opened_page" to open the shop on that column.
 */
std::string shopColumnTypeToString(std::int32_t type);

/**
 * The base of every shop column: a tab page named after its column type,
 * with a "glow_armory" effect that a lesson may draw over its tab button.
 * The base upgrades column is a plain page: it shows what its node builds,
 * and its locked state only shows as the shop's overlay.
 */
class cShopColumnPage : public cTabbedControlPageBase {
public:
    static constexpr const char* kGlowEffect = "glow_armory";

    cShopColumnPage(std::int32_t id, cTabbedControlBase* control, std::string name);
    ~cShopColumnPage() override;

    /** The page's load, a new glow effect (there may be none) and the page enabled. */
    void load(const Engine::iXML* node) override;

    /** The glow over the tab button; null when the effect could not start. */
    cEmitter* getGlow() const { return m_glow.get(); }

    cShopColumnPage(const cShopColumnPage&) = delete;
    cShopColumnPage& operator=(const cShopColumnPage&) = delete;

private:
    std::unique_ptr<cEmitter> m_glow;
};

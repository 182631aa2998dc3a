#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/shopcolumns.h"

class cPageTower;

/**
 * The shop's tower upgrades column ("towers"): five selector buttons (ids
 * 100 to 104, each showing tower page id - 100) over the tower page of the
 * current world. The last page shown is the profile's and comes back at the
 * next load.
 */
class cPageTowers : public cShopColumnPage {
public:
    static constexpr std::int32_t kFirstSelectorId = 100;
    static constexpr std::int32_t kSelectorCount = 5;

    cPageTowers(std::int32_t id, cTabbedControlBase* control, std::string name);
    ~cPageTowers() override;

    /** The entry of the current world's number; nothing without one. */
    void load(const Engine::iXML* node) override;
    /** 0 while the column is locked; else the clicked id (a selector shows its page). */
    std::int32_t update(float dt) override;
    void render() override;

    /** Stores the index as the last page shown and shows that page. */
    void selectTower(std::uint32_t index, bool immediately);

    cPageTower* getTowerPage() const { return m_page.get(); }

    cPageTowers(const cPageTowers&) = delete;
    cPageTowers& operator=(const cPageTowers&) = delete;

private:
    void syncOffset();

    std::unique_ptr<cPageTower> m_page;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/towerslist.h"

class guiText;

/**
 * The hero collection of the hero page: every collected hero tower in order.
 * A tower dropped on it is inserted, before the nearest item or after it when
 * the point lies right of its centre; its caption counts the slots.
 */
class cHeroCollection : public cTowersListControl {
public:
    cHeroCollection();
    ~cHeroCollection() override;

    void render() override;
    void update(float dt) override;
    void layout(const Engine::cVector2& centre, const gfxIntPair& size) override;
    bool dropTower(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced) override;
    void replaceDraggedTower(bool accepted, const cHeroTowerProperties& displaced) override;
    void showDragOver(const Engine::cVector2& point) override;
    std::int32_t getMoveTargetIndex() const override;
    void buildSlots(const Engine::iXML* node) override;
    void fillSlots() override;
    cHeroTowerProperties placeTower(std::int32_t index, const cHeroTowerProperties& tower) override;
    /** The profile's "hero_towers_in_collection_additional". */
    std::int32_t getAdditionalSlotsCount() const override;

    guiText* getCaption() const { return m_caption.get(); }

private:
    /** Where a tower at the point lands: -2 nowhere, else the insertion index. */
    std::int32_t insertionIndex(const Engine::cVector2& point) const;

    std::unique_ptr<guiText> m_caption;
    Engine::cVector2 m_captionPosition;
    std::wstring m_captionTemplate;
};

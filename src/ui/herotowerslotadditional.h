#pragma once

#include <cstdint>
#include <string>

#include "gui/buttonex.h"
#include "gui/templatedialog.h"
#include "ui/extradeckslots.h"

class cHeroSlots;

/**
 * The button of an extra hero slot: its price in stars (state 0) or coins
 * (state 1), or locked (state 2) while an earlier extra slot is still for
 * sale. Only the next extra slot in order can be bought.
 */
class cHeroTowerSlotAdditional : public guiButtonEx {
public:
    static constexpr std::int32_t kStars = kExtraSlotStars;
    static constexpr std::int32_t kCoins = kExtraSlotCoins;
    static constexpr std::int32_t kLocked = kExtraSlotLocked;

    /**
     * The button from the named child of the "hero" node; prices from its
     * "slots_settings"/"additional_slots" child at the extra slot's index.
     * extraSlots limits the bought entries counted to those the layout holds.
     */
    cHeroTowerSlotAdditional(std::int32_t id, const Engine::iXML& hero, const std::string& child, std::int32_t extraSlotIndex,
                             std::int32_t extraSlots);
    ~cHeroTowerSlotAdditional() override;

    /** Glows while showing the stars price during the lesson on buying a slot. */
    std::int32_t update(float dt) override;
    /** Opens the owner's dialog for the button's state; nothing without an owner or when locked. */
    void onRelease(cHeroSlots* owner) const;

    std::int32_t m_priceCoins = 0;
    std::int32_t m_priceStars = 0;
    std::int32_t m_extraSlotIndex = 0;
};

/** A small notice with a number; built with the hero slots, opened by nothing. */
class cSlotAvailability : public cTemplateDialog {
public:
    static constexpr const char* kFileName = "game/slot_availability_view.xml";

    cSlotAvailability();
    ~cSlotAvailability() override;
    void onLoaded() override;
    /** "level_txt" shows the number. */
    void setLevel(std::int32_t number);

private:
    static void onClose(guiObject* widget);
};

/** Loads a dialog layout file into the dialog; a missing or broken file leaves it empty (traced). */
void loadDialogLayout(cTemplateDialog& dialog, const char* fileName);

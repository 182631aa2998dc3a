#pragma once

#include <cstdint>
#include <string>

#include "gui/templatedialog.h"

/**
 * Sells the locked missions of the current world for coins: its
 * "description" tells how many missions, their price and the coins held at
 * its "%d"s; "buy" pays and unlocks them, "close" goes back.
 */
class cOpenNextMissionsDialog : public cTemplateDialog {
public:
    static constexpr const char* kFileName = "game/buy_next_missions.xml";
    static constexpr const char* kKeyFormat = "buyWorldMissions%d";

    /** How the dialog reaches the world's missions, which the mission selection owns. */
    struct sWorldHooks {
        /** The missions of the world index's level file. */
        std::int32_t (*missionCount)(std::int32_t worldIndex) = nullptr;
        /** Lifts the world's mission limit. */
        void (*unlockWorld)(std::int32_t worldIndex) = nullptr;
    };

    /** Loaded from the node; null leaves it empty. */
    explicit cOpenNextMissionsDialog(const Engine::iXML* node);

    void open() override;
    /** Refreshes the text, then handles "close" and "buy"; the dialog's own id when a child was clicked, else 0. */
    std::int32_t update(float dt) override;

    /** The catalog key of the world index's missions. */
    static std::string purchaseKey(std::int32_t worldIndex);
    static void setWorldHooks(const sWorldHooks& hooks);
    static const sWorldHooks& getWorldHooks();

    const std::wstring& getDescriptionTemplate() const { return m_descriptionTemplate; }

private:
    void refreshText();
    void buy();

    std::wstring m_descriptionTemplate;
};

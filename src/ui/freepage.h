#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/union.h"
#include "menus/eventmanager.h"

class cSlider;
class cConfigurableGuiUnion;

/**
 * The bank's page of what the player gets without paying: the free-money
 * offers and the rewarded achievements among the events, each an item of a
 * slider named by its event's id. The page listens to the event manager and
 * follows its events; "no_free" shows once the list became empty.
 */
class cFreePage : public guiUnion, public iEventHandler {
public:
    /** The free-money offer that is never listed. */
    static constexpr const char* kTapjoy = "tapjoy";
    static constexpr const char* kSection = "free_page";

    /** Without a "supply_slider" child the page stays empty and does not listen. */
    cFreePage(std::int32_t id, const Engine::iXML& node);
    ~cFreePage() override;

    void render() override;
    /** A pending re-layout, the seen flags while visible, then the slider and the page. */
    std::int32_t update(float dt) override;
    void updateLayout() override;
    void onEvent(cEventInfo* event, std::int32_t kind) override;

    /** Listed offers whose events are not seen yet. */
    std::int32_t countUnseen() const;
    cSlider* getSlider() const { return m_slider.get(); }
    bool isChanged() const { return m_changed; }

private:
    void removeItem(const std::string& key);
    void onAchievement(cEventInfo& event, std::int32_t kind, const std::string& key);
    void onFreeMoney(cEventInfo& event, std::int32_t kind, const std::string& key);
    void addItem(cConfigurableGuiUnion* item, const std::string& key);
    void markSeen();

    std::unique_ptr<cSlider> m_slider;
    /** Not owned. */
    const Engine::iXML* m_description = nullptr;
    bool m_changed = false;
};

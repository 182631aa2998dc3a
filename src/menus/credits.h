#pragma once

#include <cstdint>
#include <string>

#include "gui/templatedialog.h"
#include "vector2.h"

class guiUnion;

/**
 * The authors' list of "mainmenu/credits.xml" scrolling upward at "speed"
 * units a second; it closes itself at the end or on its "close" child, and
 * how far the player watched becomes the progress of achievement 13.
 */
class cCredits : public cTemplateDialog {
public:
    static constexpr const char* kFileName = "mainmenu/credits.xml";
    static constexpr std::int32_t kAchievementId = 13;
    static constexpr float kDefaultSpeed = 15.0f;

    /** Loads the layout; reports "show_credits". */
    cCredits();
    ~cCredits() override;

    /** One frame of scrolling; the clicked child's id (0 none). */
    std::int32_t update(float dt) override;
    /** The standard types, and "scissors" and "authors". */
    guiObject* createChild(const Engine::iXML* node, const std::string& typeName) override;
    /** Closes, rewinds the authors and records how far they were watched. */
    void close() override;

    float getScrollOffset() const { return m_scrollOffset; }
    std::int32_t getAuthorsHeight() const { return m_authorsHeight; }
    float getSpeed() const { return m_speed; }
    std::int32_t getCloseId() const { return m_closeId; }
    const guiUnion* getAuthors() const { return m_authors; }
    /** The progress a close at the current scroll records, within 0 to 100; -1 when it records none. */
    std::int32_t watchedPercent() const;

private:
    /** Owned by the dialog as its child. */
    guiUnion* m_authors = nullptr;
    float m_scrollOffset = 0.0f;
    std::int32_t m_authorsHeight = 0;
    float m_speed = kDefaultSpeed;
    Engine::cVector2 m_authorsStart;
    std::int32_t m_closeId = 0;
};

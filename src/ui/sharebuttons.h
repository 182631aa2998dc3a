#pragma once

#include <cstdint>
#include <string>

#include "gui/buttonex.h"

/**
 * The buttons that share the game with friends: each keeps the link and the
 * (translated) text of its "message" child. The link and text are only
 * kept; no screen builds these buttons.
 */

/** Reports a click from every pointer change over it, whatever the button itself reports. */
class cFacebookButton : public guiButtonEx {
public:
    cFacebookButton(std::int32_t id, const Engine::iXML& node);
    /** The parent's child of that name; a missing child leaves an unloaded button. */
    cFacebookButton(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cFacebookButton() override;

    std::int32_t update(float dt) override;
    bool onMouseButton(bool down) override;
    /** Reads only "url" and "body" of "message" (the base constructors load the button) and becomes g_facebookButton. */
    void load(const Engine::iXML& node) override;

    const std::string& getUrl() const { return m_url; }
    const std::string& getBody() const { return m_body; }

private:
    std::string m_url;
    std::string m_body;
};

/** Never reports a click, and as a plain button underneath it never toggles. */
class cTwitterButton : public guiCheckBox {
public:
    /** Becomes g_twitterButton. */
    cTwitterButton(std::int32_t id, const Engine::iXML& node);
    cTwitterButton(std::int32_t id, const Engine::iXML* parent, const std::string& child);
    ~cTwitterButton() override;

    std::int32_t update(float dt) override;
    bool onMouseButton(bool down) override;
    /** Reads only "url" and "body" of "message"; the base constructors load the button. */
    void load(const Engine::iXML& node) override;

    const std::string& getUrl() const { return m_url; }
    const std::string& getBody() const { return m_body; }

private:
    std::string m_url;
    std::string m_body;
};

/** The last facebook button loaded, while it exists. */
extern cFacebookButton* g_facebookButton;
/** The last twitter button constructed, while it exists. */
extern cTwitterButton* g_twitterButton;

/** The player has not liked the game yet ("is_facebooked" is 0 or absent). */
bool isFacebookLikeOpen();
/** The player has not posted about the game yet ("is_facebook_posted" is 0 or absent). */
bool isFacebookPostOpen();
/** The player has not tweeted about the game yet ("is_twitted" is 0 or absent). */
bool isTwitterPostOpen();
/** Reports "post_twitter" to the statistics. */
void reportTwitterPost();

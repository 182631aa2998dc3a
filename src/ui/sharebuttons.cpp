/*
 * Two share buttons that keep the link and translated text of their "message" node, plus profile
 * checks for whether each kind of share is still open and a report of a tweet. Each button class
 * records its instance in a global pointer, which its destructor clears only while the pointer
 * still names that instance.
 */
#include "ui/sharebuttons.h"

#include "profile.h"
#include "reports.h"
#include "stringmanager.h"
#include "textconv.h"
#include "xml.h"

#include "safeguards.h"

cFacebookButton* g_facebookButton = nullptr;
cTwitterButton* g_twitterButton = nullptr;

namespace {

/** "url" and "body" of the node's "message"; both stay as they were without one. */
void readMessage(const Engine::iXML& node, std::string& url, std::string& body)
{
    const Engine::iXML* message = Engine::xmlChild(&node, "message");
    if (message == nullptr)
        return;
    url = toString(message->getAttribute(L"url"));
    const std::wstring& text = message->getAttribute(L"body");
    Engine::iStringManager* strings = Engine::iStringManager::s_instance;
    // Without a string manager the untranslated body is kept.
    body = toString(strings != nullptr ? strings->getString(text) : text);
}

} // namespace

// ---- facebook ----------------------------------------------------------------

cFacebookButton::cFacebookButton(std::int32_t id, const Engine::iXML& node) : guiButtonEx(id, node) { load(node); }

cFacebookButton::cFacebookButton(std::int32_t id, const Engine::iXML* parent, const std::string& child)
    : guiButtonEx(id, parent, child)
{
    // A missing child skips this load, leaving the link and text empty.
    if (const Engine::iXML* node = Engine::xmlChild(parent, child))
        load(*node);
}

cFacebookButton::~cFacebookButton()
{
    // Clearing only a matching pointer keeps an older button's destruction from unsetting a newer
    // one.
    if (g_facebookButton == this)
        g_facebookButton = nullptr;
}

std::int32_t cFacebookButton::update(float dt) { return guiButtonEx::update(dt); }

bool cFacebookButton::onMouseButton(bool down)
{
    guiButton::onMouseButton(down);
    // True whatever the base handling returned.
    return true;
}

void cFacebookButton::load(const Engine::iXML& node)
{
    readMessage(node, m_url, m_body);
    // The facebook global is set in load, so it follows the last load rather than construction.
    g_facebookButton = this;
}

// ---- twitter -----------------------------------------------------------------

cTwitterButton::cTwitterButton(std::int32_t id, const Engine::iXML& node) : guiCheckBox(id, node)
{
    // The twitter global is set before loading, even when the child node is missing.
    g_twitterButton = this;
    load(node);
}

cTwitterButton::cTwitterButton(std::int32_t id, const Engine::iXML* parent, const std::string& child) : guiCheckBox(id, parent, child)
{
    g_twitterButton = this;
    if (const Engine::iXML* node = Engine::xmlChild(parent, child))
        load(*node);
}

cTwitterButton::~cTwitterButton()
{
    if (g_twitterButton == this)
        g_twitterButton = nullptr;
}

std::int32_t cTwitterButton::update(float dt) { return guiCheckBox::update(dt); }

bool cTwitterButton::onMouseButton(bool down)
{
    // The plain button's handling: the box part never toggles.
    guiButton::onMouseButton(down);
    // False whatever the base handling returned.
    return false;
}

void cTwitterButton::load(const Engine::iXML& node) { readMessage(node, m_url, m_body); }

// ---- helpers -----------------------------------------------------------------

bool isFacebookLikeOpen() { return Engine::cProfile::getInt("is_facebooked", 0) == 0; }

bool isFacebookPostOpen() { return Engine::cProfile::getInt("is_facebook_posted", 0) == 0; }

bool isTwitterPostOpen() { return Engine::cProfile::getInt("is_twitted", 0) == 0; }

void reportTwitterPost()
{
    // Nothing is reported without a report system.
    if (Engine::cReportSystem* reports = Engine::getReportSystem())
        reports->logEvent("post_twitter");
}

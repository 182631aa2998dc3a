#pragma once

#include <string>

namespace Engine {
class iEngine;
class iXML;
} // namespace Engine

class cBankDialog;

/**
 * @file
 * Small application-wide helpers: lookups in the world records of an XML
 * document, the localised text of a message file, the payments group, the
 * profile flags the shop and the offers ask for, the listener list and the
 * social reports. Each answers a neutral value while the object it reads does
 * not exist.
 */

/** The entry under the node's "worlds" whose "world_number" is the number; null without a node, a game state, a "worlds" or a match. */
Engine::iXML* getWorldInfo(const Engine::iXML* node, const int& worldNumber);
/** getWorldInfo with the current world's number; null without a game state. */
Engine::iXML* getCurrentWorldInfo(const Engine::iXML* node);
/** The node's "path"; empty for a null node. */
std::string getWorldLevelPath(const Engine::iXML* node);

/** The bank dialog; nothing in this program creates one. */
cBankDialog* getBankDialog();
Engine::iEngine* getEngine();

/** The settings' "payments"/"group", read once; "B" (and written back) when the setting is absent. */
const std::string& getPaymentsGroup();
/**
 * The translation of the "string" attribute of the child named key in the XML
 * file; empty (with a trace) when the file or the child is missing.
 */
std::wstring getTextMessage(const std::string& key, const std::string& file);

/** The profile's "ads_disabled" is set; true without a game state. */
bool areAdsDisabled();
/** Stars or coins were ever bought; false without a game state. */
bool hasBoughtCurrency();
float getDefaultFrameRate();
bool alwaysFalse();
/** Handed out where a callback is required and nothing is to happen. */
void emptyCallback();

/**
 * Takes an XML document out of the resource manager's cache, frees it and
 * clears the handle; the next request reads the file anew. For documents
 * that only their reader uses.
 */
void releaseXml(Engine::iXML*& document);

/** An object told of the application's two notifications; nothing in the program sends them yet. */
class iAppListener {
public:
    virtual ~iAppListener() = default;
    virtual void onAppNotificationFirst() = 0;
    virtual void onAppNotificationSecond() = 0;
};

void addAppListener(iAppListener* listener);
/** Removes every entry of the listener. */
void removeAppListener(iAppListener* listener);
void notifyAppListenersFirst();
void notifyAppListenersSecond();

/** Statistics event "login_facebook". */
void reportSocialLogin();
/** Statistics event "post_facebook" when the post went out. */
void reportSocialPost(bool posted);

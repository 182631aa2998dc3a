#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

class cProgressBar;

namespace Engine {
class iXML;
}

/**
 * Base of every screen: the resources a screen needs before it is shown.
 * The screen's constructor reads the paths of its precache documents from
 * its section of "common/precached_pathes.xml"; precache collects every
 * "texture" (with its "filename") that those documents name; loadPending
 * loads them through the resource manager, one per call while the progress
 * bar advances, or all in one call; unloadResources releases exactly what
 * this loader loaded.
 */
class cResourceLoader {
public:
    static constexpr const char* kPrecacheMapFile = "common/precached_pathes.xml";
    /** Platforms whose performance figure (getFloatMax) exceeds this may load big screens at once. */
    static constexpr float kFastPlatform = 3.2f;

    /** Step loading on; the progress bar is g_progressBar as it is now. */
    cResourceLoader();
    /** Releases nothing: leaving a screen is what unloads it. */
    virtual ~cResourceLoader();

    /** Collects what to load; screens override it and end with collectResources. */
    virtual void precache();
    /** Releases every loaded name once, in loading order. */
    virtual void unloadResources();
    /** Loads one pending name (step loading) or all; true once nothing is pending. */
    virtual bool loadPending();
    /** The "path" of every entry of the node's "precache_dirs"; without that child the list stays. */
    virtual void readPrecacheDirs(const Engine::iXML& node);
    /** readPrecacheDirs on the document's child of that name, when there is one. */
    virtual void readPrecacheDirsFrom(const Engine::iXML* document, const std::string& section);

    /** Queues the names of every precache document anew; a document that cannot be read is skipped. */
    void collectResources();
    /** Appends the node's "texture" (and then its "filename") unless one of them is pending, then walks its children. */
    void collectFromXml(const Engine::iXML& node);
    /** Everything in one call from now on, whatever the argument says. */
    void setLoadAllAtOnce(bool allAtOnce);
    cProgressBar* getProgressBar() const;

    /** Reads the section of the precache map through the resource manager. */
    void readPrecacheSection(const std::string& section);

    std::int32_t getTotalCount() const { return m_totalCount; }
    bool isStepLoading() const { return m_stepLoading; }
    const std::list<std::string>& getPending() const { return m_pending; }
    const std::list<std::string>& getLoaded() const { return m_loaded; }
    const std::vector<std::string>& getPrecacheFiles() const { return m_precacheFiles; }

protected:
    cProgressBar* m_progressBar;
    std::int32_t m_totalCount = 0;
    bool m_stepLoading = true;
    std::list<std::string> m_pending;
    std::list<std::string> m_loaded;
    std::vector<std::string> m_precacheFiles;

private:
    void loadFirstPending();

public:
    cResourceLoader(const cResourceLoader&) = delete;
    cResourceLoader& operator=(const cResourceLoader&) = delete;
};

/**
 * Reloads every resource of the cache, one per update in name order, after
 * the graphics device was restored; while it exists it is the only thing the
 * application updates and draws.
 */
class cResourceUpdater {
public:
    /** Shows the progress bar at 0 and takes the names of every cached resource. */
    cResourceUpdater();
    virtual ~cResourceUpdater();

    /** Reloads the next name; true once every name was reloaded. */
    virtual bool update();
    /** Draws the progress bar. */
    virtual void draw();

    std::int32_t getTotalCount() const { return m_totalCount; }
    std::size_t getRemaining() const { return m_names.size(); }

protected:
    cProgressBar* m_progressBar;
    std::int32_t m_totalCount = 0;
    std::set<std::string> m_names;

public:
    cResourceUpdater(const cResourceUpdater&) = delete;
    cResourceUpdater& operator=(const cResourceUpdater&) = delete;
};

// The warm-up: the textures of the screen that comes next, loaded one per
// call while the screen before it stands still (the splash holding an
// image), so that the next screen's own precache finds them in the cache
// instead of decoding them while the player waits. The references are given
// back once that screen has loaded, never before, so nothing is decoded twice.

/** Starts warming up the screen of the precache map's section, unless a warm-up runs already. */
void startWarmUp(const std::string& section);
/** Loads the next texture of the warm-up; false when none is left or none runs. */
bool stepWarmUp();
/** Gives back every reference the warm-up took and ends it. */
void endWarmUp();
/** The names the warm-up still has to load; empty when none runs. */
const std::list<std::string>& getWarmUpPending();

/** The updater at work; null when none is. */
extern cResourceUpdater* g_resourceUpdater;

/** The resource manager's callback after a device restore: a new updater replaces the current one. */
void createResourceUpdater();

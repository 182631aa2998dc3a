#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "color.h"
#include "singleton.h"
#include "vector2.h"

namespace Engine {

class cXML;
class iFileManager;
struct sProfileList;

/**
 * The player profiles: the list of names with their ids ("profiles.xml") and,
 * for the one profile that is open, its property file named after its id.
 *
 * The values of the open profile live in thirteen typed stores, static
 * members shared by every profile object, each an ordered map from value
 * name to value. Constructing the object opens (or creates) the profile of
 * that name and loads its values on top of what the new-profile handler put
 * into the stores; destroying it saves the profile and empties the stores.
 *
 * Files lie in the profiles folder of the per-user folder. Every write
 * replaces its file in one step; before a good property file is replaced it
 * is kept as its ".backup", which the loader reads when the property file is
 * missing or broken. The list is written twice, "profiles.xml" first, then
 * its ".backup". A file that does not read whole is never used and never
 * overwritten: it is kept aside under its name followed by ".damaged".
 * Only the deletion of a player removes files, and only that player's: the
 * players whose files lie in the folder but whom the list does not name (a
 * creation killed before the list named its player, a list written by an
 * older copy of the game) are taken back into the list when it is read.
 */
class cProfile : public cSingleton<cProfile> {
public:
    using tNewProfileHandler = void (*)();

    /** Opens the profile of that name, adding it to the list when it is new.
        An empty name opens nothing, and the object then reads and writes nothing. */
    explicit cProfile(const char* name);
    explicit cProfile(const std::wstring& name);
    /** Saves the profile and the list (unless deleted, suppressed or unnamed), then empties the stores. */
    ~cProfile() override;

    /** True: destroying this object writes nothing. */
    virtual bool isSaveSuppressed() const { return m_saveSuppressed; }
    virtual void setSaveSuppressed(const bool& suppressed) { m_saveSuppressed = suppressed; }

    /** Writes "profiles.xml" and the property file of the open profile; false
        when either could not be written (it is written again at the next save). */
    bool save();
    /** Removes a listed profile and every file of its own in the profiles folder;
        the first remaining name becomes current. This object then saves nothing.
        The files go once the list on disk no longer names the profile: at once,
        when the last hold ends, or at the first list write the disk takes.
        False, and nothing changed, when the name is not listed or the disk
        refused the list without it. */
    bool deleteProfile(const char* name);
    /**
     * Undoes the creation of this object's profile, made under a hold whose
     * list the disk refused: when no list on disk names the profile, the files
     * its creation wrote are removed and this object writes nothing any more.
     * False when a list on disk names it (it then stays a player).
     */
    bool discardUnlistedProfile();
    /** Appends every listed name in list (byte) order. */
    void getProfileNames(std::vector<std::string>& out) const;
    /** True when this object's opening added its player: no player of that
        name was on disk (nor listed) before. */
    bool isNewPlayer() const { return m_newPlayer; }
    /** Appends the names of the players on disk, as opening a profile now
        would list them (players taken back from their files included), in
        list (byte) order; with a hold alive, the names of the list it holds
        and of the players another copy made meanwhile. */
    static void readPlayerNames(std::vector<std::string>& out);
    /** The id text of the open profile; throws "ProfileID error." when it is not listed. */
    std::string getCurrentProfileId() const;
    /** The name that "profiles.xml" names as current. */
    const std::string& getCurrentUser() const { return m_currentUser; }

    /** The constant "profiles" of group "game", ending in '/' when not empty. */
    static std::string getProfilesFolder();
    static bool profilesFileExists();
    /** CurrentUser of "profiles.xml", or of its backup when the list does not
        read whole; "" without either. When found is given it tells whether
        that profile is listed and its property file exists. */
    static std::string readCurrentUser(bool* found = nullptr);
    /** The id in decimal, at least eight digits: 1 gives "00000001". */
    static std::string formatProfileId(uint32_t id);
    /** Called whenever a profile's values start anew; it writes the defaults. */
    static void setNewProfileHandler(tNewProfileHandler handler) { s_newProfileHandler = handler; }
    /**
     * The player whose progress could not be read when the profile was
     * opened: every file of it was kept aside under a name ending in
     * ".damaged" and the profile went on as a new player's. "" when that has
     * not happened since the last clear; the game clears it once the player
     * has been told.
     */
    static const std::string& getDamagedPlayer() { return s_damagedPlayer; }
    static void clearDamagedPlayer() { s_damagedPlayer.clear(); }

    // The typed stores, in the order they are written.
    static std::map<std::string, float> s_floatValues;
    static std::map<std::string, double> s_doubleValues;
    static std::map<std::string, int32_t> s_intValues;
    static std::map<std::string, uint32_t> s_uintValues;
    static std::map<std::string, int32_t> s_longValues;
    static std::map<std::string, uint32_t> s_ulongValues;
    static std::map<std::string, int64_t> s_longLongValues;
    static std::map<std::string, cColor> s_colorValues;
    static std::map<std::string, bool> s_boolValues;
    static std::map<std::string, uint16_t> s_uint16Values;
    static std::map<std::string, cVector2> s_vector2Values;
    static std::map<std::string, std::string> s_stringValues;
    static std::map<std::string, std::wstring> s_wstringValues;

    /** Stored value or the default; nothing is inserted. */
    static int32_t getInt(const std::string& name, int32_t def);
    static int32_t getLong(const std::string& name, int32_t def);
    static float getFloat(const std::string& name, float def);
    static std::string getString(const std::string& name, const std::string& def);

    static bool hasInt(const std::string& name) { return s_intValues.count(name) != 0; }
    static bool hasLong(const std::string& name) { return s_longValues.count(name) != 0; }
    static bool hasFloat(const std::string& name) { return s_floatValues.count(name) != 0; }
    static bool hasString(const std::string& name) { return s_stringValues.count(name) != 0; }

    /** Setters store the value (inserting the name); none writes a file. */
    static void setInt(const std::string& name, int32_t value) { s_intValues[name] = value; }
    static void setLong(const std::string& name, int32_t value) { s_longValues[name] = value; }
    static void setFloat(const std::string& name, float value) { s_floatValues[name] = value; }
    static void setString(const std::string& name, const std::string& value) { s_stringValues[name] = value; }
    /** A null text stores the empty text. */
    static void setString(const std::string& name, const char* value);
    static void setUInt16(const std::string& name, uint16_t value) { s_uint16Values[name] = value; }
    static void setULong(const std::string& name, uint32_t value) { s_ulongValues[name] = value; }
    static void setDouble(const std::string& name, double value) { s_doubleValues[name] = value; }
    static void setWString(const std::string& name, const std::wstring& value) { s_wstringValues[name] = value; }
    static void setDXColor(const std::string& name, const cColor& value) { s_colorValues[name] = value; }
    static void setVector2(const std::string& name, const cVector2& value) { s_vector2Values[name] = value; }
    static void setLongLong(const std::string& name, int64_t value) { s_longLongValues[name] = value; }
    static void setBool(const std::string& name, bool value) { s_boolValues[name] = value; }

    /** Empties all thirteen stores. */
    static void clearValues();
    /** One `<p n="..." v="..." t="..." />` line per value, stores in type order, names in order. */
    static void writeValues(std::ostream& out);
    /**
     * Stores one value read from a property file. The texts are the attribute
     * values as the XML reader gives them (entities already resolved). An
     * unknown type name (the comparison is case-sensitive) is ignored; a value
     * text that does not begin with a valid number stores the type's zero.
     */
    static void parseProfileValue(const std::string& type, const std::string& name, const std::string& value);
    /** The whole property file text, handed to the trace. */
    static void dump();

    /**
     * While one lives, the list is not written: profile objects made and
     * deleted meanwhile read and change the list kept in memory (with the
     * players another copy of the game made meanwhile, found by their
     * files), and the
     * files of players deleted meanwhile stay until that list is written,
     * when the last hold ends. A change made of several openings and
     * deletions (a player created, a player's progress started anew) so
     * reaches the list in one write, after the files it names: a program
     * killed on the way finds the list as it was before or as it is after.
     */
    class cListHold {
    public:
        cListHold();
        /** Ends the hold unless end() did. */
        ~cListHold();
        /** Ends the hold now; false when it was the last one and the disk
            refused the list (the open profile then writes it at its next save). */
        bool end();
        cListHold(const cListHold&) = delete;
        cListHold& operator=(const cListHold&) = delete;

    private:
        bool m_ended = false;
        bool m_written = true;
    };

    cProfile(const cProfile&) = delete;
    cProfile& operator=(const cProfile&) = delete;

private:
    /** How far a write of the list came. */
    enum class eListWrite {
        Written,   ///< the list and its backup
        ListOnly,  ///< the list; the disk refused its backup
        Refused,   ///< neither: the list on disk is the one before
    };

    /** Writes the list held since the first hold, then deletes the files of the
        players it removes; false when the disk refused the list. */
    static bool endListHold();
    static eListWrite writeProfileList(iFileManager& files, const sProfileList& list);
    static eListWrite writeListAndRemoveDeleted(iFileManager& files, sProfileList& list);
    static std::set<uint32_t> removeFilesOfRemoved(iFileManager& files, const sProfileList& written);
    void open(const std::string& name);
    void loadProfileWithBackup();
    void addCurrentProfile();
    void readProfiles(iFileManager& files);
    void setAsideUnreadableProfile(iFileManager& files);
    sProfileList listToWrite() const;
    bool saveProfiles();
    bool saveProfileProps();
    std::string propertyFilePath() const;
    uint32_t nextFreeId() const;
    static std::unique_ptr<cXML> loadCheckedXml(const std::string& path);

    bool m_nowPlaying = false;
    std::string m_currentUser;
    std::string m_userName;
    uint32_t m_nextId = 1;
    std::map<std::string, uint32_t> m_headers;
    /** Deleted players whose files may still lie in the folder. */
    std::set<uint32_t> m_removing;
    bool m_listChanged = false;
    bool m_newPlayer = false;
    bool m_deleted = false;
    bool m_saveSuppressed = false;

    static tNewProfileHandler s_newProfileHandler;
    static std::string s_damagedPlayer;
};

/** The whole property file text of the current stores; a named owner is
    written on the root, so that the file can tell whose it is. */
std::string composeProfileProperties(const std::string& owner = std::string());

} // namespace Engine

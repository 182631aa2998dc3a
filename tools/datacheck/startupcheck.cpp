/*
 * Checks the start-up files other than the screens: the splash list, the sound list, the textures
 * registry and the window icon. It returns one "file: reason" line per problem. checkStartupData
 * builds a cStartupChecker on the file manager, runs its four public checks in a fixed order, and
 * returns the problems they appended to the shared m_problems. Each check first asks the file
 * manager whether its file is indexed. It stops quietly when the file is not indexed or, for XML,
 * when the parse reports an error. Texture, font and sound names are looked up in lower case, and
 * textures may also be atlas entries of the resource manager.
 */
#include "startupcheck.h"

#include <charconv>
#include <cmath>
#include <set>

#include "app/splash.h"
#include "filemanager.h"
#include "game/gamesounds.h"
#include "gfx/texturesregistry.h"
#include "image.h"
#include "logic/windowicon.h"
#include "narrowstring.h"
#include "resource/bytereader.h"
#include "resource/resourcemanager.h"
#include "sound/pcmwave.h"
#include "textconv.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;

constexpr const char* kTexturesFile = "textures.xml";

// Numbers in the classic format from the start of a text; the position moves past each.
bool readNumber(const std::string& text, size_t& pos, float& value)
{
    const char* begin = text.data() + pos;
    const char* const end = text.data() + text.size();
    // Leading spaces and one '+' are skipped by hand because from_chars accepts neither: "  +2.5x"
    // gives 2.5 and leaves pos on the 'x'.
    while (begin < end && *begin == ' ')
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // Infinity and NaN are rejected, and pos stays where it was on any failure.
    if (ec != std::errc() || ptr == begin || !std::isfinite(value))
        return false;
    pos = static_cast<size_t>(ptr - text.data());
    return true;
}

// Four numbers, one separator character after each of the first three.
bool isFourNumbers(const std::string& text)
{
    size_t pos = 0;
    float value = 0.0f;
    for (int i = 0; i < 4; ++i) {
        if (!readNumber(text, pos, value))
            return false;
        // Any single character after each of the first three numbers counts as the separator:
        // "0,0,32,32" and "0 0 32 32" both pass, while "0,0,32" fails on the missing fourth.
        if (i < 3) {
            if (pos >= text.size())
                return false;
            ++pos;
        }
    }
    // Only spaces may follow the fourth number.
    return text.find_first_not_of(' ', pos) == std::string::npos;
}

class cStartupChecker {
public:
    explicit cStartupChecker(Engine::iFileManager& files) : m_files(files) {}

    void checkSplash()
    {
        const std::string name = cSplash::kFileName;
        if (!m_files.isIndexed(name))
            return;
        const Engine::cXML document(name);
        if (!document.lastError().empty())
            return; // the file check reports it
        // The root's own speeds and timeout follow the same rules as each image's.
        checkTimings(name, "the root", document);
        size_t shown = 0;
        iXML* entry = nullptr;
        std::string element;
        for (size_t i = 0; document.getChildAt(i, entry, &element); ++i) {
            // A one-based position plus the element name, e.g. "image 2 (item)".
            const std::string where = "image " + std::to_string(i + 1) + " (" + element + ")";
            checkTimings(name, where, *entry);
            if (textureLoads(toString(entry->getAttribute(L"texture"))))
                ++shown;
            else
                problem(name, where + " has no texture that loads: the splash skips it");
        }
        // The count covers only textureLoads successes, so a splash whose images all fail gets
        // this line as well as one line per image.
        if (shown == 0)
            problem(name, "no image with a texture: the splash shows nothing");
    }

    void checkSounds()
    {
        const std::string name = cGameSoundManager::kSoundsFile;
        if (!m_files.isIndexed(name))
            return;
        const Engine::cXML document(name);
        if (!document.lastError().empty())
            return;
        iXML* sounds = nullptr;
        if (!document.getChild("sounds", sounds) || sounds == nullptr) {
            problem(name, "no \"sounds\": the game has no sounds");
            return;
        }
        std::set<std::string> names;
        iXML* sound = nullptr;
        for (size_t i = 0; sounds->getChildAt(i, sound); ++i) {
            const std::string soundName = toString(sound->getAttribute(L"name"));
            if (soundName.empty())
                problem(name, "sound " + std::to_string(i + 1) + " has no \"name\"");
            else if (!names.insert(soundName).second)
                problem(name, "\"" + soundName + "\" is declared twice: the second is ignored");
            // An unnamed sound is labelled by its one-based position in its file lines.
            checkSoundFiles(name, soundName.empty() ? "sound " + std::to_string(i + 1) : soundName, *sound);
        }
    }

    void checkTexturesRegistry()
    {
        if (!m_files.isIndexed(kTexturesFile))
            return;
        const Engine::cXML document(kTexturesFile);
        if (!document.lastError().empty())
            return;
        iXML* entry = nullptr;
        for (size_t i = 0; document.getChildAt(i, entry); ++i) {
            std::string entryName = toString(entry->getAttribute(L"name"));
            // An unnamed entry is reported once and then labelled by position, so its other lines
            // still say which entry they mean.
            if (entryName.empty()) {
                problem(kTexturesFile, "entry " + std::to_string(i + 1) + " has no \"name\"");
                entryName = "entry " + std::to_string(i + 1);
            }
            for (const wchar_t* key : {L"texture1", L"texture2"}) {
                const std::string texture = toString(entry->getAttribute(key));
                // Empty attributes are optional and skipped; a texture passes as an indexed file
                // or as an atlas texture.
                if (!texture.empty() && !isTexture(texture))
                    problem(kTexturesFile, entryName + ": " + toString(key) + " " + texture + " is neither a file nor an atlas texture");
            }
            for (const wchar_t* key : {L"font1", L"font2"}) {
                const std::string font = toString(entry->getAttribute(key));
                // Fonts have no atlas fallback and must be indexed files.
                if (!font.empty() && !indexed(font))
                    problem(kTexturesFile, entryName + ": " + toString(key) + " " + font + " is missing");
            }
            for (const wchar_t* key : {L"rect1", L"rect2"}) {
                const std::string rect = toString(entry->getAttribute(key));
                // For example, "0,0,64,64" passes and "0,0,64" fails.
                if (!rect.empty() && !isFourNumbers(rect))
                    problem(kTexturesFile, entryName + ": " + toString(key) + " \"" + rect + "\" is not four numbers");
            }
        }
    }

    void checkWindowIcon()
    {
        const std::string name = Engine::kWindowIconFile;
        std::vector<uint8_t> bytes;
        // A missing or unreadable icon file is not reported here.
        if (!m_files.isIndexed(name) || !Engine::readWholeFile(name, bytes))
            return;
        Platform::WindowIcon icon;
        std::string reason;
        // The decoder's own reason heads the line.
        if (!Engine::decodeWindowIcon(bytes.data(), bytes.size(), icon, reason))
            problem(name, reason + ": the window shows no icon");
    }

    // Public so that checkStartupData can return it once all checks have run.
    std::vector<std::string> m_problems;

private:
    void problem(const std::string& file, const std::string& reason) { m_problems.push_back(file + ": " + reason); }

    bool indexed(const std::string& name)
    {
        std::string lower = name;
        // The copy is lowered so that a mixed-case name in the data still finds its indexed
        // lower-case file.
        return m_files.isIndexed(stringToLower(lower));
    }

    bool isTexture(const std::string& name)
    {
        Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
        // With no resource manager, only indexed files count.
        return indexed(name) || (resources != nullptr && resources->isAtlasTexture(name));
    }

    // The name as the sprite asks for it, an image file of the data set that decodes.
    bool textureLoads(std::string texture)
    {
        // The registry is given the local copy; an empty result means the sprite would have no
        // texture.
        TexturesRegistry::getInstance()->resolveTexture(texture);
        if (texture.empty())
            return false;
        Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
        // Atlas textures count as loaded without decoding; otherwise the file must be indexed,
        // read under its lower-case name and decode as an image.
        if (resources != nullptr && resources->isAtlasTexture(texture))
            return true;
        std::vector<uint8_t> bytes;
        Engine::cImage image;
        return indexed(texture) && Engine::readWholeFile(stringToLower(texture), bytes) &&
               Engine::decodeTextureImage(bytes.data(), bytes.size(), image);
    }

    void checkTimings(const std::string& file, const std::string& where, const iXML& node)
    {
        size_t pos = 0;
        float value = 0.0f;
        for (const wchar_t* key : {L"speed_normal", L"speed_hi"}) {
            const std::string text = toString(node.getAttribute(key));
            // pos is reset for each attribute because readNumber starts at it; only the leading
            // number is read, so "2 fast" passes as 2.
            pos = 0;
            if (!text.empty() && !(readNumber(text, pos, value) && value > 0.0f))
                problem(file, where + ": " + toString(key) + " \"" + text + "\" is not a speed above 0");
        }
        const std::string timeout = toString(node.getAttribute(L"timeout"));
        pos = 0;
        // Any finite number passes, zero and negatives included.
        if (!timeout.empty() && !readNumber(timeout, pos, value))
            problem(file, where + ": timeout \"" + timeout + "\" is not a number");
    }

    void checkSoundFiles(const std::string& file, const std::string& sound, const iXML& element)
    {
        std::vector<std::string> names;
        // The element's own filename comes first, then one name per child; empty child names are
        // kept so that they get reported.
        if (const std::string own = toString(element.getAttribute(L"filename")); !own.empty())
            names.push_back(own);
        iXML* child = nullptr;
        for (size_t i = 0; element.getChildAt(i, child); ++i)
            names.push_back(toString(child->getAttribute(L"filename")));
        // A sound with neither its own filename nor children.
        if (names.empty())
            problem(file, sound + ": no \"filename\": it never sounds");
        for (const std::string& name : names) {
            Engine::PcmWave wave;
            // Only the first failing test is reported, in this order: empty, not indexed, then not
            // readable as WAV.
            if (name.empty())
                problem(file, sound + ": a file without a \"filename\"");
            else if (!indexed(name))
                problem(file, sound + ": " + name + " is missing");
            else if (!Engine::readWaveFile(wave, name))
                problem(file, sound + ": " + name + " does not read as a WAV file");
        }
    }

    Engine::iFileManager& m_files;
};

} // namespace

std::vector<std::string> checkStartupData(Engine::iFileManager& files)
{
    // The registry reads the data set's own "textures.xml", not one of an earlier check.
    TexturesRegistry::destroyInstance();
    cStartupChecker checker(files);
    checker.checkSplash();
    checker.checkSounds();
    checker.checkTexturesRegistry();
    checker.checkWindowIcon();
    // Destroyed again so that no later code keeps the registry built from this data set.
    TexturesRegistry::destroyInstance();
    return checker.m_problems;
}

} // namespace DataCheck

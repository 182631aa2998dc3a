/*
 * Checks the layouts of the menu and mission screens against the nodes their screens read:
 * options, comics, the purchase dialog, wave trails, the bonus dialog, the HUD and its counters,
 * the wave number, the confirmations, the pause menu, the mission end and the hero-tower banners.
 * cScreensChecker builds on cFileChecker. Each check goes through withDocument, which passes a
 * required flag to checkDocument, runs a lambda on the parsed root, and then has checkNamedFiles
 * look for the files the document names. The particle-effect and sound name lists are read at most
 * once and cached in members. Problems gather in m_problems, which checkScreensData returns.
 */
#include "screenscheck.h"

#include "filechecker.h"

#include <set>
#include <sstream>

#include "app/comics.h"
#include "app/options.h"
#include "app/transactions.h"
#include "filemanager.h"
#include "image.h"
#include "game/bonusdialog.h"
#include "game/collectherotowers.h"
#include "game/game.h"
#include "game/ingamemenu.h"
#include "game/missionover.h"
#include "game/gamesounds.h"
#include "game/statistic.h"
#include "game/waveinfoeffect.h"
#include "game/wavetrails.h"
#include "gfx/types.h"
#include "gfx/xmlvalues.h"
#include "narrowstring.h"
#include "resource/bytereader.h"
#include "textconv.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

// Each of these keys must exist in the purchase messages file with a non-empty "string" attribute.
constexpr const char* kMessageKeys[] = {"buybeg", "buyenddone", "buyendrepear", "buyendfail", "buyendcancel"};

class cScreensChecker : public cFileChecker {
public:
    explicit cScreensChecker(Engine::iFileManager& files) : cFileChecker(files) {}

    void checkOptions(bool required)
    {
        // The options layout and the notice file share the same required flag.
        withDocument(cOptions::kFileName, required, [&](const iXML& root) {
            checkButton(cOptions::kFileName, root, "btnleft");
            for (const char* slider : {"slidermusic", "slidersound"})
                checkButton(cOptions::kFileName, root, slider);
        });
        withDocument(cOptions::kNoticeFile, required, [&](const iXML& root) { checkButton(cOptions::kNoticeFile, root, "btnleft"); });
    }

    void checkComics(bool required)
    {
        withDocument(cComics::kFileName, required, [&](const iXML& root) {
            const std::string file = cComics::kFileName;
            checkButton(file, root, "btnskipcomics");
            if (xmlChild(&root, "background") == nullptr)
                problem(file, "background", "missing");
            const iXML* frames = xmlChild(&root, "frames");
            if (frames == nullptr) {
                problem(file, "frames", "missing: the story has no pictures");
                return;
            }
            // If "frame_count" cannot be read, count stays 0 and the message shows 0. For example,
            // a count of 5 over 4 frames reports "5 is not the number of frames, 4".
            std::int32_t count = 0;
            float duration = 0.0f;
            if (!gfxReadInt(*frames, L"frame_count", count) || count <= 0 || static_cast<std::size_t>(count) != frames->getNamedCount())
                problem(file, "frames", "\"frame_count\" " + std::to_string(count) + " is not the number of frames, " +
                                            std::to_string(frames->getNamedCount()));
            if (!gfxReadFloat(*frames, L"frame_duration", duration) || !(duration > 0.0f))
                problem(file, "frames", "\"frame_duration\" must be above 0");
            iXML* frame = nullptr;
            std::string element;
            // The third argument of getChildAt returns each frame's element name, which labels its
            // problems.
            for (std::size_t i = 0; frames->getChildAt(i, frame, &element); ++i)
                checkFrameSound(file, element, *frame);
        });
    }

    void checkTransactions()
    {
        // The purchase screens are checked only when their layout is indexed, and then both files
        // are passed as required.
        if (!indexed(cTransactions::kLayoutFile))
            return;
        withDocument(cTransactions::kLayoutFile, true, [&](const iXML& root) {
            checkButton(cTransactions::kLayoutFile, root, "btnleft");
            if (xmlChild(&root, "description") == nullptr)
                problem(cTransactions::kLayoutFile, "description", "missing: the dialog would show no message");
        });
        withDocument(cTransactions::kMessagesFile, true, [&](const iXML& root) {
            for (const char* key : kMessageKeys) {
                const iXML* entry = xmlChild(&root, key);
                if (entry == nullptr || entry->getAttribute(L"string").empty())
                    problem(cTransactions::kMessagesFile, key, "missing text");
            }
        });
    }

    void checkWaveTrails()
    {
        withDocument(cWaveTrails::kFileName, false, [&](const iXML& root) {
            for (const char* sprite : {"ground_sprite", "air_sprite"}) {
                const iXML* node = xmlChild(&root, sprite);
                if (node == nullptr || node->getAttribute(L"texture").empty())
                    problem(cWaveTrails::kFileName, sprite, "missing: no trail is drawn without both heads");
            }
            // When "sprite_step" is absent, 60 is used. The value is tested after scaling by
            // kScaleFactor, and the negated comparison also rejects NaN.
            float step = 60.0f;
            gfxReadFloat(root, L"sprite_step", step);
            if (!(step * cWaveTrails::kScaleFactor >= 1.0f))
                problem(cWaveTrails::kFileName, "", "\"sprite_step\" must be at least one path sample (0.52): no dot would be drawn");
        });
    }

    void checkBonusDialog()
    {
        // The bonus dialog is never required; when present, it needs both of its buttons.
        withDocument(cBonusDialog::kFileName, false, [&](const iXML& root) {
            checkButton(cBonusDialog::kFileName, root, "btnleft");
            checkButton(cBonusDialog::kFileName, root, "btnbonusaction");
        });
    }


    // The mission's HUD, its counters and the wave number, as the game object reads them.
    void checkMissionScreen(bool required)
    {
        withDocument(cGame::kFileName, required, [&](const iXML& root) {
            // A layout of the burning base alone has no HUD; one with any HUD piece needs them all.
            bool hud = false;
            // Any one of the four pieces counts as a HUD. If there are none, the lambda returns,
            // but withDocument still checks the files the layout names.
            for (const char* piece : {"btnback", "btnpausetitle", "btnpause", "btnspeedup"})
                hud = hud || xmlChild(&root, piece) != nullptr;
            if (!hud)
                return;
            checkButton(cGame::kFileName, root, "btnback");
            if (xmlChild(&root, "btnpausetitle") == nullptr)
                problem(cGame::kFileName, "btnpausetitle", "missing");
            // checkCheckBox always reports against cGame::kFileName, the only layout it is used
            // for.
            for (const char* box : {"btnpause", "btnspeedup"})
                checkCheckBox(root, box);
        });
        withDocument(cStatistic::kFileName, required, [&](const iXML& root) {
            for (const char* counter : {"money", "lives", "wave"})
                if (xmlChild(&root, counter) == nullptr)
                    problem(cStatistic::kFileName, counter, "missing");
        });
        withDocument(cWaveInfoEffect::kFileName, required, [&](const iXML& root) { checkDigits(root); });
    }

    // The dialogs of a mission's end and of its pause menu, as the game object opens them.
    void checkMissionDialogs(bool required)
    {
        // A confirmation with one button cannot be answered both ways.
        for (const char* file : {"game/confirmation_exit.xml", "game/confirmation_restart.xml", "game/confirmation_sell.xml",
                                 "game/confirmation_hero.xml"})
            withDocument(file, required, [&](const iXML& root) {
                checkButton(file, root, "btnleft");
                checkButton(file, root, "btnright");
            });
        withDocument(cInGameMenu::kFileName, required, [&](const iXML& root) {
            for (const char* text : {"info_world_name", "info_mission_nr"})
                if (xmlChild(&root, text) == nullptr)
                    problem(cInGameMenu::kFileName, text, "missing");
            for (const char* button : {"btnleft", "btnright", "btnrestart", "btnmission", "btnshop", "btnoptions",
                                       "btninternalleditor"})
                checkButton(cInGameMenu::kFileName, root, button);
        });
        withDocument("game/all_missions_completed.xml", required,
                     [&](const iXML& root) { checkButton("game/all_missions_completed.xml", root, "btnleft"); });
        withDocument(cMissionOver::kFileName, required, [&](const iXML& root) {
            for (const char* button : {"btnleft", "btnright", "btnmissionselector"})
                checkButton(cMissionOver::kFileName, root, button);
            const iXML* title = xmlChild(&root, "title");
            for (const char* result : {"victory", "defeat"})
                if (xmlChild(title, result) == nullptr)
                    problem(cMissionOver::kFileName, std::string("title/") + result, "missing");
        });
        withDocument(cCollectHeroTowers::kFileName, required, [&](const iXML& root) { checkBanners(root); });
        // The game layout is parsed again here for its rates. The default of 1 lets an absent rate
        // pass, so only a written value at or below 0, or NaN, is reported.
        withDocument(cGame::kFileName, required, [&](const iXML& root) {
            for (const wchar_t* rate : {L"coins_to_stars", L"stars_to_money"}) {
                float value = 1.0f;
                gfxReadFloat(root, rate, value);
                if (!(value > 0.0f))
                    problem(cGame::kFileName, "", std::string("\"").append(toString(rate)) + "\" must be above 0: a conversion would divide by it");
            }
        });
    }

private:
    void checkBanners(const iXML& root)
    {
        const std::string file = cCollectHeroTowers::kFileName;
        for (const char* banner : {"mission_over", "management"}) {
            // A missing banner is reported and skipped. A banner without "particles" passes, since
            // the loop then never runs.
            const iXML* node = xmlChild(&root, banner);
            if (node == nullptr) {
                problem(file, banner, "missing");
                continue;
            }
            const iXML* particles = xmlChild(node, "particles");
            iXML* effect = nullptr;
            for (std::size_t i = 0; particles != nullptr && particles->getChildAt(i, effect); ++i) {
                const std::string name = toString(effect->getAttribute(L"name"));
                // If "particles/particles.xml" is not indexed, the set is empty and every named
                // effect is reported.
                if (!effectNames().contains(name))
                    problem(file, std::string(banner) + "/particles", "the effect " + name + " is not listed in particles/particles.xml");
            }
        }
    }

    const std::set<std::string>& effectNames()
    {
        if (m_effectsRead)
            return m_effects;
        // The flag is set before reading, so an unindexed or empty list is still looked up only
        // once; later calls return the cached set.
        m_effectsRead = true;
        if (!indexed("particles/particles.xml"))
            return m_effects;
        const Engine::cXML document("particles/particles.xml");
        const iXML* list = xmlChild(&document, "particles");
        iXML* entry = nullptr;
        for (std::size_t i = 0; list != nullptr && list->getChildAt(i, entry); ++i)
            m_effects.insert(toString(entry->getAttribute(L"name")));
        return m_effects;
    }

    // Runs the check on the parsed document and then looks for the files it names.
    template <class Check>
    void withDocument(const std::string& name, bool required, Check check)
    {
        checkDocument(name, required, [&](const Engine::cXML& document) {
            // The caller's check runs first; checkNamedFiles then scans the whole document with an
            // empty element path.
            check(document);
            checkNamedFiles(name, "", document);
        });
    }

    void checkCheckBox(const iXML& root, const char* box)
    {
        const iXML* button = xmlChild(xmlChild(&root, box), "button");
        if (button == nullptr) {
            problem(cGame::kFileName, box, "missing");
            return;
        }
        iXML* group = nullptr;
        std::string name;
        int faces = 0;
        // Counts only children named "group" that have an "out" image. One such group is reported,
        // and so are none.
        for (std::size_t i = 0; button->getChildAt(i, group, &name); ++i)
            faces += name == "group" && xmlChild(group, "out") != nullptr ? 1 : 0;
        if (faces < 2)
            problem(cGame::kFileName, box, "needs two \"group\"s with an \"out\" image: unchecked and checked");
    }

    void checkDigits(const iXML& root)
    {
        const std::string file = cWaveInfoEffect::kFileName;
        // The scale stays 2 when "prefs" or its "scale_factor" is absent.
        float scale = 2.0f;
        if (const iXML* prefs = xmlChild(&root, "prefs"))
            gfxReadFloat(*prefs, L"scale_factor", scale);
        // The fade-in ends when the number has grown to its own size.
        if (!(scale >= 1.0f))
            problem(file, "prefs", "\"scale_factor\" must be at least 1, or the number never stops fading in");
        std::set<std::string> names;
        const iXML* digits = xmlChild(&root, "digits");
        iXML* digit = nullptr;
        for (std::size_t i = 0; digits != nullptr && digits->getChildAt(i, digit); ++i) {
            const std::string name = toString(digit->getAttribute(L"name"));
            if (name.size() != 1 || name[0] < '0' || name[0] > '9')
                problem(file, "digit", "\"name\" " + name + " is no digit");
            else if (!names.insert(name).second)
                problem(file, "digit", "the digit " + name + " twice: only the first is drawn");
            // The ink check runs for every digit entry, even one whose name was rejected above.
            checkDigitInk(file, name, *digit);
        }
        // Only valid, distinct digits are counted. For example, 0 to 8 plus a second 5 gives 9,
        // which is reported along with the duplicate.
        if (names.size() != 10)
            problem(file, "digits", "holds " + std::to_string(names.size()) + " distinct digits of 10: a wave number would lose digits");
    }

    // A rectangle that misses the glyph (a font's v counts up from the
    // bottom, sprite rectangles down from the top) leaves the number unseen.
    void checkDigitInk(const std::string& file, const std::string& name, const iXML& digit)
    {
        std::string texture;
        gfxRect rect;
        // A digit without a texture, without a rect, or with an empty rect is not checked.
        if (!gfxReadString(digit, L"texture", texture) || !gfxReadRect(digit, L"rect", rect) || rect.empty)
            return;
        std::vector<std::uint8_t> bytes;
        Engine::cImage image;
        // A texture that does not read is reported with the other textures.
        if (!Engine::readWholeFile(texture, bytes) || !Engine::decodeTextureImage(bytes.data(), bytes.size(), image) ||
            image.format != Engine::ePixelFormat::A8R8G8B8)
            return;
        // The rectangle's float values are truncated to whole pixels.
        const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
        const int x1 = x0 + static_cast<int>(rect.width), y1 = y0 + static_cast<int>(rect.height);
        // For example, x 250 with width 10 on a 256-pixel-wide texture gives x1 260, which is
        // reported.
        if (x0 < 0 || y0 < 0 || x1 > image.width || y1 > image.height) {
            problem(file, "digit", "the digit " + name + "'s \"rect\" lies outside its " + std::to_string(image.width) + " x " +
                                       std::to_string(image.height) + " texture");
            return;
        }
        // Reads the fourth byte of each four-byte pixel as alpha, row by row with the image pitch.
        // The first non-zero alpha ends the check without a problem.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (image.pixels[static_cast<std::size_t>(y) * image.pitch + static_cast<std::size_t>(x) * 4 + 3] != 0)
                    return;
        problem(file, "digit", "the digit " + name + "'s \"rect\" is fully transparent: the digit would not show");
    }

    void checkButton(const std::string& name, const iXML& root, const char* button)
    {
        // A button needs the path button/out; a node without it is reported as unclickable.
        const iXML* node = xmlChild(&root, button);
        if (node == nullptr)
            problem(name, button, "missing");
        else if (xmlChild(xmlChild(node, "button"), "out") == nullptr)
            problem(name, button, "no \"button\" with an \"out\" image: it cannot be clicked");
    }

    void checkFrameSound(const std::string& file, const std::string& element, const iXML& frame)
    {
        // Only the first whitespace-separated word of "music_path" is tested; an empty attribute
        // passes.
        std::istringstream words(toString(frame.getAttribute(L"music_path")));
        std::string sound;
        words >> sound;
        if (!sound.empty() && !soundNames().contains(sound))
            problem(file, element, "\"music_path\" " + sound + " is no game sound of " + cGameSoundManager::kSoundsFile);
    }

    const std::set<std::string>& soundNames()
    {
        // Read at most once, in the same way as effectNames. An unindexed sounds file leaves the
        // set empty, so every named sound is then reported.
        if (m_soundsRead)
            return m_sounds;
        m_soundsRead = true;
        if (!indexed(cGameSoundManager::kSoundsFile))
            return m_sounds;
        const Engine::cXML document(cGameSoundManager::kSoundsFile);
        const iXML* sounds = xmlChild(&document, "sounds");
        iXML* entry = nullptr;
        for (std::size_t i = 0; sounds != nullptr && sounds->getChildAt(i, entry); ++i)
            m_sounds.insert(toString(entry->getAttribute(L"name")));
        return m_sounds;
    }

    // The read flags are kept apart from the sets, so a set that stays empty after reading is not
    // read again.
    bool m_soundsRead = false;
    bool m_effectsRead = false;
    std::set<std::string> m_effects;
    std::set<std::string> m_sounds;
};

} // namespace

std::vector<std::string> checkScreensData(Engine::iFileManager& files)
{
    cScreensChecker checker(files);
    // The game's own data set holds a "game" folder; an engine-only one has none.
    std::vector<std::string> gameFiles;
    // The listing is only tested for emptiness, to decide whether options and comics are required.
    files.listIndexed("game/", gameFiles, true);
    const bool gameData = !gameFiles.empty();
    checker.checkOptions(gameData);
    checker.checkComics(gameData);
    // The purchase screens decide for themselves, from their own layout, whether to check; wave
    // trails, the bonus dialog and the mission screens are never required.
    checker.checkTransactions();
    checker.checkWaveTrails();
    checker.checkBonusDialog();
    checker.checkMissionScreen(false);
    checker.checkMissionDialogs(false);
    return checker.m_problems;
}

} // namespace DataCheck

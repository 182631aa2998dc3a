/*
 * Checks the mission-over panel, the health bars and the info string's bitmap font. run first
 * reads both particle lists into m_effects. It then passes each layout to its check through
 * withDocument, which hands it to the inherited checkDocument. Every effect the panel names is
 * looked up in each list. It must be present, and it must not loop for ever.
 */
#include "missionovercheck.h"

#include "filechecker.h"

#include <map>
#include <memory>

#include "file.h"
#include "filemanager.h"
#include "game/healthbar.h"
#include "game/infostring.h"
#include "game/missionover.h"
#include "gfx/xmlvalues.h"
#include "narrowstring.h"
#include "textconv.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;

const char* const kEffectLists[] = {"particles/particles.xml", "particlesSimplified/particles.xml"};

// Null-tolerant, so nested calls like child(child(root, a), b) give null when any level is
// missing.
iXML* child(const iXML* node, const std::string& name)
{
    iXML* found = nullptr;
    return node != nullptr && node->getChild(name, found) ? found : nullptr;
}

class cMissionOverChecker : public cFileChecker {
public:
    explicit cMissionOverChecker(Engine::iFileManager& files) : cFileChecker(files) {}

    std::vector<std::string> run()
    {
        // The data set is skipped only when both the panel file and "game/game.xml" are absent.
        if (!indexed(cMissionOver::kFileName) && !indexed("game/game.xml"))
            return {};
        readEffectLists();
        withDocument(cMissionOver::kFileName, [&](const iXML& root) { checkPanel(root); });
        withDocument(cHealthBar::kFileName, [&](const iXML& root) { checkBars(root); });
        withDocument(cInfoString::kFileName, [&](const iXML& root) { checkInfoString(root); });
        return m_problems;
    }

private:
    void checkPanel(const iXML& root)
    {
        const std::string file = cMissionOver::kFileName;
        for (const char* node : {"animation_effect", "aware", "btnmissionselector", "first_medal_back", "second_medal_back",
                                 "third_medal_back", "first_stars", "second_stars", "third_stars", "first_medal", "second_medal",
                                 "third_medal", "lives", "social_messages", "title"})
            if (child(&root, node) == nullptr)
                problem(file, node, "missing");
        // This repeats the lookup so the timing test runs only when the node exists. Its absence
        // is already reported above.
        if (const iXML* timing = child(&root, "animation_effect"); timing != nullptr && timing->getAttribute(L"waiting_time").empty())
            problem(file, "animation_effect", "\"waiting_time\" is required");
        for (const char* flight : {"flying_heart_effect", "fake_flying_heart_effect", "award_increment_effect"})
            checkFlight(file, root, flight);
        for (const char* medal : {"first_medal", "second_medal", "third_medal"}) {
            iXML* entry = nullptr;
            const iXML* particles = child(child(&root, medal), "particles");
            // Every effect listed under a medal's "particles" is checked by its "name".
            for (std::size_t i = 0; particles != nullptr && particles->getChildAt(i, entry); ++i)
                checkEffect(file, std::string(medal) + "/particles", toString(entry->getAttribute(L"name")));
        }
        // These two effects are checked by fixed name and reported at the file's root.
        for (const char* effect : {"heart-exlp", "medal_appearing"})
            checkEffect(file, "", effect);
    }

    void checkFlight(const std::string& file, const iXML& root, const char* name)
    {
        const iXML* node = child(&root, name);
        if (node == nullptr) {
            problem(file, name, "missing");
            return;
        }
        checkEffect(file, name, toString(node->getAttribute(L"name")));
        float time = 0.0f;
        if (!gfxReadFloat(*node, L"flying_time", time) || !(time > 0.0f))
            problem(file, name, "\"flying_time\" must be above 0");
        Engine::cVector2 points[3];
        const char* const names[3] = {"start_position", "middle_position", "finish_position"};
        for (int i = 0; i < 3; ++i) {
            const iXML* point = child(node, names[i]);
            if (point == nullptr || !gfxReadVector(*point, L"position", points[i]))
                problem(file, std::string(name) + "/" + names[i], "needs a \"position\"");
        }
        bool curved = false;
        gfxReadBool(*node, L"not_straight_line", curved);
        // A curved flight needs three different x values. Example: a start and a middle both at x
        // 100 are reported.
        if (curved && (points[1].x == points[0].x || points[1].x == points[2].x || points[0].x == points[2].x))
            problem(file, name, "a curved flight needs start, middle and finish at three different x");
    }

    void checkBars(const iXML& root)
    {
        const std::string file = cHealthBar::kFileName;
        // Five bars, each with back and fore parts, give ten texture checks.
        for (const char* bar : {"enemy", "fire_speed", "tower", "experience", "experience_max"})
            for (const char* part : {"bar_back", "bar_fore"}) {
                const iXML* sprite = child(child(&root, bar), part);
                if (sprite == nullptr || sprite->getAttribute(L"texture").empty())
                    problem(file, std::string(bar) + "/" + part, "needs a texture");
            }
        if (child(child(&root, "tower"), "icon_upgrade") == nullptr)
            problem(file, "tower/icon_upgrade", "missing");
    }

    void checkInfoString(const iXML& root)
    {
        const std::string file = cInfoString::kFileName;
        const iXML* dot = child(&root, "dot");
        const iXML* font = child(&root, "font");
        if (dot == nullptr || dot->getAttribute(L"texture").empty())
            problem(file, "dot", "needs a texture");
        if (font == nullptr) {
            problem(file, "font", "missing");
            return;
        }
        std::int32_t width = 0, height = 0;
        std::string symbols, mask;
        gfxReadInt(*font, L"width", width);
        gfxReadInt(*font, L"height", height);
        gfxReadString(*font, L"symbols", symbols);
        gfxReadString(*font, L"file", mask);
        if (width <= 0 || height <= 0 || symbols.empty()) {
            problem(file, "font", "needs a \"width\" and \"height\" above 0 and \"symbols\"");
            return;
        }
        // The expected size is computed in 64 bits so large fonts cannot overflow. Example: width
        // 8, height 12 and 96 symbols give 9216 bytes.
        const std::int64_t expected = static_cast<std::int64_t>(width) * height * static_cast<std::int64_t>(symbols.size());
        std::uint32_t access = Engine::kFileRead;
        // The mask is opened only when it is indexed. Otherwise input stays empty and the mask is
        // reported missing.
        std::unique_ptr<Engine::iFile> input(indexed(mask) ? m_files.open(mask, access) : nullptr);
        if (!input)
            problem(file, "font", "the mask \"" + mask + "\" is missing");
        else if (input->getSize() != expected)
            problem(file, "font", "the mask holds " + std::to_string(input->getSize()) + " bytes, " + std::to_string(expected)
                                      + " (height x width x symbols) expected");
    }

    void checkEffect(const std::string& file, const std::string& element, const std::string& name)
    {
        for (const auto& [list, effects] : m_effects) {
            const auto found = effects.find(name);
            if (found == effects.end())
                problem(file, element, "the effect \"" + name + "\" is not listed in " + list);
            else if (found->second)
                problem(file, element, "the effect \"" + name + "\" plays for ever in " + list + ", but it must end");
        }
    }

    void readEffectLists()
    {
        for (const char* list : kEffectLists) {
            // Every list gets an entry even when its file is absent, and that empty map then
            // reports each effect checked as not listed in it.
            auto& effects = m_effects[list];
            if (!indexed(list))
                continue;
            const Engine::cXML document(list);
            iXML* entry = nullptr;
            const iXML* particles = child(&document, "particles");
            for (std::size_t i = 0; particles != nullptr && particles->getChildAt(i, entry); ++i) {
                // A "loop" of "-1" marks an effect that never ends.
                const bool endless = entry->getAttribute(L"loop") == L"-1";
                // The flags are or-ed, so a name repeated in one list is endless if any of its
                // entries is.
                effects[toString(entry->getAttribute(L"name"))] |= endless;
            }
        }
    }

    template <class Check>
    void withDocument(const std::string& name, Check check)
    {
        checkDocument(name, true, check);
    }

    // Maps each particle list file to its effects' names, each with its "loops for ever" flag.
    std::map<std::string, std::map<std::string, bool>> m_effects;
};

} // namespace

std::vector<std::string> checkMissionOverData(Engine::iFileManager& files) { return cMissionOverChecker(files).run(); }

} // namespace DataCheck

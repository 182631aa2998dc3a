/*
 * Checks the tutorial lessons' document and the tooltip hints the lessons show, reporting each
 * fault through cFileChecker's problem as file, element and reason. checkDocument reads both
 * lesson nodes and their pointer animations. checkHints finds each hint id as a child index of
 * "tips" and looks for its text among the strings document's "text" values. checkTutorialData runs
 * both checks, lessons first, and only when the lessons' document is indexed.
 */
#include "tutorialcheck.h"

#include <cmath>

#include "filechecker.h"
#include "gfx/xmlvalues.h"
#include "menus/tutorialmanager.h"
#include "textconv.h"
#include "ui/tooltip.h"
#include "xmldocument.h"

namespace DataCheck {

namespace {

using Engine::iXML;
using Engine::xmlChild;

constexpr const char* kStringsFile = "sys/strings.xml";
/** The hints the lessons and their neighbours point with. */
constexpr int kLessonHints[] = {1, 2, 4, 5, 6, 7, 9, 10};

class cTutorialChecker : public cFileChecker {
public:
    using cFileChecker::cFileChecker;

    void checkDocument()
    {
        const std::string name = cTutorialManager::kFileName;
        const Engine::cXML document(name);
        // Only the deployment lesson passes isDeployment, which makes a speed required and checks
        // its slot.
        checkLesson(name, xmlChild(&document, "tower_deployment"), "tower_deployment", true);
        checkLesson(name, xmlChild(&document, "towers_management"), "towers_management", false);
    }

    void checkHints()
    {
        const std::string name = cToolTip::kFileName;
        if (!require(name))
            return;
        const Engine::cXML document(name);
        const Engine::cXML strings(kStringsFile);
        const iXML* tips = xmlChild(&document, "tips");
        for (const int id : kLessonHints) {
            iXML* tip = nullptr;
            // A hint id is used as a child index of "tips", so ids count children from 0 in
            // document order. A missing "tips" reports every hint.
            if (tips == nullptr || !tips->getChildAt(static_cast<size_t>(id), tip) || tip == nullptr) {
                problem(name, "tips", "no hint " + std::to_string(id) + ", which the lessons show");
                continue;
            }
            const std::wstring& text = tip->getAttribute(L"text");
            // An empty text is not looked up.
            if (!text.empty() && !hasString(strings, text))
                problem(name, "hint " + std::to_string(id), "its text " + toString(text) + " is not in " + kStringsFile);
        }
    }

private:
    void checkLesson(const std::string& name, const iXML* node, const std::string& element, bool isDeployment)
    {
        if (node == nullptr) {
            problem(name, element, "missing: the lesson would never show its pointer");
            return;
        }
        float speed = 0.0f;
        const bool hasSpeed = gfxReadFloat(*node, L"speed", speed);
        // The deployment lesson needs a valid speed even when none is read. Other lessons are
        // tested only when a speed is given. isfinite rejects NaN and infinity, which a plain
        // speed > 0 would let through in the infinite case.
        if ((hasSpeed || isDeployment) && !(std::isfinite(speed) && speed > 0.0f))
            problem(name, element, "\"speed\" must be above 0, or the pointer never arrives");
        float timeout = 0.0f;
        // Written as !(timeout >= 0) so that NaN is reported as well.
        if (gfxReadFloat(*node, L"timeout", timeout) && !(timeout >= 0.0f))
            problem(name, element, "\"timeout\" must not be negative");
        std::int32_t slot = 1;
        // Only negative slots are reported; 0 passes as the default target.
        if (isDeployment && gfxReadInt(*node, L"slot", slot) && slot < 0)
            problem(name, element, "\"slot\" counts the path's points from 1 (0: the default target)");
        checkPointer(name, element, xmlChild(node, "pointer"));
    }

    void checkPointer(const std::string& name, const std::string& element, const iXML* pointer)
    {
        if (pointer == nullptr) {
            problem(name, element, "no \"pointer\" animation");
            return;
        }
        const std::string where = element + "/pointer";
        std::int32_t frames = 1;
        gfxReadInt(*pointer, L"frames", frames);
        if (frames < 2)
            problem(name, where, "needs at least two \"frames\" to press (mode 1) and let go (mode 3)");
        std::uint32_t mode = 0;
        gfxReadUInt(*pointer, L"mode", mode);
        // The lesson switches between 1 and 3 itself; a mode that plays forever never lets the hand move.
        if ((mode & 1u) == 0 || (mode & 2u) != 0)
            problem(name, where, "\"mode\" must be 1 (play once forward); the lesson turns it to 3 to let go");
        const std::string texture = toString(pointer->getAttribute(L"texture"));
        // An empty texture is reported too, with an empty quoted name.
        if (texture.empty() || !indexed(texture))
            problem(name, where, "names the missing texture \"" + texture + "\"");
    }

    // Linear search of the strings document's children for one whose "text" equals key.
    static bool hasString(const iXML& strings, const std::wstring& key)
    {
        iXML* entry = nullptr;
        for (size_t i = 0; strings.getChildAt(i, entry); ++i) {
            std::wstring text;
            if (entry != nullptr && entry->getWString("text", text) && text == key)
                return true;
        }
        return false;
    }
};

} // namespace

std::vector<std::string> checkTutorialData(Engine::iFileManager& files)
{
    // A data set without the lessons' document yields no problems at all.
    if (!files.isIndexed(cTutorialManager::kFileName))
        return {};
    cTutorialChecker checker(files);
    checker.checkDocument();
    checker.checkHints();
    return checker.m_problems;
}

} // namespace DataCheck

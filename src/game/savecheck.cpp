// The mid-mission save is a file the player can touch: it is read in full
// and checked here before the mission applies any of it, so that a bad file
// never leaves a half-restored battle.
#include "game/savecheck.h"

#include <cmath>
#include <cstring>

#include "app/herotowerproperties.h"
#include "app/towershierarchy.h"
#include "game/towers/towerbase.h"

#include "safeguards.h"

namespace {

/** Smallest tower entry: type, empty hero text, depth and the record. */
constexpr std::size_t kMinTowerEntry = 4 + 4 + 4 + cTowerBase::kRecordSize;
constexpr std::int32_t kControlTowerType = 1;

class cCursor {
public:
    // The cursor keeps a reference to the bytes, so the vector must outlive it. Every read
    // advances past the bytes it consumes.
    explicit cCursor(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    std::size_t left() const { return m_bytes.size() - m_at; }
    bool getInt(std::int32_t& out)
    {
        std::uint32_t bits = 0;
        if (!getBits(bits))
            return false;
        out = static_cast<std::int32_t>(bits);
        return true;
    }
    bool getFloat(float& out)
    {
        std::uint32_t bits = 0;
        if (!getBits(bits))
            return false;
        std::memcpy(&out, &bits, sizeof out);
        // The bits are consumed even when the value is a NaN or an infinity; such a value fails
        // the read.
        return std::isfinite(out);
    }
    std::uint8_t peekByte() const { return left() > 0 ? m_bytes[m_at] : 0; }
    bool getFlag()
    {
        if (left() < 1)
            return false;
        // The byte is consumed even when it fails, so a value above 1 ends the check.
        return m_bytes[m_at++] <= 1;
    }
    bool getText(std::string& out)
    {
        std::int32_t length = 0;
        // The length is checked against the cap and against the bytes left before anything is
        // copied, so a huge or negative length cannot read past the end.
        if (!getInt(length) || length < 0 || length > cHeroTowerProperties::kMaxStreamText ||
            static_cast<std::size_t>(length) > left())
            return false;
        out.assign(reinterpret_cast<const char*>(m_bytes.data() + m_at), static_cast<std::size_t>(length));
        m_at += static_cast<std::size_t>(length);
        // An embedded NUL is refused because the text is later passed on as c_str(), which would
        // cut it short.
        return out.find('\0') == std::string::npos;
    }

private:
    bool getBits(std::uint32_t& bits)
    {
        // Fewer than four bytes left means the record is cut short; the position is not moved.
        if (left() < 4)
            return false;
        bits = static_cast<std::uint32_t>(m_bytes[m_at]) | static_cast<std::uint32_t>(m_bytes[m_at + 1]) << 8 |
               static_cast<std::uint32_t>(m_bytes[m_at + 2]) << 16 | static_cast<std::uint32_t>(m_bytes[m_at + 3]) << 24;
        m_at += 4;
        return true;
    }

    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_at = 0;
};

bool skipFloats(cCursor& in, int count)
{
    for (int i = 0; i < count; ++i) {
        float value = 0.0f;
        if (!in.getFloat(value))
            return false;
    }
    return true;
}

/** A presence byte of 0 or 1 and, when 1, the tweens that follow it (16 bytes each). */
bool skipTweens(cCursor& in, int tweens)
{
    if (in.left() < 1)
        return false;
    // The byte is peeked first to learn whether tweens follow; getFlag then consumes it and
    // refuses values above 1.
    const bool present = in.peekByte() == 1;
    // Each tween is four floats: skipTweens(in, 2) skips 32 bytes when present.
    return in.getFlag() && (!present || skipFloats(in, 4 * tweens));
}

/** One interceptor's record: states 0 to 7, presence bytes 0 or 1, finite floats. */
bool checkInterceptor(cCursor& in)
{
    std::int32_t state = 0;
    std::int32_t pending = 0;
    if (!in.getInt(state) || !in.getInt(pending) || state < 0 || state > 7 || pending < 0 || pending > 7)
        return false;
    // The bare record is 8 bytes of states, 4 presence and flag bytes and 12 floats: 8 + 4 + 48 =
    // 60 bytes, the figure the control tower check divides by.
    return skipTweens(in, 1) && skipFloats(in, 6) && in.getFlag() && skipFloats(in, 3) && skipTweens(in, 2) &&
           skipFloats(in, 2) && skipTweens(in, 1) && skipFloats(in, 1);
}

bool readHero(cCursor& in, cHeroTowerProperties& record)
{
    std::string text;
    // The hero text must both read and be accepted by fromString; either failure refuses the
    // tower.
    return in.getText(text) && record.fromString(text.c_str());
}

/** The node a saved tower stands on, walked as the towers manager walks it; null when the table lacks it. */
const cNode* findNode(std::int32_t type, const cHeroTowerProperties& record, std::int32_t depth)
{
    const cTowersHierarchy* table = getTowersHierarchy(static_cast<std::int32_t>(record.m_world));
    const cNode* node = table != nullptr ? table->getTower(static_cast<unsigned>(type)) : nullptr;
    for (std::int32_t i = 0; i < depth && node != nullptr; ++i) {
        const int branch = record.getLevel(static_cast<unsigned>(i));
        // A negative branch digit is walked as branch 0. The loop stops early once a child is
        // missing, and null is returned.
        node = node->getChild(static_cast<unsigned>(branch < 0 ? 0 : branch));
    }
    return node;
}

std::string checkTower(cCursor& in)
{
    std::int32_t type = 0;
    if (!in.getInt(type))
        return "a tower is cut short";
    // The type is range-checked before findNode uses it as an index into the table.
    if (type < 0 || type >= cTowerBase::kTypeCount)
        return "tower type " + std::to_string(type) + " is not a tower type";
    cHeroTowerProperties record;
    if (!readHero(in, record))
        return "a tower's hero record is unreadable";
    std::int32_t depth = 0;
    if (!in.getInt(depth))
        return "a tower is cut short";
    // A tree is never deeper than its branch digits can name.
    if (depth < 0 || depth > cHeroTowerProperties::kMaxStreamText)
        return "tower depth " + std::to_string(depth) + " is impossible";
    // The node decides the sub-level limit that is checked next, so a tower that does not exist in
    // its world's table is refused here.
    const cNode* node = findNode(type, record, depth);
    if (node == nullptr)
        return "tower type " + std::to_string(type) + " at depth " + std::to_string(depth) + " is not in the towers table of world " +
               std::to_string(record.m_world);
    std::int32_t level = 0;
    if (!in.getInt(level))
        return "a tower record is cut short";
    // Sub-levels run from 0 to the node's last one inclusive.
    if (level < 0 || level > node->getLastSubLevel())
        return "tower sub-level " + std::to_string(level) + " is past its node's last";
    if (!in.getFlag() || !in.getFlag())
        return "a tower flag is not 0 or 1";
    for (int i = 0; i < 6; ++i) {
        float value = 0.0f;
        if (!in.getFloat(value))
            return "a tower value is cut short or not a number";
    }
    if (!in.getFlag())
        return "a tower flag is not 0 or 1";
    if (type == kControlTowerType) {
        std::int32_t interceptors = 0;
        if (!in.getInt(interceptors))
            return "a control tower is cut short";
        // Each record holds at least its 60 bare bytes.
        if (interceptors < 0 || static_cast<std::size_t>(interceptors) > in.left() / 60)
            return "a control tower lists " + std::to_string(interceptors) + " interceptors, more than the save holds";
        for (std::int32_t i = 0; i < interceptors; ++i)
            if (!checkInterceptor(in))
                return "an interceptor record is cut short or holds a value it cannot";
    }
    return {};
}

std::string checkTowers(cCursor& in)
{
    // The standing list comes first and the destroyed list second, the order the towers manager
    // writes them.
    for (const char* what : {"standing", "destroyed"}) {
        std::int32_t count = 0;
        if (!in.getInt(count))
            return std::string("the ") + what + " towers' count is cut short";
        // Each tower takes at least kMinTowerEntry bytes, so a count larger than left /
        // kMinTowerEntry cannot fit in the file and is refused before any tower is walked.
        if (count < 0 || static_cast<std::size_t>(count) > in.left() / kMinTowerEntry)
            return std::string("the ") + what + " towers' count " + std::to_string(count) + " exceeds the file";
        for (std::int32_t i = 0; i < count; ++i) {
            const std::string error = checkTower(in);
            if (!error.empty())
                return error;
        }
    }
    return {};
}

std::string checkHead(cCursor& in, const sSaveExpectations& expected)
{
    std::int32_t world = 0, mission = 0, state = 0, wave = 0, countdown = 0;
    float damage = 0.0f;
    if (!in.getInt(world) || !in.getInt(mission) || !in.getInt(state) || !in.getInt(wave) || !in.getInt(countdown))
        return "the head is cut short";
    // The world and mission must match the expected ones exactly. inspectSave copies them from the
    // file itself, so there they always match.
    if (world != expected.worldNumber || mission != expected.mission)
        return "it holds mission " + std::to_string(mission) + " of world " + std::to_string(world);
    if (state != 0)
        return "play state " + std::to_string(state) + " is not a wave start";
    // The negative case is checked first, so the unsigned cast only sees values of 0 or more.
    if (wave < 0 || static_cast<std::uint32_t>(wave) >= expected.waveCount)
        return "wave " + std::to_string(wave) + " is not a wave of the mission";
    if (countdown < -1 || countdown > 2)
        return "the repair countdown " + std::to_string(countdown) + " is impossible";
    // getFloat has already refused NaN and infinities, so the range test sees only finite values.
    if (!in.getFloat(damage) || damage < 0.0f || damage > 1.0f)
        return "the base's damage level is cut short or outside 0 to 1";
    return {};
}

std::string checkTail(cCursor& in, const sSaveExpectations& expected)
{
    // The four supply timers are read only to check that they are finite; their values are not
    // checked.
    for (int i = 0; i < 4; ++i) {
        float timer = 0.0f;
        if (!in.getFloat(timer))
            return "the supply timers are cut short or not numbers";
    }
    for (int i = 0; i < 4; ++i) {
        std::int32_t value = 0;
        if (!in.getInt(value))
            return "the statistic is cut short";
        if (value < 0)
            return "a statistic value is negative";
    }
    std::int32_t slots = 0;
    if (!in.getInt(slots))
        return "the hero slots' count is cut short";
    // A count of 0 is accepted. That is what writeSave stores when there is no towers bar.
    if (slots < 0 || slots > expected.heroSlots)
        return "hero slot count " + std::to_string(slots) + " exceeds the bar's " + std::to_string(expected.heroSlots);
    for (std::int32_t i = 0; i < slots; ++i) {
        cHeroTowerProperties record;
        if (!readHero(in, record))
            return "a hero slot record is unreadable";
    }
    // The save must end exactly here; any trailing byte refuses it.
    if (in.left() != 0)
        return std::to_string(in.left()) + " bytes follow the end";
    return {};
}

} // namespace

std::string checkSave(const std::vector<std::uint8_t>& bytes, const sSaveExpectations& expected)
{
    // The sections are checked in file order and the first error stops the walk, so the message
    // names the first problem found.
    cCursor in(bytes);
    std::string error = checkHead(in, expected);
    if (error.empty())
        error = checkTowers(in);
    if (error.empty())
        error = checkTail(in, expected);
    return error;
}

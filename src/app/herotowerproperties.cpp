/*
 * Converts a hero tower record to and from its text form and a length-prefixed stream form.
 * toString writes the fields with the classic locale, and fromString reads them back with the same
 * locale. fromString parses into a temporary record and copies it over this one only when every
 * check passes. save puts a four-byte little-endian length before the text. load checks that
 * length against the bytes left in the stream and against kMaxStreamText, then passes the text to
 * fromString.
 */
#include "app/herotowerproperties.h"

#include <locale>
#include <sstream>
#include <vector>

#include "file.h"

namespace {

// An empty string passes, so a record with no levels is accepted.
bool isLevelsWord(const std::string& levels)
{
    for (const char c : levels) {
        if (c != '/' && (c < '0' || c > '9'))
            return false;
    }
    return true;
}

bool writeAll(Engine::iFile& stream, const void* bytes, uint32_t count)
{
    return stream.write(bytes, count) == static_cast<int32_t>(count);
}

// Leaves nothing for the readers that follow a broken record.
void skipToEnd(Engine::iFile& stream)
{
    stream.seek(0, 2);
}

} // namespace

cHeroTowerProperties::cHeroTowerProperties(int32_t id, float experience, int32_t depth, int32_t subLevel)
    : m_id(id), m_experience(experience), m_depth(depth), m_subLevel(subLevel)
{
}

bool cHeroTowerProperties::operator==(const cHeroTowerProperties& other) const
{
    return m_id == other.m_id && m_experience == other.m_experience && m_depth == other.m_depth &&
           m_subLevel == other.m_subLevel && m_levels == other.m_levels && m_flag == other.m_flag &&
           m_world == other.m_world;
}

int cHeroTowerProperties::getLevel(unsigned depth) const
{
    if (depth >= m_levels.size())
        return -1;
    // An undecided depth holds '/', which is one below '0', so it yields -1; with levels "2/1",
    // depth 1 gives -1 and depth 2 gives 1.
    const int level = m_levels[depth] - '0';
    return level < 0 ? -1 : level;
}

void cHeroTowerProperties::setLevel(unsigned depth, unsigned char branch)
{
    // setLevel(2, 1) on "0" pads the string to "0/" and then sets it to "0/1".
    while (m_levels.size() <= depth)
        m_levels.push_back('/');
    m_levels[depth] = static_cast<char>('0' + branch);
}

std::string cHeroTowerProperties::toString() const
{
    std::ostringstream out;
    // The classic locale keeps the decimal point and digit grouping fixed, so fromString reads
    // back what was written whatever the global locale is.
    out.imbue(std::locale::classic());
    out << m_id << ' ' << m_experience << ' ' << m_depth << ' ' << m_subLevel << ' ' << (m_flag ? 1 : 0) << ' '
        << m_world << ' ' << m_levels;
    return out.str();
}

bool cHeroTowerProperties::fromString(const char* text)
{
    if (text == nullptr)
        return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    cHeroTowerProperties read;
    int flag = 0;
    // Each of the first six values is followed by exactly one separator.
    in >> read.m_id;
    in.get();
    in >> read.m_experience;
    in.get();
    in >> read.m_depth;
    in.get();
    in >> read.m_subLevel;
    in.get();
    in >> flag;
    in.get();
    in >> read.m_world;
    // A failed extraction leaves failbit set and makes every later one fail, so this one check
    // covers all six values.
    if (in.fail() || (flag != 0 && flag != 1))
        return false;
    in.get();
    if (!in.eof())
        in >> read.m_levels;
    if (!isLevelsWord(read.m_levels))
        return false;
    read.m_flag = flag == 1;
    *this = read;
    return true;
}

void cHeroTowerProperties::save(Engine::iFile* stream) const
{
    if (stream == nullptr)
        return;
    const std::string text = toString();
    const auto length = static_cast<uint32_t>(text.size());
    // A length of 300 is written as the bytes 44, 1, 0, 0.
    const uint8_t prefix[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    if (writeAll(*stream, prefix, 4))
        writeAll(*stream, text.data(), length);
}

void cHeroTowerProperties::load(Engine::iFile* stream)
{
    if (stream == nullptr)
        return;
    uint8_t prefix[4] = {};
    if (stream->read(prefix, 4) != 4) {
        skipToEnd(*stream);
        return;
    }
    const auto length = static_cast<int32_t>(static_cast<uint32_t>(prefix[0]) | static_cast<uint32_t>(prefix[1]) << 8 |
                                             static_cast<uint32_t>(prefix[2]) << 16 |
                                             static_cast<uint32_t>(prefix[3]) << 24);
    // Positions of a scrambled stream count its signature, so compare one
    // position with another rather than with getSize.
    const int32_t here = stream->seek(0, 1);
    const int32_t end = stream->seek(0, 2);
    stream->seek(here, 0);
    // When either position is negative, the bytes left are unknown and the size check is skipped.
    // With here at 10 and end at 50, a length of 45 is rejected.
    const bool fits = here < 0 || end < 0 || length <= end - here;
    if (length < 0 || length > kMaxStreamText || !fits) {
        skipToEnd(*stream);
        return;
    }
    // The extra zero byte ends the text for fromString, which reads up to a terminator.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    if (stream->read(text.data(), static_cast<uint32_t>(length)) != length) {
        skipToEnd(*stream);
        return;
    }
    fromString(text.data());
}

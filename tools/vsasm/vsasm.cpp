/*
 * Turns vertex-shader assembly text into a stream of 32-bit tokens, then into bytes. assemble
 * reads the text line by line, drops comments and requires a version statement first. It then
 * looks each instruction up in kMnemonics and passes the first comma-separated operand to
 * destination and the rest to source. Both split off a '.' suffix, parse the register through reg
 * and pack the result with the vs token helpers.
 */
#include "vsasm/vsasm.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/gpu_shader.h"

namespace vsasm {

namespace vs = Platform::gpu::vs;

namespace {

// sources counts source operands after the destination; -1 marks an instruction with no operands
// at all, so nop takes zero while mov takes two.
struct Mnemonic {
    const char* name;
    vs::Op op;
    int sources;
};

constexpr Mnemonic kMnemonics[] = {
    {"nop", vs::Op::Nop, -1}, {"mov", vs::Op::Mov, 1},   {"add", vs::Op::Add, 2},   {"sub", vs::Op::Sub, 2},   {"mad", vs::Op::Mad, 3},
    {"mul", vs::Op::Mul, 2},  {"rcp", vs::Op::Rcp, 1},   {"rsq", vs::Op::Rsq, 1},   {"dp3", vs::Op::Dp3, 2},   {"dp4", vs::Op::Dp4, 2},
    {"min", vs::Op::Min, 2},  {"max", vs::Op::Max, 2},   {"slt", vs::Op::Slt, 2},   {"sge", vs::Op::Sge, 2},   {"exp", vs::Op::Exp, 1},
    {"log", vs::Op::Log, 1},  {"lit", vs::Op::Lit, 1},   {"dst", vs::Op::Dst, 2},   {"frc", vs::Op::Frc, 1},   {"m4x4", vs::Op::M4x4, 2},
    {"m4x3", vs::Op::M4x3, 2}, {"m3x4", vs::Op::M3x4, 2}, {"m3x3", vs::Op::M3x3, 2}, {"m3x2", vs::Op::M3x2, 2}, {"expp", vs::Op::Expp, 1},
    {"logp", vs::Op::Logp, 1},
};

std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Accepts plain decimal only, with no sign or trailing text, below 2048: "12" gives 12, while
// "12a", "+3" and "" fail.
bool number(const std::string& s, std::uint32_t& out)
{
    const std::string t = trim(s);
    if (t.empty())
        return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && out < 2048;
}

// Only lowercase letters map, so callers lower the suffix first; -1 flags any other character.
int component(char c)
{
    switch (c) {
    case 'x': return 0;
    case 'y': return 1;
    case 'z': return 2;
    case 'w': return 3;
    default: return -1;
    }
}

/** A register name without modifiers: file, number and relative addressing. */
bool reg(const std::string& text, vs::Reg& file, std::uint32_t& n, bool& relative, std::string& why)
{
    // Named registers are matched before the one-letter prefixes, and "c[" before plain "c", so
    // bracketed constants reach their own parser.
    const std::string t = lower(trim(text));
    relative = false;
    n = 0;
    // Parses the digits after a prefix of the given length: "r12" with prefix 1 gives 12, "ot3"
    // with prefix 2 gives 3.
    auto numbered = [&](size_t prefix, vs::Reg f) {
        file = f;
        if (!number(t.substr(prefix), n)) {
            why = "bad register \"" + text + "\"";
            return false;
        }
        return true;
    };
    if (t == "opos") {
        file = vs::Reg::RastOut;
        return true;
    }
    // oPos is RastOut 0, oFog 1 and oPts 2.
    if (t == "ofog" || t == "opts") {
        file = vs::Reg::RastOut;
        n = t == "ofog" ? 1 : 2;
        return true;
    }
    if (t == "a0") {
        file = vs::Reg::Address;
        return true;
    }
    if (t.rfind("od", 0) == 0)
        return numbered(2, vs::Reg::AttrOut);
    if (t.rfind("ot", 0) == 0)
        return numbered(2, vs::Reg::TexCrdOut);
    if (t.rfind("c[", 0) == 0 && t.back() == ']') {
        std::string inner = trim(t.substr(2, t.size() - 3));
        file = vs::Reg::Const;
        // Relative form: "c[a0.x]" gives n 0 and "c[a0.x + 4]" gives n 4, both with relative set;
        // anything after a0.x other than '+' is rejected.
        if (inner.rfind("a0.x", 0) == 0) {
            relative = true;
            inner = trim(inner.substr(4));
            if (inner.empty())
                return true;
            if (inner[0] != '+') {
                why = "bad relative address \"" + text + "\"";
                return false;
            }
            inner = inner.substr(1);
        }
        if (!number(inner, n)) {
            why = "bad constant \"" + text + "\"";
            return false;
        }
        return true;
    }
    if (!t.empty() && (t[0] == 'r' || t[0] == 'v' || t[0] == 'c'))
        return numbered(1, t[0] == 'r' ? vs::Reg::Temp : (t[0] == 'v' ? vs::Reg::Input : vs::Reg::Const));
    why = "unknown register \"" + text + "\"";
    return false;
}

/** Splits "name.suffix" at the last '.' outside brackets. */
void splitSuffix(const std::string& text, std::string& name, std::string& suffix)
{
    // A dot before the last ']' belongs to the address inside the brackets: "c[a0.x+1]" has no
    // suffix, while "c[a0.x+1].x" yields "x". The name keeps its case; only the suffix is lowered.
    const size_t close = text.rfind(']');
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos || (close != std::string::npos && dot < close)) {
        name = text;
        suffix.clear();
        return;
    }
    name = text.substr(0, dot);
    suffix = lower(text.substr(dot + 1));
}

bool destination(const std::string& untrimmed, std::uint32_t& token, std::string& why)
{
    const std::string text = trim(untrimmed);
    std::string name, suffix;
    splitSuffix(trim(text), name, suffix);
    vs::Reg file;
    std::uint32_t n;
    bool relative;
    if (!reg(name, file, n, relative, why))
        return false;
    // No suffix writes all four components.
    std::uint32_t mask = 0xF;
    if (!suffix.empty()) {
        mask = 0;
        int last = -1;
        // Components must appear in strictly rising order x, y, z, w: "xz" gives mask 5, while
        // "zx", "xx" or any other letter fail, the last because component returns -1, never above
        // the starting last of -1.
        for (char c : suffix) {
            const int k = component(c);
            if (k <= last) {
                why = "bad write mask \"" + text + "\"";
                return false;
            }
            mask |= 1u << k;
            last = k;
        }
    }
    // Relative addressing is parsed but refused for destinations.
    if (relative) {
        why = "relative destination \"" + text + "\"";
        return false;
    }
    token = vs::destToken(file, n, mask);
    return true;
}

bool source(const std::string& untrimmed, std::uint32_t& token, std::string& why)
{
    const std::string text = trim(untrimmed);
    std::string t = text;
    // A leading '-' sets the negate flag and is removed before the register is parsed.
    const bool negate = !t.empty() && t[0] == '-';
    if (negate)
        t = trim(t.substr(1));
    std::string name, suffix;
    splitSuffix(t, name, suffix);
    vs::Reg file;
    std::uint32_t n;
    bool relative;
    if (!reg(name, file, n, relative, why))
        return false;
    // Without a suffix the swizzle is the identity x y z w.
    std::uint32_t sw[4] = {0, 1, 2, 3};
    if (!suffix.empty()) {
        if (suffix.size() > 4) {
            why = "bad swizzle \"" + text + "\"";
            return false;
        }
        // Short swizzles repeat their last letter to fill four slots: ".x" gives x x x x, ".xy"
        // gives x y y y.
        for (size_t i = 0; i < 4; ++i) {
            const int k = component(suffix[i < suffix.size() ? i : suffix.size() - 1]);
            if (k < 0) {
                why = "bad swizzle \"" + text + "\"";
                return false;
            }
            sw[i] = static_cast<std::uint32_t>(k);
        }
    }
    token = vs::sourceToken(file, n, sw[0], sw[1], sw[2], sw[3], negate, relative);
    return true;
}

std::vector<std::string> splitOperands(const std::string& text)
{
    // Commas inside brackets do not split; depth counts open brackets.
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    for (char c : text) {
        if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Blank text gives no operands, which is how nop matches its expected zero; a trailing comma,
    // as in "mov r0,", still adds an empty last part that then fails as an unknown register.
    if (!trim(current).empty() || !parts.empty())
        parts.push_back(current);
    return parts;
}

} // namespace

bool assemble(const std::string& text, std::vector<std::uint32_t>& tokens, std::string& error)
{
    tokens.clear();
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool haveVersion = false;
    // Clears the tokens on any error so the caller never keeps a half-built stream.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        tokens.clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        const size_t semicolon = line.find(';'), slashes = line.find("//");
        // Cuts at whichever comment marker comes first; with neither, the minimum of two npos
        // keeps the whole line.
        line = trim(line.substr(0, std::min(semicolon, slashes)));
        if (line.empty())
            continue;
        // The first non-blank statement must be the version, in any letter case; it becomes the
        // first token.
        if (!haveVersion) {
            const std::string v = lower(line);
            if (v != "vs.1.1" && v != "vs.1.0")
                return fail("the first statement must be vs.1.0 or vs.1.1");
            tokens.push_back(vs::versionToken(1, v == "vs.1.1" ? 1 : 0));
            haveVersion = true;
            continue;
        }
        // The mnemonic ends at the first whitespace; the rest, leading space included, is the
        // operand text.
        size_t space = 0;
        while (space < line.size() && !std::isspace(static_cast<unsigned char>(line[space])))
            ++space;
        const std::string mnemonic = lower(line.substr(0, space));
        const Mnemonic* m = nullptr;
        for (const Mnemonic& candidate : kMnemonics)
            if (mnemonic == candidate.name)
                m = &candidate;
        if (m == nullptr)
            return fail("unknown instruction \"" + mnemonic + "\"");
        const std::vector<std::string> operands = splitOperands(line.substr(space));
        // Destination plus sources: mad expects 4 operands, nop 0.
        const size_t expected = m->sources < 0 ? 0 : static_cast<size_t>(m->sources) + 1;
        if (operands.size() != expected)
            return fail(mnemonic + " takes " + std::to_string(expected) + " operands");
        // Each instruction is laid out as opcode, destination token, then one token per source.
        tokens.push_back(static_cast<std::uint32_t>(m->op));
        std::string why;
        for (size_t i = 0; i < operands.size(); ++i) {
            std::uint32_t token = 0;
            if (!(i == 0 ? destination(operands[i], token, why) : source(operands[i], token, why)))
                return fail(why);
            tokens.push_back(token);
        }
    }
    // Empty or comment-only input reports the last line number read.
    if (!haveVersion)
        return fail("no vs.1.0 or vs.1.1 statement");
    tokens.push_back(vs::kEndToken);
    return true;
}

std::vector<std::uint8_t> toBytes(const std::vector<std::uint32_t>& tokens)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(tokens.size() * 4);
    // Least significant byte first: 0x11223344 is written as 44 33 22 11.
    for (std::uint32_t t : tokens)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(t >> (8 * i)));
    return bytes;
}

} // namespace vsasm

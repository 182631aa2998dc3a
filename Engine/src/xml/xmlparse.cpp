#include "xmldocument.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "file.h"
#include "filemanager.h"
#include "narrowstring.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "xml/xmlinternal.h"
#include "xml/xmlstore.h"

namespace Engine {

namespace {

// Documents being parsed on this thread, lower-cased, outermost first. A
// "copy" that names one of them would parse it again without end.
thread_local std::vector<std::string> t_parsing;

class cParsingGuard {
public:
    explicit cParsingGuard(const std::string& name) : m_active(!name.empty())
    {
        if (m_active) {
            std::string lower = name;
            t_parsing.push_back(stringToLower(lower));
        }
    }
    ~cParsingGuard()
    {
        if (m_active)
            t_parsing.pop_back();
    }
    cParsingGuard(const cParsingGuard&) = delete;
    cParsingGuard& operator=(const cParsingGuard&) = delete;

private:
    bool m_active;
};

// A known element name against expat's: inline, names are short. The
// loop never reads past the end of a shorter raw name (its NUL differs).
bool sameName(const std::string& known, const char* raw)
{
    const char* k = known.data();
    const size_t n = known.size();
    for (size_t i = 0; i < n; ++i)
        if (k[i] != raw[i])
            return false;
    return raw[n] == '\0';
}

std::string parsingChain(const std::string& last)
{
    std::string chain;
    for (const auto& name : t_parsing)
        chain += name + " -> ";
    return chain + last;
}

// The path pieces between '/' and '\', without empty ones.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!piece.empty())
                pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

} // namespace

// One text parse of one document: expat's callbacks build the tree, never
// throwing through expat (a C library); failures stop the parser instead.
class cXmlParser {
public:
    explicit cXmlParser(cXML& document) : m_document(document), m_store(*document.m_store) {}

    bool parse(const char* data, size_t length, std::string& error);

private:
    /**
     * Character data of an open element, as UTF-8, kept per depth and stored
     * once when the element ends. Expat hands it over in small pieces (a
     * line break, then the next line's indent): appending them costs no call.
     */
    class cPendingText {
    public:
        void append(const char* text, size_t length)
        {
            const size_t size = m_size + length;
            if (size > m_capacity) [[unlikely]] {
                appendGrowing(text, length);
                return;
            }
            char* out = m_bytes.get() + m_size;
            m_size = size;
            if (length == 1)
                *out = *text;
            else
                std::memcpy(out, text, length);
        }
        const char* data() const { return m_bytes.get(); }
        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        void clear() { m_size = 0; }

    private:
        __attribute__((noinline)) void appendGrowing(const char* text, size_t length)
        {
            const size_t capacity = std::max(m_capacity * 2, m_size + length + 64);
            auto bytes = std::make_unique<char[]>(capacity);
            if (m_size != 0)
                std::memcpy(bytes.get(), m_bytes.get(), m_size);
            m_bytes = std::move(bytes);
            m_capacity = capacity;
            std::memcpy(m_bytes.get() + m_size, text, length);
            m_size += length;
        }

        std::unique_ptr<char[]> m_bytes;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };

    /**
     * One open element: its node (null for a skipped element), the sibling
     * record of its children (the name of the last child started and how
     * many of that name in a row) and its character data.
     */
    struct sFrame {
        cXML* node = nullptr;
        const std::string* name = nullptr;
        int32_t run = 0;
        cPendingText text;
    };

    static void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL onEnd(void* user, const XML_Char* name);
    static void XMLCALL onText(void* user, const XML_Char* text, int length);
    void textOutsideElements(const char* text, int length);

    void start(const char* name, const char** attributes);
    void startOutside(const char** attributes);
    void fill(cXML& node, const char** attributes, size_t count, bool skipCopy);
    const std::string* elementName(const char* name);
    const std::string* longElementName(const char* name);
    std::wstring_view attributeName(const char* name);
    cXML* chooseCopiedNode(sFrame& parent, const std::string* name, bool remove);
    void setAttributes(cXML& node, const char** attributes, bool hasCopy);
    void applyCopy(cXML& target, const std::string& value);
    const iXML* copySource(const std::string& file);
    void fail(const std::string& message);
    void pushSkipped();
    void pushElement(cXML* node);
    void growFrames();
    void flushText(sFrame& frame);
    void closeElement();

    cXML& m_document;
    cXmlStore& m_store;
    XML_Parser m_parser = nullptr;
    /** The open elements, outermost first: frames [0, m_depth) are in use, the rest keep their buffers. */
    std::vector<sFrame> m_frames;
    size_t m_depth = 0;
    /** The innermost open element's frame; null outside elements. */
    sFrame* m_top = nullptr;
    /** The innermost open element's text; null outside elements and in skipped ones. */
    cPendingText* m_openText = nullptr;
    std::string m_failure;
    bool m_rootSeen = false;
    // Names met before, so that a repeated one skips the store's lookup:
    // element names of up to eight bytes by those bytes as one number,
    // longer ones by a hash of their bytes; expat hands out attribute names
    // from its own table, one pointer per name and parse.
    struct sShortName {
        uint64_t key = 0;
        const std::string* name = nullptr;
    };
    std::array<sShortName, 128> m_shortNames{};
    std::array<const std::string*, 64> m_elementNames{};
    struct sAttributeName {
        const char* raw = nullptr;
        std::wstring_view name;
    };
    std::array<sAttributeName, 64> m_attributeNames{};
};

bool cXmlParser::parse(const char* data, size_t length, std::string& error)
{
    if (length == 0)
        return true;
    if (length > static_cast<size_t>(INT32_MAX)) {
        error = "XML text too large";
        return false;
    }
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
    if (!parser) {
        error = "out of memory";
        return false;
    }
    m_parser = parser.get();
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &cXmlParser::onStart, &cXmlParser::onEnd);
    XML_SetCharacterDataHandler(m_parser, &cXmlParser::onText);
    const bool ok = XML_Parse(m_parser, data, static_cast<int>(length), XML_TRUE) == XML_STATUS_OK;
    // A broken file keeps the text read so far, as it keeps its elements.
    while (m_depth != 0)
        closeElement();
    if (!ok) {
        const XML_Error code = XML_GetErrorCode(m_parser);
        const std::string what = (code == XML_ERROR_ABORTED && !m_failure.empty())
                                     ? m_failure
                                     : std::string(XML_ErrorString(code));
        error = what + " line " + std::to_string(XML_GetCurrentLineNumber(m_parser)) + " char " +
                std::to_string(XML_GetCurrentColumnNumber(m_parser));
    }
    m_parser = nullptr;
    return ok;
}

void XMLCALL cXmlParser::onStart(void* user, const XML_Char* name, const XML_Char** attributes)
{
    auto* self = static_cast<cXmlParser*>(user);
    if (!self->m_failure.empty())
        return;
    try {
        self->start(name, attributes);
    } catch (const char* message) {
        self->fail(message);
    } catch (const std::exception& e) {
        self->fail(e.what());
    } catch (...) {
        self->fail("unknown error while building the tree");
    }
}

void XMLCALL cXmlParser::onEnd(void* user, const XML_Char*)
{
    auto* self = static_cast<cXmlParser*>(user);
    if (self->m_depth != 0)
        self->closeElement();
}

inline void cXmlParser::closeElement()
{
    sFrame& top = *m_top;
    if (!top.text.empty())
        flushText(top);
    --m_depth;
    m_top = m_depth != 0 ? &top - 1 : nullptr;
    m_openText = m_top != nullptr && m_top->node != nullptr ? &m_top->text : nullptr;
}

void XMLCALL cXmlParser::onText(void* user, const XML_Char* text, int length)
{
    // Called for every line break and indent: the open element's buffer takes it at once.
    auto* self = static_cast<cXmlParser*>(user);
    cPendingText* open = self->m_openText;
    if (open != nullptr && length > 0) [[likely]]
        open->append(text, static_cast<size_t>(length));
    else
        self->textOutsideElements(text, length);
}

__attribute__((noinline)) void cXmlParser::textOutsideElements(const char* text, int length)
{
    if (length <= 0 || m_depth != 0)
        return;
    const std::wstring_view more = m_store.copyUtf8(text, static_cast<size_t>(length));
    m_document.setTextView(m_store.concat(m_document.textView(), more));
}

inline void cXmlParser::flushText(sFrame& frame)
{
    if (frame.node != nullptr)
        frame.node->appendUtf8Text(m_store.copyBytes(frame.text.data(), frame.text.size()));
    frame.text.clear();
}

void cXmlParser::fail(const std::string& message)
{
    if (m_failure.empty())
        m_failure = message.empty() ? "error" : message;
    XML_StopParser(m_parser, XML_FALSE);
}

void cXmlParser::pushSkipped()
{
    pushElement(nullptr);
}

inline void cXmlParser::pushElement(cXML* node)
{
    if (m_depth == m_frames.size())
        growFrames();
    sFrame& frame = m_frames[m_depth++];
    frame.node = node;
    frame.name = nullptr;
    frame.run = 0;
    m_top = &frame;
    m_openText = node != nullptr ? &frame.text : nullptr;
}

// Growing moves the frames (their text buffers with them): the pointer to the
// innermost is taken anew.
void cXmlParser::growFrames()
{
    m_frames.emplace_back();
    m_top = m_depth != 0 ? &m_frames[m_depth - 1] : nullptr;
}

void cXmlParser::start(const char* rawName, const char** attributes)
{
    sFrame* parent = m_top;
    if (parent == nullptr || parent->node == nullptr || m_depth >= kXmlMaxDepth) [[unlikely]] {
        startOutside(attributes);
        return;
    }
    const std::string* name = elementName(rawName);
    bool special = false;
    size_t count = 0;
    for (const char** a = attributes; *a != nullptr; a += 2) {
        const char* n = a[0];
        special |= (n[0] == 'c' && std::strcmp(n, "copy") == 0) || (n[0] == 'r' && std::strcmp(n, "remove") == 0);
        ++count;
    }
    if (special || parent->node->m_copied) [[unlikely]] {
        // "copy" and "remove" (and copied parents) take the long way.
        const char* copy = nullptr;
        bool remove = false;
        for (const char** a = attributes; *a != nullptr; a += 2) {
            if (std::strcmp(a[0], "copy") == 0)
                copy = a[1];
            else if (std::strcmp(a[0], "remove") == 0)
                remove = true;
        }
        cXML* node = chooseCopiedNode(*parent, name, remove);
        if (node == nullptr)
            return;
        if (copy != nullptr)
            applyCopy(*node, copy);
        if (!m_failure.empty())
            return;
        setAttributes(*node, attributes, copy != nullptr);
        pushElement(node);
        return;
    }
    if (parent->name == name) {
        ++parent->run;
    } else {
        parent->name = name;
        parent->run = 1;
    }
    cXML* node = parent->node->appendChild(name);
    if (count != 0)
        fill(*node, attributes, count, false);
    pushElement(node);
}

// The root element, elements inside skipped ones and too deep ones.
void cXmlParser::startOutside(const char** attributes)
{
    if (m_depth >= kXmlMaxDepth) {
        fail("elements nested deeper than " + std::to_string(kXmlMaxDepth));
        return;
    }
    if (m_rootSeen) {
        pushSkipped();
        return;
    }
    m_rootSeen = true;
    const char* copy = nullptr;
    for (const char** a = attributes; *a != nullptr; a += 2) {
        if (std::strcmp(a[0], "copy") == 0)
            copy = a[1];
    }
    if (copy != nullptr)
        applyCopy(m_document, copy);
    if (!m_failure.empty())
        return;
    setAttributes(m_document, attributes, copy != nullptr);
    pushElement(&m_document);
}

inline const std::string* cXmlParser::elementName(const char* rawName)
{
    // Most names are short: their bytes are their own key, no hash of a string needed.
    uint64_t key = 0;
    for (unsigned i = 0;; ++i) {
        const auto c = static_cast<unsigned char>(rawName[i]);
        if (c == 0) {
            sShortName& slot = m_shortNames[(key * 0x9E3779B97F4A7C15ull) >> 57];
            if (slot.key != key || slot.name == nullptr)
                slot = sShortName{key, m_store.internName(std::string_view(rawName, i))};
            return slot.name;
        }
        if (i == 8)
            return longElementName(rawName);
        key |= uint64_t(c) << (8 * i);
    }
}

const std::string* cXmlParser::longElementName(const char* rawName)
{
    uint32_t hash = 2166136261u;
    for (const char* c = rawName; *c != '\0'; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    const std::string*& slot = m_elementNames[hash % m_elementNames.size()];
    if (slot == nullptr || !sameName(*slot, rawName))
        slot = m_store.internName(rawName);
    return slot;
}

std::wstring_view cXmlParser::attributeName(const char* raw)
{
    const auto key = reinterpret_cast<uintptr_t>(raw);
    sAttributeName& slot = m_attributeNames[(key ^ (key >> 7)) % m_attributeNames.size()];
    if (slot.raw != raw)
        slot = sAttributeName{raw, m_store.internAttributeName(raw, std::strlen(raw))};
    return slot.name;
}

// An element's own attributes replace copied ones of the same name; "copy"
// itself is not kept.
void cXmlParser::setAttributes(cXML& node, const char** attributes, bool hasCopy)
{
    if (node.m_attributeCount == 0) {
        size_t count = 0;
        for (const char** a = attributes; *a != nullptr; a += 2)
            ++count;
        if (count != 0)
            fill(node, attributes, count, hasCopy);
        return;
    }
    for (const char** a = attributes; *a != nullptr; a += 2) {
        if (std::strcmp(a[0], "copy") != 0)
            node.putAttribute(attributeName(a[0]), m_store.copyUtf8(a[1], std::strlen(a[1])), true);
    }
}

// A node without attributes: expat has already refused repeated names, so
// append; the first search sorts. Values stay as read until asked for.
inline void cXmlParser::fill(cXML& node, const char** attributes, size_t count, bool skipCopy)
{
    if (node.m_attributeCapacity < count) {
        node.m_attributes = m_store.allocateArray<XmlAttributeEntry>(count);
        node.m_attributeCapacity = static_cast<uint32_t>(count);
    }
    XmlAttributeEntry* out = node.m_attributes;
    for (const char** a = attributes; *a != nullptr; a += 2) {
        if (skipCopy && std::strcmp(a[0], "copy") == 0)
            continue;
        const std::wstring_view name = attributeName(a[0]);
        const std::string_view value = m_store.copyCString(a[1]);
        *out++ = XmlAttributeEntry::utf8(name, value);
    }
    node.m_attributeCount = static_cast<uint32_t>(out - node.m_attributes);
    node.m_attributesSorted = node.m_attributeCount <= 1;
}

// The node an element under a copied parent, or one with "remove", fills: a
// new child, or under a copied parent the copied child of the same name at
// the same position. Null when skipped.
cXML* cXmlParser::chooseCopiedNode(sFrame& record, const std::string* name, bool remove)
{
    cXML* parent = record.node;
    if (record.name == name) {
        ++record.run;
    } else {
        record.name = name;
        record.run = 1;
    }
    if (!parent->m_copied)
        return parent->appendChild(name);
    parent->sortChildren();
    const auto position = static_cast<size_t>(record.run - 1);
    const auto range = parent->namedRange(*name);
    cXML* existing = nullptr;
    if (position < static_cast<size_t>(range.second - range.first))
        existing = static_cast<cXML*>(range.first[position].node);
    if (remove) {
        if (existing != nullptr)
            parent->removeChildren(*name);
        --record.run;
        pushSkipped();
        return nullptr;
    }
    return existing != nullptr ? existing : parent->appendChild(name);
}

const iXML* cXmlParser::copySource(const std::string& file)
{
    if (file.empty())
        return &m_document;
    std::string lower = file;
    stringToLower(lower);
    if (std::find(t_parsing.begin(), t_parsing.end(), lower) != t_parsing.end()) {
        fail("copy leads back to a document being parsed: " + parsingChain(lower));
        return nullptr;
    }
    iResourceManager* manager = iResourceManager::s_instance;
    if (manager == nullptr) {
        trace("(WW) XML copy from %s without a resource manager", file.c_str());
        return nullptr;
    }
    return manager->getXML(file);
}

void cXmlParser::applyCopy(cXML& target, const std::string& value)
{
    const size_t bar = value.find('|');
    const std::string file = bar == std::string::npos ? std::string() : value.substr(0, bar);
    const std::string path = bar == std::string::npos ? value : value.substr(bar + 1);
    const iXML* source = copySource(file);
    if (source == nullptr)
        return;
    // Open elements still hold their children in document order.
    for (size_t i = 0; i < m_depth; ++i) {
        if (m_frames[i].node != nullptr)
            m_frames[i].node->sortChildren();
    }
    for (const std::string& piece : splitPath(path)) {
        iXML* next = nullptr;
        if (!source->getChild(piece, next)) {
            trace("(WW) XML copy path not found: %s", value.c_str());
            return;
        }
        source = next;
    }
    if (source != static_cast<const iXML*>(&target))
        target.copyFrom(*source);
}

bool cXML::loadBuffer(const char* data, size_t length)
{
    m_store->error.clear();
    if (length == 0)
        return true;
    cParsingGuard guard(getName());
    if (data[0] == '>')
        return readXmlBinary(*this, data, length, m_store->error);
    cXmlParser parser(*this);
    return parser.parse(data, length, m_store->error);
}

namespace {

// Reads a whole stream; false when its size cannot be had.
bool readAll(iFile& file, std::string& out)
{
    const int32_t size = file.getSize();
    if (size < 0)
        return false;
    out.resize(static_cast<size_t>(size));
    if (size == 0)
        return true;
    file.seek(0, 0);
    const int32_t got = file.read(out.data(), static_cast<uint32_t>(size));
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return true;
}

} // namespace

cXML::cXML(const std::string& fileName)
    : cResource(fileName), m_ownStore(std::make_unique<cXmlStore>()), m_store(m_ownStore.get())
{
    std::string& error = m_store->error;
    iFileManager* files = iFileManager::s_instance;
    uint32_t access = kFileRead;
    std::unique_ptr<iFile> file(files != nullptr ? files->open(fileName, access) : nullptr);
    if (!file) {
        error = "Cannot open file. Filename: " + fileName;
        traceDump("%s", error.c_str());
        return;
    }
    getPlatformString().clear();
    std::string bytes;
    bool ok = readAll(*file, bytes);
    if (!ok)
        error = "cannot read the file";
    else
        ok = loadBuffer(bytes.data(), bytes.size());
    if (!ok) {
        getPlatformString() = error + ", filename: " + fileName;
        trace("(EE) XML error: %s.", getPlatformString().c_str());
    }
}

cXML::cXML(iFile* file, const std::string& name)
    : cResource(name), m_ownStore(std::make_unique<cXmlStore>()), m_store(m_ownStore.get())
{
    std::string& error = m_store->error;
    getPlatformString().clear();
    std::string bytes;
    if (file == nullptr)
        error = "file object is null";
    else if (!readAll(*file, bytes))
        error = "cannot read the file";
    else if (loadBuffer(bytes.data(), bytes.size()))
        return;
    throw cString<std::string>(error);
}

cXML::cXML(const char* data, size_t length) : m_ownStore(std::make_unique<cXmlStore>()), m_store(m_ownStore.get())
{
    if (data == nullptr)
        length = 0;
    if (!loadBuffer(data, length))
        trace("(EE) XML error: %s.", m_store->error.c_str());
}

} // namespace Engine

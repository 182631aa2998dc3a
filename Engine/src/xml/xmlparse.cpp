#include "xmldocument.h"

#include <expat.h>

#include <algorithm>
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
    struct SiblingRecord {
        const std::string* name = nullptr;
        int32_t run = 0;
        int32_t children = 0;
    };

    static void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL onEnd(void* user, const XML_Char* name);
    static void XMLCALL onText(void* user, const XML_Char* text, int length);

    void start(const char* name, const char** attributes);
    cXML* chooseNode(const std::string* name, bool remove);
    void setAttributes(cXML& node, const char** attributes);
    void applyCopy(cXML& target, const std::string& value);
    const iXML* copySource(const std::string& file);
    void fail(const std::string& message);
    void pushSkipped();
    void pushElement(cXML* node);
    void flushText();
    void closeElement();

    cXML& m_document;
    cXmlStore& m_store;
    XML_Parser m_parser = nullptr;
    std::vector<cXML*> m_elements;
    std::vector<SiblingRecord> m_sibling_stack;
    // Character data of each open element, as UTF-8, kept per depth and
    // converted once when the element ends: far fewer allocations than
    // growing the wide text chunk by chunk.
    std::vector<std::string> m_pending;
    std::string m_failure;
    bool m_rootSeen = false;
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
    while (!m_elements.empty())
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
    if (!self->m_elements.empty())
        self->closeElement();
    if (!self->m_sibling_stack.empty())
        self->m_sibling_stack.pop_back();
}

void cXmlParser::closeElement()
{
    flushText();
    if (cXML* node = m_elements.back())
        node->sortChildren();
    m_elements.pop_back();
}

void XMLCALL cXmlParser::onText(void* user, const XML_Char* text, int length)
{
    auto* self = static_cast<cXmlParser*>(user);
    if (length <= 0)
        return;
    if (self->m_elements.empty()) {
        cXML& document = self->m_document;
        const std::wstring_view more = self->m_store.copyUtf8(text, static_cast<size_t>(length));
        document.setTextView(self->m_store.concat(document.textView(), more));
        return;
    }
    if (self->m_elements.back() != nullptr)
        self->m_pending[self->m_elements.size() - 1].append(text, static_cast<size_t>(length));
}

void cXmlParser::flushText()
{
    if (m_elements.empty())
        return;
    std::string& pending = m_pending[m_elements.size() - 1];
    cXML* node = m_elements.back();
    if (node != nullptr && !pending.empty())
        node->setTextView(m_store.concat(node->textView(), m_store.copyUtf8(pending.data(), pending.size())));
    pending.clear();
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

void cXmlParser::pushElement(cXML* node)
{
    m_elements.push_back(node);
    m_sibling_stack.emplace_back();
    if (m_pending.size() < m_elements.size())
        m_pending.emplace_back();
}

void cXmlParser::start(const char* rawName, const char** attributes)
{
    if (m_elements.size() >= kXmlMaxDepth) {
        fail("elements nested deeper than " + std::to_string(kXmlMaxDepth));
        return;
    }
    const bool root = !m_rootSeen;
    if (!root && (m_elements.empty() || m_elements.back() == nullptr)) {
        pushSkipped();
        return;
    }
    m_rootSeen = true;
    const char* copy = nullptr;
    bool remove = false;
    for (const char** a = attributes; *a != nullptr; a += 2) {
        if (std::strcmp(a[0], "copy") == 0)
            copy = a[1];
        else if (std::strcmp(a[0], "remove") == 0)
            remove = true;
    }
    cXML* node = root ? &m_document : chooseNode(m_store.internName(rawName), remove);
    if (node == nullptr)
        return;
    if (copy != nullptr)
        applyCopy(*node, copy);
    if (!m_failure.empty())
        return;
    setAttributes(*node, attributes);
    if (!m_sibling_stack.empty())
        ++m_sibling_stack.back().children;
    pushElement(node);
}

// An element's own attributes replace copied ones of the same name; "copy"
// itself is not kept.
void cXmlParser::setAttributes(cXML& node, const char** attributes)
{
    size_t count = 0;
    for (const char** a = attributes; *a != nullptr; a += 2)
        ++count;
    if (node.m_attributeCount != 0) {
        for (const char** a = attributes; *a != nullptr; a += 2) {
            if (std::strcmp(a[0], "copy") != 0)
                node.putAttribute(m_store.internAttributeName(a[0], std::strlen(a[0])),
                                  m_store.copyUtf8(a[1], std::strlen(a[1])), true);
        }
        return;
    }
    if (count == 0)
        return;
    // A fresh node: expat has already refused repeated names, so append and sort.
    if (node.m_attributeCapacity < count) {
        node.m_attributes = m_store.allocateArray<XmlAttributeEntry>(count);
        node.m_attributeCapacity = static_cast<uint32_t>(count);
    }
    for (const char** a = attributes; *a != nullptr; a += 2) {
        if (std::strcmp(a[0], "copy") == 0)
            continue;
        const std::wstring_view name = m_store.internAttributeName(a[0], std::strlen(a[0]));
        const std::wstring_view value = m_store.copyUtf8(a[1], std::strlen(a[1]));
        node.m_attributes[node.m_attributeCount++] =
            XmlAttributeEntry{name.data(), value.data(), static_cast<uint32_t>(name.size()),
                              static_cast<uint32_t>(value.size()), nullptr};
    }
    node.sortAttributes();
}

// The node a non-root element fills: a new child, or under a copied parent the
// copied child of the same name at the same position. Null when skipped.
cXML* cXmlParser::chooseNode(const std::string* name, bool remove)
{
    cXML* parent = m_elements.back();
    SiblingRecord& record = m_sibling_stack.back();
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
    for (cXML* open : m_elements) {
        if (open != nullptr)
            open->sortChildren();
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

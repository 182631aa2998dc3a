/*
 * Turns a cXML tree into indented UTF-8 XML text and writes that text, or the tree's binary form,
 * through the file manager. toXmlText starts the recursive writeNode at the root under the fixed
 * tag "root", and each child is written under its key in the named children. saveXml drops any
 * cached copy of the file from the resource manager both before and after writing it.
 */
#include "xmldocument.h"

#include <memory>

#include "file.h"
#include "filemanager.h"
#include "resource/resourcemanager.h"
#include "textconv.h"
#include "textutil.h"
#include "trace.h"
#include "xml/xmlinternal.h"

namespace Engine {

namespace {

bool isBlank(const std::wstring& text)
{
    // Empty text counts as blank; only space, tab, CR and LF are treated as blank.
    return text.find_first_not_of(L" \t\r\n") == std::wstring::npos;
}

std::wstring trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t\r\n");
    const size_t last = text.find_last_not_of(L" \t\r\n");
    // All-blank text gives an empty string; " a b \n" gives "a b".
    return first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
}

// Attribute values keep their line breaks and tabs as character references,
// which attribute normalisation would otherwise turn into spaces.
void appendEscaped(std::string& out, const std::wstring& text, bool attribute)
{
    out += attribute ? xmlEscapeAttribute(toString(text)) : xmlEscapeText(toString(text));
}

void appendIndent(std::string& out, int level)
{
    // Four spaces per nesting level.
    out.append(static_cast<size_t>(level) * 4, ' ');
}

// Element text survives a save: a leaf keeps its text exactly, a node with
// children keeps its text trimmed on a line of its own, so that the layout
// white space around children never accumulates from save to save.
void writeNode(std::string& out, const cXML& node, int level, const std::string& tag)
{
    // The caller has already written the indent and "<tag" for every level but 0, so writeNode
    // continues from the attributes.
    if (level == 0)
        out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + tag;
    for (const auto& attribute : node.getAttributes()) {
        out += ' ';
        out += toString(attribute.first);
        out += "=\"";
        appendEscaped(out, attribute.second, true);
        out += '"';
    }
    const std::wstring& text = node.valueWString();
    const bool hasText = !isBlank(text);
    if (node.getNamedCount() == 0) {
        // A leaf whose text is only white space becomes "<tag/>", so that text is dropped.
        if (!hasText) {
            out += "/>\n";
            return;
        }
        out += '>';
        appendEscaped(out, text, false);
        out += "</" + tag + ">\n";
        return;
    }
    out += ">\n";
    if (hasText) {
        appendIndent(out, level + 1);
        appendEscaped(out, trimmed(text), false);
        out += '\n';
    }
    XmlChildren::const_iterator it;
    node.getNamedBegin(it);
    // The loop is bounded by getNamedCount rather than by an end iterator, so it visits exactly
    // that many children from getNamedBegin.
    for (size_t i = 0, n = node.getNamedCount(); i < n; ++i, ++it) {
        appendIndent(out, level + 1);
        out += '<';
        out += it->first;
        writeNode(out, static_cast<const cXML&>(*it->second), level + 1, it->first);
    }
    appendIndent(out, level);
    out += "</" + tag + ">\n";
}

bool writeFile(const std::string& fileName, const std::string& bytes)
{
    iFileManager* files = iFileManager::s_instance;
    // Without a file manager nothing is written and no trace is logged.
    if (files == nullptr)
        return false;
    std::unique_ptr<iFile> file(files->openForWrite(fileName, true));
    if (!file)
        return false;
    file->seek(0, 0);
    const bool written = file->write(bytes.data(), static_cast<uint32_t>(bytes.size())) ==
                         static_cast<int32_t>(bytes.size());
    // commit() is evaluated first, so it runs even after a short write; a write that returns fewer
    // bytes than requested still fails the save.
    const bool ok = file->commit() && written;
    if (!ok)
        trace("(EE) XML write failed: %s", fileName.c_str());
    return ok;
}

void forget(const std::string& fileName)
{
    // Does nothing when no resource manager exists.
    if (iResourceManager::s_instance != nullptr)
        iResourceManager::s_instance->forgetResource(fileName);
}

} // namespace

std::string cXML::toXmlText() const
{
    std::string out;
    writeNode(out, *this, 0, "root");
    return out;
}

bool cXML::saveXml(const std::string& fileName) const
{
    // Forgetting before the write and again after it drops any copy cached under this name on
    // either side of the write, so a later load reads the new file.
    forget(fileName);
    const bool ok = writeFile(fileName, toXmlText());
    forget(fileName);
    return ok;
}

bool cXML::saveBinary(const std::string& fileName) const
{
    // Unlike saveXml, this does not drop any cached copy from the resource manager.
    return writeFile(fileName, toBinary());
}

} // namespace Engine

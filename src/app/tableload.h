#pragma once

#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "xml.h"

/**
 * @file
 * What the game's data tables (towers tables, perks) share when they read
 * their documents: the document itself and the warnings about it.
 */

/**
 * A warning a table reader raised about its data: the element it concerns
 * (owned by the document, which must outlive the list) and the text it
 * traced. The data checker turns these into lines naming file and element;
 * the game passes no list and only the trace sees them.
 */
struct cLoadWarning {
    const Engine::iXML* element = nullptr;
    std::string message;
};

using cLoadWarnings = std::vector<cLoadWarning>;

/** Traces the message and, when a list is given, keeps it with the element. */
void reportLoadWarning(cLoadWarnings* warnings, const Engine::iXML* element, const std::string& message);

/**
 * The resource manager's document of that data file, with one reference
 * taken; null without a resource manager and for a file that is missing or
 * did not parse, so that a table never reads half a document.
 */
Engine::iXML* getTableDocument(const std::string& name);

/**
 * One number of an attribute by stream extraction in the "C" format (leading
 * white space skipped, reading stops at the first character that does not
 * fit). An absent, empty or unreadable attribute leaves `out` alone; returns
 * whether a number was read.
 */
template <class T>
bool readTableNumber(const Engine::iXML& node, const wchar_t* name, T& out)
{
    const std::wstring& text = node.getAttribute(name);
    if (text.empty())
        return false;
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    if (!(in >> value))
        return false;
    out = value;
    return true;
}

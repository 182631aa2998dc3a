#pragma once

#include <string>

/**
 * The translated text of a message file's entry: the "string" of the child
 * named key of the document file, through the string table. An empty text,
 * traced, when the file or the entry is missing.
 */
std::wstring getTextMessage(const std::string& key, const std::string& file);

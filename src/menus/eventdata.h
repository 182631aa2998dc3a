#pragma once

#include <string>

namespace Engine {
class iXML;
}

/**
 * A data file of the events read through the resource manager, with one
 * reference held while this object lives. Nodes taken from it stay valid
 * while the document is cached, which outlasts this object until the
 * resource manager purges unused documents.
 */
class cEventDataDocument final {
public:
    explicit cEventDataDocument(const std::string& name);
    ~cEventDataDocument();

    /** Null without a resource manager or when the file does not exist. */
    Engine::iXML* root() const { return m_root; }

    cEventDataDocument(const cEventDataDocument&) = delete;
    cEventDataDocument& operator=(const cEventDataDocument&) = delete;

private:
    std::string m_name;
    Engine::iXML* m_root = nullptr;
};

/** The first child of that element name; null for a null node, an empty name or no such child. */
Engine::iXML* findEventNode(const Engine::iXML* node, const std::string& name);

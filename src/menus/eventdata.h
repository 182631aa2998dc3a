#pragma once

#include <memory>
#include <string>

namespace Engine {
class iXML;
}

/**
 * A data file of the events read through the resource manager, with one
 * reference held while this object lives: nodes taken from it are valid for
 * as long as it lives (a node handed on goes in a cEventDataNode).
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

/**
 * A node of an events data file handed out by a lookup, holding its
 * document's reference: the node stays valid for as long as the handle
 * lives, whatever the resource manager purges meanwhile. An empty handle
 * (no file, or no such node) holds nothing.
 */
class cEventDataNode final {
public:
    cEventDataNode() = default;
    /** Looks the node up in the document with `find` (null: none) and keeps the document when found. */
    template <class Find>
    cEventDataNode(const std::string& file, Find find)
        : m_document(std::make_unique<cEventDataDocument>(file)), m_node(find(m_document->root()))
    {
        if (m_node == nullptr)
            m_document.reset();
    }

    Engine::iXML* get() const { return m_node; }
    Engine::iXML* operator->() const { return m_node; }
    explicit operator bool() const { return m_node != nullptr; }

private:
    std::unique_ptr<cEventDataDocument> m_document;
    Engine::iXML* m_node = nullptr;
};

/** The first child of that element name; null for a null node, an empty name or no such child. */
Engine::iXML* findEventNode(const Engine::iXML* node, const std::string& name);

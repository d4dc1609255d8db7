#pragma once

#include "IO/XML.h"
#include "Utilities/Callback.h"
#include "Utilities/Property.h"

#include <cstdint>
#include <string>

namespace Vorlane {

// A parsed XML document, loaded through the file manager or from memory, walked with the
// three small iterators below. Iterators are plain views into the document: they become
// invalid when the document goes.
class XMLDocument {
public:
    // Key of the expected root name in a file request's user data.
    static const std::string ROOT_NODE_NAME_KEY;

    class NamedIterator;
    class AttributeIterator;

    // Walks sibling elements; the whitespace text between them is skipped, other node
    // kinds (comments) are visited.
    class Iterator {
    public:
        explicit Iterator(_xmlNode* node) : mCurrentNode(node), mStartNode(node) {}

        explicit operator bool() const { return mCurrentNode != nullptr; }
        void operator++();
        void operator++(int);

        std::string getNodeName() const;
        // On the first child that is not whitespace text.
        Iterator getChildIterator() const;
        NamedIterator getChildNamedIterator(const std::string& name) const;
        // False, and the property untouched, when the element has no such attribute.
        bool getAttribute(const std::string& name, Property& property) const;
        // The text of the element when its first child is a text node.
        bool getNodeValue(Property& property) const;

    private:
        _xmlNode* mCurrentNode;
        _xmlNode* mStartNode;
    };

    // Walks the siblings of one element name; the start node's own name is not checked.
    class NamedIterator {
    public:
        NamedIterator(_xmlNode* node, const std::string& name) : mCurrentNode(node), mStartNode(node), mName(name) {}

        explicit operator bool() const { return mCurrentNode != nullptr; }
        void operator++();
        void operator++(int);

        Iterator getChildIterator() const;
        NamedIterator getChildNamedIterator(const std::string& name) const;
        bool getAttribute(const std::string& name, Property& property) const;
        bool getNodeValue(Property& property) const;
        AttributeIterator getAttributeIterator() const;
        // On the first descendant of that name (see XML::getNode).
        NamedIterator getNamedIteratorToDescendant(const std::string& name) const;

    private:
        _xmlNode* mCurrentNode;
        _xmlNode* mStartNode;
        std::string mName;
    };

    class AttributeIterator {
    public:
        explicit AttributeIterator(_xmlNode* element);

        explicit operator bool() const { return mCurrentAttribute != nullptr; }
        void operator++(int);

        std::string getName() const;
        // A string property; an attribute without text gives the empty string.
        Property getValue() const;

    private:
        _xmlAttr* mCurrentAttribute;
        _xmlAttr* mFirstAttribute;
    };

    // Read through the file manager (platform-tagged names first). The request completes
    // inside the constructor; `callback`, when set, then receives a pointer to a bool: true
    // when a root was found (and matched). A missing file invokes nothing.
    XMLDocument(const std::string& path, CallbackPtr callback);
    XMLDocument(const std::string& path, const std::string& rootName, CallbackPtr callback);
    // Built at once; the buffer stays the caller's.
    XMLDocument(const char* buffer, uint32_t length);
    XMLDocument(const char* buffer, uint32_t length, const std::string& rootName);
    ~XMLDocument();
    XMLDocument(const XMLDocument&) = delete;
    XMLDocument& operator=(const XMLDocument&) = delete;

    // A document is held: parsed and, where asked, its root matched.
    explicit operator bool() const { return mXMLDocument != nullptr; }

    // These need a document.
    Iterator getRootIterator() const;
    // On the first element of that name anywhere below the root.
    Iterator getIteratorTo(const std::string& name) const;
    NamedIterator getNamedIteratorTo(const std::string& name) const;

private:
    void _requestFile(const std::string& path, const PropertyList& userData);
    bool _buildXMLObject(const char* buffer, uint32_t length);
    bool _buildXMLObject(const char* buffer, uint32_t length, const std::string& rootName);
    void _readFileCallback(void* params);

    _xmlDoc* mXMLDocument;
    _xmlNode* mRootNode;
    CallbackPtr mCallback;
};

}  // namespace Vorlane

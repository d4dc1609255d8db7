/*
 * Owns a parsed XML tree and offers iterators over its elements and attributes. The tree comes
 * from a caller's buffer or from a file requested through the FileManager, whose result arrives in
 * _readFileCallback. Iterators hold plain pointers into the tree, so they must not be used once
 * the XMLDocument is destroyed. Plain iterators step over text nodes, while named ones stop only
 * at nodes with their name.
 */
#include "IO/XMLDocument.h"

#include "IO/FileManager.h"
#include "Utilities/Assert.h"

#include <libxml/tree.h>

#include <cstring>

namespace Vorlane {

const std::string XMLDocument::ROOT_NODE_NAME_KEY = "root_node";

namespace {

bool nameIs(const _xmlNode* node, const char* name) {
    return node->name && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// libxml2 names every text node "text": that is how the whitespace between elements is told apart.
bool isText(const _xmlNode* node) { return nameIs(node, "text"); }

// Returns the node itself if it is not text, or null at the end of the siblings. Comment nodes are
// not skipped.
_xmlNode* skipText(_xmlNode* node) {
    while (node && isText(node)) {
        node = node->next;
    }
    return node;
}

// The given node is tested too, so moving on from a match means passing its next sibling, as
// NamedIterator's increment does.
_xmlNode* nextNamed(_xmlNode* node, const std::string& name) {
    while (node && !nameIs(node, name.c_str())) {
        node = node->next;
    }
    return node;
}

// On false the property keeps its earlier value, so a caller can preset a default.
bool attributeOf(_xmlNode* node, const std::string& name, Property& property) {
    VORLANE_ASSERT(node);
    if (!XML::attrExists(node, name)) {
        return false;
    }
    property.setValue(XML::parseString(node, name));
    return true;
}

// Looks at the first child alone: <a>hi<b/></a> has the value "hi", while <a><b/>hi</a> and an
// empty element have none and leave the property unchanged.
bool valueOf(_xmlNode* node, Property& property) {
    VORLANE_ASSERT(node);
    _xmlNode* first = node->children;
    if (!first || !isText(first)) {
        return false;
    }
    xmlChar* content = xmlNodeGetContent(first);
    property.setValue(std::string(content ? reinterpret_cast<const char*>(content) : ""));
    xmlFree(content);
    return true;
}

}  // namespace

// Iterator

void XMLDocument::Iterator::operator++() {
    VORLANE_ASSERT(mCurrentNode);
    // After the last sibling the current node becomes null, and a further increment would trip the
    // assertion.
    mCurrentNode = skipText(mCurrentNode->next);
}

void XMLDocument::Iterator::operator++(int) { ++*this; }

std::string XMLDocument::Iterator::getNodeName() const {
    VORLANE_ASSERT(mCurrentNode);
    return mCurrentNode->name ? reinterpret_cast<const char*>(mCurrentNode->name) : "";
}

XMLDocument::Iterator XMLDocument::Iterator::getChildIterator() const {
    VORLANE_ASSERT(mCurrentNode);
    return Iterator(skipText(mCurrentNode->children));
}

XMLDocument::NamedIterator XMLDocument::Iterator::getChildNamedIterator(const std::string& name) const {
    VORLANE_ASSERT(mCurrentNode);
    // Searches the direct children only; getNamedIteratorToDescendant goes deeper.
    return NamedIterator(nextNamed(mCurrentNode->children, name), name);
}

bool XMLDocument::Iterator::getAttribute(const std::string& name, Property& property) const {
    return attributeOf(mCurrentNode, name, property);
}

bool XMLDocument::Iterator::getNodeValue(Property& property) const { return valueOf(mCurrentNode, property); }

// NamedIterator

void XMLDocument::NamedIterator::operator++() {
    VORLANE_ASSERT(mCurrentNode);
    // Stays among the siblings of the current node and does not climb back to the parent.
    mCurrentNode = nextNamed(mCurrentNode->next, mName);
}

void XMLDocument::NamedIterator::operator++(int) { ++*this; }

XMLDocument::Iterator XMLDocument::NamedIterator::getChildIterator() const {
    VORLANE_ASSERT(mCurrentNode);
    return Iterator(skipText(mCurrentNode->children));
}

XMLDocument::NamedIterator XMLDocument::NamedIterator::getChildNamedIterator(const std::string& name) const {
    VORLANE_ASSERT(mCurrentNode);
    return NamedIterator(nextNamed(mCurrentNode->children, name), name);
}

bool XMLDocument::NamedIterator::getAttribute(const std::string& name, Property& property) const {
    return attributeOf(mCurrentNode, name, property);
}

bool XMLDocument::NamedIterator::getNodeValue(Property& property) const { return valueOf(mCurrentNode, property); }

XMLDocument::AttributeIterator XMLDocument::NamedIterator::getAttributeIterator() const {
    VORLANE_ASSERT(mCurrentNode);
    return AttributeIterator(mCurrentNode);
}

// The search covers any depth, but incrementing the result visits just the later siblings of the
// node found, not further matches elsewhere in the tree.
XMLDocument::NamedIterator XMLDocument::NamedIterator::getNamedIteratorToDescendant(const std::string& name) const {
    VORLANE_ASSERT(mCurrentNode);
    return NamedIterator(XML::getNode(mCurrentNode, name), name);
}

// AttributeIterator

XMLDocument::AttributeIterator::AttributeIterator(_xmlNode* element)
    : mCurrentAttribute(element ? element->properties : nullptr), mFirstAttribute(mCurrentAttribute) {}

void XMLDocument::AttributeIterator::operator++(int) {
    VORLANE_ASSERT(mCurrentAttribute);
    mCurrentAttribute = mCurrentAttribute->next;
}

std::string XMLDocument::AttributeIterator::getName() const {
    VORLANE_ASSERT(mCurrentAttribute);
    return mCurrentAttribute->name ? reinterpret_cast<const char*>(mCurrentAttribute->name) : "";
}

Property XMLDocument::AttributeIterator::getValue() const {
    VORLANE_ASSERT(mCurrentAttribute);
    // The value is a list of text and entity nodes; the 1 asks for entities to be replaced by
    // their text. The joined string is allocated and must be freed, and a null result is treated
    // as an empty value.
    xmlChar* text = xmlNodeListGetString(mCurrentAttribute->doc, mCurrentAttribute->children, 1);
    Property value(std::string(text ? reinterpret_cast<const char*>(text) : ""));
    xmlFree(text);
    return value;
}

// XMLDocument

XMLDocument::XMLDocument(const std::string& path, CallbackPtr callback)
    : mXMLDocument(nullptr), mRootNode(nullptr), mCallback(callback) {
    // The request can finish inside this call, as it does for a file found by FH_ZipFileSystem.
    // The members are therefore set beforehand, and the callback may run before the constructor
    // returns.
    _requestFile(path, PropertyList());
}

XMLDocument::XMLDocument(const std::string& path, const std::string& rootName, CallbackPtr callback)
    : mXMLDocument(nullptr), mRootNode(nullptr), mCallback(callback) {
    PropertyList userData;
    // The expected root name travels with the request, and _readFileCallback takes it out again
    // under the same key.
    userData.setValueForKey(ROOT_NODE_NAME_KEY, Property(rootName));
    _requestFile(path, userData);
}

// Parses at once and has no callback to report to.
XMLDocument::XMLDocument(const char* buffer, uint32_t length) : mXMLDocument(nullptr), mRootNode(nullptr) {
    _buildXMLObject(buffer, length);
}

XMLDocument::XMLDocument(const char* buffer, uint32_t length, const std::string& rootName)
    : mXMLDocument(nullptr), mRootNode(nullptr) {
    _buildXMLObject(buffer, length, rootName);
}

XMLDocument::~XMLDocument() { XML::cleanupDoc(mXMLDocument); }

XMLDocument::Iterator XMLDocument::getRootIterator() const {
    // Requires a loaded document: after a failed parse or before the file has arrived the pointer
    // is null.
    VORLANE_ASSERT(mXMLDocument);
    return Iterator(mRootNode);
}

XMLDocument::Iterator XMLDocument::getIteratorTo(const std::string& name) const {
    VORLANE_ASSERT(mXMLDocument);
    // getNode starts at the root's children, so asking for the root's own name does not return the
    // root; getRootIterator does.
    return Iterator(XML::getNode(mRootNode, name));
}

XMLDocument::NamedIterator XMLDocument::getNamedIteratorTo(const std::string& name) const {
    VORLANE_ASSERT(mXMLDocument);
    return NamedIterator(XML::getNode(mRootNode, name), name);
}

void XMLDocument::_requestFile(const std::string& path, const PropertyList& userData) {
    // The callback is bound to this object, which has to stay alive until the request is finished.
    // PP_TAGGED lets platform variants of the path be tried.
    FileManager::getInstancePtr()->readFile(path, makeMemberCallback(this, &XMLDocument::_readFileCallback), userData,
                                            FileManager::PP_TAGGED);
}

bool XMLDocument::_buildXMLObject(const char* buffer, uint32_t length) {
    // On failure the loader sets mXMLDocument to null as well, so root and document stay in step.
    mRootNode = XML::loadDocMemory(buffer, length, mXMLDocument);
    return mRootNode != nullptr;
}

bool XMLDocument::_buildXMLObject(const char* buffer, uint32_t length, const std::string& rootName) {
    mRootNode = XML::loadDocMemory(buffer, length, rootName, mXMLDocument);
    return mRootNode != nullptr;
}

void XMLDocument::_readFileCallback(void* params) {
    auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
    if (!read->buffer) {
        return;
    }
    // Without the key the lookup gives null, and a document with any root element is accepted.
    const Property* rootName = read->userData.getValueForKey(ROOT_NODE_NAME_KEY);
    bool found = rootName ? _buildXMLObject(read->buffer, read->length, rootName->asString())
                          : _buildXMLObject(read->buffer, read->length);
    if (mCallback) {
        // The listener receives a pointer to a local bool, valid only during the call, that says
        // whether a usable root was found.
        mCallback->invoke(&found);
    }
    // The receiver owns the buffer. The tree keeps its own copies of names and text, so it does
    // not depend on this memory.
    delete[] read->buffer;
}

}  // namespace Vorlane

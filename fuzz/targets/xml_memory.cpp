// XML documents read from memory, as every reader of an XML data file receives them, and
// the attribute parsers those readers apply to each element.

#include "EngineFuzzing.h"

#include "IO/XML.h"
#include "IO/XMLDocument.h"
#include "Utilities/Property.h"
#include "Utilities/PropertyList.h"

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Vorlane;

namespace {

// Applies every parser to every attribute whatever its text looks like, then recurses into child
// elements. The root is depth 0 and depth 64 is still read, so 65 levels are covered before the
// recursion stops.
void readElement(_xmlNode* element, int depth) {
    if (depth > 64) {
        return;
    }
    for (_xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        const std::string name = reinterpret_cast<const char*>(attribute->name);
        XML::attrExists(element, name);
        XML::parseInt(element, name);
        XML::parseFloat(element, name);
        XML::parseBool(element, name);
        XML::parseString(element, name);
        XML::parseVector2(element, name);
        // The same name is passed twice, so one attribute supplies both components.
        XML::parseVector2(element, name, name);
        XML::parseRect(element, name);
        XML::parseColor8bit(element, name);
        XML::parseColor8bitRGBA(element, name);
        XML::parseScreenCoord(element, name);
        XML::parseAspectRatio(element, name);
    }
    PropertyList list;
    XML::parsePropertyList(element, list);
    for (_xmlNode* child = element->children; child; child = child->next) {
        // Text and comment nodes are skipped because libxml2 gives only element nodes a usable
        // properties list.
        if (child->type == XML_ELEMENT_NODE) {
            readElement(child, depth + 1);
        }
    }
}

// Loops over siblings and recurses into children, converting each value to every type. The
// iterator is taken by value, so the caller's position stays put. Depths 0 to 63 are visited, one
// level fewer than in readElement.
void walk(XMLDocument::Iterator it, int depth) {
    for (; it && depth < 64; ++it) {
        it.getNodeName();
        Property value;
        it.getNodeValue(value);
        value.asInt();
        value.asFloat();
        value.asVector2();
        value.asRect();
        value.asColor();
        value.asAABB();
        walk(it.getChildIterator(), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    // The fuzzer's buffer has no terminating zero, so the length must go with the pointer into
    // each parse.
    const uint32_t length = static_cast<uint32_t>(size);
    _xmlDoc* doc = nullptr;
    if (_xmlNode* root = XML::loadDocMemory(text, length, doc)) {
        readElement(root, 0);
        XML::getNode(root, "Property");
    }
    // Nodes belong to the document, so root must not be used after this. The call also runs when
    // no root came back, which is why doc starts as null.
    XML::cleanupDoc(doc);

    XMLDocument document(text, length);
    if (document) {
        walk(document.getRootIterator(), 0);
        for (XMLDocument::NamedIterator it = document.getNamedIteratorTo("Property"); it; ++it) {
            for (XMLDocument::AttributeIterator attribute = it.getAttributeIterator(); attribute; attribute++) {
                attribute.getName();
                attribute.getValue().asFloat();
            }
        }
    }
    XMLDocument named(text, length, "Emitter");
    return 0;
}

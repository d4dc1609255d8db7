/*
 * Wraps libxml2 for loading, querying, building and saving XML trees. The loaders share one path:
 * start the parser, parse, then check the root, so that a caller gets both a root and a document
 * or neither. Nodes belong to their document, which the caller releases with cleanupDoc, and no
 * node pointer may be used after that. The parse functions turn attribute text into values and
 * fall back to a default when the attribute is missing or malformed, without reporting which it
 * was.
 */
#include "IO/XML.h"

#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Vorlane {
namespace XML {

namespace {

const xmlChar* xmlText(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

void logParserError(void*, xmlErrorPtr error) {
    if (!error || !error->message) {
        return;
    }
    Logger::Severity severity = error->level == XML_ERR_WARNING ? Logger::WARN : Logger::ERROR;
    Logger::printf("Vorlane", severity, "XML %s line %d: %s", error->file ? error->file : "(memory)", error->line,
                   error->message);
}

// libxml2's global clean-up frees state that every later parse needs: it runs once, at exit,
// never after each document.
void cleanupParserAtExit() { xmlCleanupParser(); }

// Called by the loaders and by newDoc before they touch libxml2, so no separate start-up call is
// needed. The flag keeps the exit handler from being registered more than once.
void ensureParser() {
    static bool initialised = false;
    if (initialised) {
        return;
    }
    initialised = true;
    xmlInitParser();
    // Parser messages go to the log instead of standard error.
    xmlSetStructuredErrorFunc(nullptr, logParserError);
    std::atexit(cleanupParserAtExit);
}

bool nameIs(const _xmlNode* node, const std::string& name) {
    return node->name && std::strcmp(reinterpret_cast<const char*>(node->name), name.c_str()) == 0;
}

// False when the element has no such attribute; `text` is then left alone.
bool attributeText(_xmlNode* node, const std::string& name, std::string& text) {
    VORLANE_ASSERT(node);
    // xmlGetProp returns an allocated copy, which has to be released with xmlFree once the text is
    // taken.
    xmlChar* value = xmlGetProp(node, xmlText(name));
    if (!value) {
        return false;
    }
    text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return true;
}

// A missing attribute and an empty one look the same here; attrExists tells them apart.
std::string attributeOrEmpty(_xmlNode* node, const std::string& name) {
    std::string text;
    attributeText(node, name, text);
    return text;
}

// Applies the root check to a freshly parsed document; `path` is null for a memory buffer.
_xmlNode* checkRoot(_xmlDoc*& doc, const std::string* rootName, const std::string* path) {
    _xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root) {
        Logger::printf("Vorlane", Logger::ERROR, "no root element in XML %s\n", path ? path->c_str() : "buffer");
    } else if (rootName && !nameIs(root, *rootName)) {
        const char* found = reinterpret_cast<const char*>(root->name);
        Logger::printf("Vorlane", Logger::ERROR, "XML root(%s) does not match '%s' in %s\n", found,
                       rootName->c_str(), path ? path->c_str() : "buffer");
        root = nullptr;
    }
    // Covers a failed parse, an empty document and a wrong root name alike. xmlFreeDoc accepts
    // null, and clearing doc keeps the caller from freeing the tree a second time.
    if (!root) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    return root;
}

_xmlNode* loadFile(const std::string& path, const std::string* rootName, _xmlDoc*& doc) {
    ensureParser();
    doc = xmlReadFile(path.c_str(), nullptr, 0);
    return checkRoot(doc, rootName, &path);
}

// `fileName` is null for a buffer of unknown origin.
_xmlNode* loadMemory(const char* buffer, uint32_t length, const std::string* rootName, _xmlDoc*& doc,
                     const std::string* fileName = nullptr) {
    ensureParser();
    doc = nullptr;
    // xmlReadMemory takes the size as an int, so a length above INT_MAX would turn negative in the
    // cast.
    if (length > static_cast<uint32_t>(INT_MAX)) {
        Logger::printf("Vorlane", Logger::ERROR, "XML buffer of %u bytes is too large to parse\n", length);
    } else {
        // The parser does not open this name; it is what logParserError prints as the file in its
        // messages.
        const char* url = fileName ? fileName->c_str() : nullptr;
        doc = xmlReadMemory(buffer ? buffer : "", static_cast<int>(length), url, nullptr, 0);
    }
    return checkRoot(doc, rootName, fileName);
}

_xmlNode* loadRead(const std::string& fileName, const char* buffer, uint32_t length, const std::string* rootName,
                   _xmlDoc*& doc) {
    // A null buffer is how a failed read arrives from the FileManager. It is reported as such,
    // whereas an empty file goes on to the parser and fails there.
    if (!buffer) {
        doc = nullptr;
        Logger::printf("Vorlane", Logger::ERROR, "XML file %s could not be read\n", fileName.c_str());
        return nullptr;
    }
    return loadMemory(buffer, length, rootName, doc, &fileName);
}

float parseFloatText(const std::string& text) {
    // sscanf leaves the value untouched when no number is found, so "abc" and "" give 0, while
    // "1.5x" gives 1.5.
    float value = 0.0f;
    std::sscanf(text.c_str(), "%f", &value);
    return value;
}

}  // namespace

// The root's name must equal rootName, or the document is freed and null returned; the overload
// without rootName accepts any root.
_xmlNode* loadDoc(std::string path, std::string rootName, _xmlDoc*& doc) { return loadFile(path, &rootName, doc); }

_xmlNode* loadDoc(std::string path, _xmlDoc*& doc) { return loadFile(path, nullptr, doc); }

_xmlNode* loadDocMemory(const char* buffer, uint32_t length, std::string rootName, _xmlDoc*& doc) {
    return loadMemory(buffer, length, &rootName, doc);
}

_xmlNode* loadDocMemory(const char* buffer, uint32_t length, _xmlDoc*& doc) {
    return loadMemory(buffer, length, nullptr, doc);
}

_xmlNode* loadReadFile(const std::string& fileName, const char* buffer, uint32_t length, std::string rootName,
                       _xmlDoc*& doc) {
    return loadRead(fileName, buffer, length, &rootName, doc);
}

_xmlNode* loadReadFile(const std::string& fileName, const char* buffer, uint32_t length, _xmlDoc*& doc) {
    return loadRead(fileName, buffer, length, nullptr, doc);
}

void cleanupDoc(_xmlDoc* doc) {
    if (doc) {
        xmlFreeDoc(doc);
    }
}

bool attrExists(_xmlNode* node, const std::string& name) {
    VORLANE_ASSERT(node);
    // Tests for presence alone, so an attribute with an empty value counts as existing.
    return xmlHasProp(node, xmlText(name)) != nullptr;
}

// Reads the leading decimal digits: "12px" gives 12, and a missing or non-numeric attribute gives
// 0.
int parseInt(_xmlNode* node, const std::string& name) {
    int value = 0;
    std::sscanf(attributeOrEmpty(node, name).c_str(), "%d", &value);
    return value;
}

float parseFloat(_xmlNode* node, const std::string& name) { return parseFloatText(attributeOrEmpty(node, name)); }

bool parseBool(_xmlNode* node, const std::string& name) {
    // The comparison is exact, so "1", "on" or " true" with a leading blank count as false, as
    // does a missing attribute.
    static const char* const trueTexts[] = {"true", "True", "TRUE", "yes", "Yes", "YES"};
    std::string text = attributeOrEmpty(node, name);
    for (const char* candidate : trueTexts) {
        if (text == candidate) {
            return true;
        }
    }
    return false;
}

std::string parseString(_xmlNode* node, const std::string& name) { return attributeOrEmpty(node, name); }

Vector2 parseVector2(_xmlNode* node, const std::string& name) {
    Vector2 value;
    // Components are filled from the left. With "3" only x is set, and y keeps what Vector2's
    // default constructor gave it.
    std::sscanf(attributeOrEmpty(node, name).c_str(), "%f %f", &value.x, &value.y);
    return value;
}

Vector2 parseVector2(_xmlNode* node, const std::string& nameX, const std::string& nameY) {
    return Vector2(parseFloat(node, nameX), parseFloat(node, nameY));
}

Rect parseRect(_xmlNode* node, const std::string& name) {
    Rect value;
    // The text holds the upper left corner followed by the size, not two corners: "10 20 300 40"
    // is 300 wide and 40 high.
    std::sscanf(attributeOrEmpty(node, name).c_str(), "%f %f %f %f", &value.upper_left.x, &value.upper_left.y,
                &value.size.x, &value.size.y);
    return value;
}

Color parseColor8bit(_xmlNode* node, const std::string& name) {
    return Color::parseColorFromString(attributeOrEmpty(node, name));
}

Color parseColor8bitRGBA(_xmlNode* node, const std::string& name) {
    return Color::parseColorFromStringRGBA(attributeOrEmpty(node, name));
}

ScreenCoord parseScreenCoord(_xmlNode* node, const std::string& name) {
    float x = 0.0f, y = 0.0f;
    int px = 0, py = 0;
    // The last two numbers are read as integers. In "0.5 1 2.5 10" the third yields 2, the scan
    // then stops at ".5", and py stays 0.
    std::sscanf(attributeOrEmpty(node, name).c_str(), "%f %f %d %d", &x, &y, &px, &py);
    return ScreenCoord(x, y, static_cast<float>(px), static_cast<float>(py));
}

// Accepts a plain number or a width:height pair: "1.5" gives 1.5 and "16:9" gives about 1.78.
float parseAspectRatio(_xmlNode* node, const std::string& name) {
    std::string text = attributeOrEmpty(node, name);
    if (text.find(':') == std::string::npos) {
        return parseFloatText(text);
    }
    // Both sides start at 1, so a side that cannot be read does not bring in a zero: "16:" gives
    // 16.
    int width = 1;
    int height = 1;
    std::sscanf(text.c_str(), "%d:%d", &width, &height);
    if (height == 0) {
        Logger::printf("Vorlane", Logger::ERROR, "aspect ratio '%s' of attribute %s has height 0; using 1\n",
                       text.c_str(), name.c_str());
        // Keeps the division below from producing infinity or NaN; "16:0" therefore gives 16.
        height = 1;
    }
    return static_cast<float>(width) / static_cast<float>(height);
}

// Looks at direct children alone, so properties nested deeper are not picked up. Whitespace and
// comments between the elements drop out because their node names differ from "Property".
void parsePropertyList(_xmlNode* node, PropertyList& list) {
    VORLANE_ASSERT(node);
    for (_xmlNode* child = node->children; child; child = child->next) {
        if (!nameIs(child, "Property")) {
            continue;
        }
        std::string key;
        if (!attributeText(child, "name", key)) {
            Logger::printf("Vorlane", Logger::ERROR, "XML Property element without a name on line %d skipped\n",
                           static_cast<int>(xmlGetLineNo(child)));
            continue;
        }
        // A Property without a value attribute is still stored, with an empty string.
        list.setValueForKey(key, Property(attributeOrEmpty(child, "value")));
    }
}

_xmlNode* newDoc(std::string rootName, _xmlDoc*& doc) {
    ensureParser();
    doc = xmlNewDoc(xmlText("1.0"));
    _xmlNode* root = xmlNewNode(nullptr, xmlText(rootName));
    // From here on the document owns the root, so cleanupDoc on doc releases both.
    xmlDocSetRootElement(doc, root);
    return root;
}

int saveDoc(std::string path, _xmlDoc* doc) {
    if (!doc) {
        Logger::printf("Vorlane", Logger::ERROR, "no XML document to save to %s\n", path.c_str());
        return -1;
    }
    // The result is the number of bytes written, or -1 on failure; the final 1 asks for indented
    // output.
    int written = xmlSaveFormatFile(path.c_str(), doc, 1);
    if (written < 0) {
        Logger::printf("Vorlane", Logger::ERROR, "could not save XML document to %s\n", path.c_str());
    }
    return written;
}

void newString(_xmlNode* node, const std::string& name, const std::string& value) {
    VORLANE_ASSERT(node);
    // xmlNewProp adds an attribute without looking for an existing one, so a name should be set
    // once per element.
    xmlNewProp(node, xmlText(name), xmlText(value));
}

void newVector2(_xmlNode* node, const std::string& name, const Vector2& value) {
    // Sized to the text: large coordinates must not be cut short.
    int size = std::snprintf(nullptr, 0, "%f %f", value.x, value.y);
    std::vector<char> text(static_cast<size_t>(size) + 1);
    std::snprintf(text.data(), text.size(), "%f %f", value.x, value.y);
    newString(node, name, text.data());
}

void newPropertyList(_xmlNode* node, const PropertyList& list, const std::string& childName) {
    VORLANE_ASSERT(node);
    // The holder element is created even for an empty list. It is this element, not its parent,
    // that parsePropertyList expects when the list is read back.
    _xmlNode* holder = xmlNewChild(node, nullptr, xmlText(childName), nullptr);
    for (const auto& entry : list) {
        _xmlNode* property = xmlNewChild(holder, nullptr, xmlText("Property"), nullptr);
        newString(property, "name", entry.first);
        newString(property, "value", entry.second.asString());
    }
}

// Finds the first match in document order below node; node itself is not tested. An explicit stack
// replaces recursion, so deep nesting does not use up the call stack.
_xmlNode* getNode(_xmlNode* node, const std::string& name) {
    VORLANE_ASSERT(node);
    std::vector<_xmlNode*> stack;
    if (node->children) {
        stack.push_back(node->children);
    }
    while (!stack.empty()) {
        _xmlNode* current = stack.back();
        stack.pop_back();
        if (nameIs(current, name)) {
            return current;
        }
        if (current->next) {
            // The sibling is pushed before the children so that the children are popped first. For
            // a containing b, followed by c, the order is a, b, c.
            stack.push_back(current->next);
        }
        // An entity reference's children belong to the entity's declaration, not to the tree.
        if (current->children && current->type != XML_ENTITY_REF_NODE) {
            stack.push_back(current->children);
        }
    }
    return nullptr;
}

}  // namespace XML
}  // namespace Vorlane

#pragma once

#include <libxml/tree.h>

#include <cstring>
#include <string>

namespace Vorlane {
// What the curve readers need beyond the XML helpers: element names, text and children.
namespace CurveXml {

inline bool nameIs(const _xmlNode* node, const char* name) {
    return node && node->name && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

inline std::string name(const _xmlNode* node) {
    return node && node->name ? std::string(reinterpret_cast<const char*>(node->name)) : std::string();
}

// All the text inside the element.
inline std::string text(_xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    if (!content) {
        return std::string();
    }
    std::string result(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return result;
}

template <typename Function>
void forEachChildElement(_xmlNode* node, Function function) {
    for (_xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            function(child);
        }
    }
}

}  // namespace CurveXml
}  // namespace Vorlane

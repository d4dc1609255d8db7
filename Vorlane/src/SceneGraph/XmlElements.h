#pragma once

#include <libxml/tree.h>

#include <cstring>

namespace Vorlane {

// The loaders of this module read only the child elements of one name and skip the rest
// (text, comments, other elements).
inline bool isElementNamed(const _xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

}  // namespace Vorlane

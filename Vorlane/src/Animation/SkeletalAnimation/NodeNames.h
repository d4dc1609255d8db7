#pragma once

#include "IO/XML.h"
#include "SceneGraph/PCSNode.h"
#include "Utilities/Logger.h"

#include <libxml/tree.h>

#include <string>

namespace Vorlane {
namespace NodeNames {

// Node names have a fixed room; names from files are checked before they reach a node.
inline bool fits(const std::string& name) { return name.size() <= PCSNode::MAX_NAME_LENGTH; }

// A name given in code or a file for something that must exist anyway: cut to size.
inline std::string fitted(const std::string& name, const char* what) {
    if (fits(name)) {
        return name;
    }
    Logger::printf("Vorlane", Logger::ERROR, "%s name '%s' is longer than %u characters; cut\n", what, name.c_str(),
                   static_cast<unsigned>(PCSNode::MAX_NAME_LENGTH));
    return name.substr(0, PCSNode::MAX_NAME_LENGTH);
}

// A required attribute; logged when missing.
inline bool required(_xmlNode* element, const char* attribute, const char* elementName) {
    if (XML::attrExists(element, attribute)) {
        return true;
    }
    Logger::printf("Vorlane", Logger::ERROR, "%s on line %d has no %s; skipped\n", elementName,
                   static_cast<int>(element->line), attribute);
    return false;
}

// A required, non-empty name attribute that fits a node; logged when not.
inline bool usable(_xmlNode* element, const char* attribute, const char* elementName) {
    if (!required(element, attribute, elementName)) {
        return false;
    }
    const std::string name = XML::parseString(element, attribute);
    if (!name.empty() && fits(name)) {
        return true;
    }
    Logger::printf("Vorlane", Logger::ERROR, "%s on line %d: %s '%s' is empty or too long; skipped\n", elementName,
                   static_cast<int>(element->line), attribute, name.c_str());
    return false;
}

}  // namespace NodeNames
}  // namespace Vorlane

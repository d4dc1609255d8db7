#pragma once

#include "Graphics/ScreenCoord.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"

#include <cstdint>
#include <string>

// libxml2's own tree types; the layer keeps raw pointers to them and never copies trees.
struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;

namespace Vorlane {

// The thin layer every data-file loader reads and writes XML through: loading with the
// root check, the text forms of attribute values, and document writing.
namespace XML {

// Parse a file straight from the file system (not through the file manager). On a parse
// failure, a missing root or a root of another name, the message goes to standard output,
// `doc` is set to null and the result is null; otherwise `doc` holds the document, which
// the caller frees with cleanupDoc.
_xmlNode* loadDoc(std::string path, std::string rootName, _xmlDoc*& doc);
_xmlNode* loadDoc(std::string path, _xmlDoc*& doc);
// The same on `length` bytes (not NUL-terminated) that stay the caller's.
_xmlNode* loadDocMemory(const char* buffer, uint32_t length, std::string rootName, _xmlDoc*& doc);
_xmlNode* loadDocMemory(const char* buffer, uint32_t length, _xmlDoc*& doc);
// The same on what the file manager read from `fileName`, whose messages name the file. A
// null `buffer` is a file that could not be read: that is logged, not parsed.
_xmlNode* loadReadFile(const std::string& fileName, const char* buffer, uint32_t length, std::string rootName,
                       _xmlDoc*& doc);
_xmlNode* loadReadFile(const std::string& fileName, const char* buffer, uint32_t length, _xmlDoc*& doc);
// A null document is harmless.
void cleanupDoc(_xmlDoc* doc);

bool attrExists(_xmlNode* node, const std::string& name);

// The readers expect the attribute to exist; a missing one gives the reader's default
// (0, false, empty, zero vectors and rectangles, the colour parser's result for no text).
int parseInt(_xmlNode* node, const std::string& name);
float parseFloat(_xmlNode* node, const std::string& name);
// "true", "True", "TRUE", "yes", "Yes", "YES"; any other text is false.
bool parseBool(_xmlNode* node, const std::string& name);
std::string parseString(_xmlNode* node, const std::string& name);
// "x y"
Vector2 parseVector2(_xmlNode* node, const std::string& name);
Vector2 parseVector2(_xmlNode* node, const std::string& nameX, const std::string& nameY);
// "x y width height"
Rect parseRect(_xmlNode* node, const std::string& name);
// "r g b" and "r g b a"
Color parseColor8bit(_xmlNode* node, const std::string& name);
Color parseColor8bitRGBA(_xmlNode* node, const std::string& name);
// "x y px py": design-space position and integer pixel offsets.
ScreenCoord parseScreenCoord(_xmlNode* node, const std::string& name);
// "w:h" gives w / h (each 1 when not given); text without ':' reads as parseFloat.
float parseAspectRatio(_xmlNode* node, const std::string& name);
// One string entry per child `Property` element (`name`, `value`); later names replace
// earlier ones.
void parsePropertyList(_xmlNode* node, PropertyList& list);

// A document of version "1.0" with a root of that name; returns the root.
_xmlNode* newDoc(std::string rootName, _xmlDoc*& doc);
// Indented; bytes written, -1 on failure.
int saveDoc(std::string path, _xmlDoc* doc);
void newString(_xmlNode* node, const std::string& name, const std::string& value);
// "x y" in "%f" form.
void newVector2(_xmlNode* node, const std::string& name, const Vector2& value);
// A child `childName` holding one `Property` element (`name`, `value`) per entry, in key order.
void newPropertyList(_xmlNode* node, const PropertyList& list, const std::string& childName);

// The first descendant of `node` (not `node` itself) of that name, children before
// following siblings; null when none.
_xmlNode* getNode(_xmlNode* node, const std::string& name);

}  // namespace XML
}  // namespace Vorlane

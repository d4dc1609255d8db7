// The plain loading of object files that levels use until objects draw: an object file
// gives the object its box (from its shapes) and its default properties; sprites, vacuum
// and the kinds' own elements are not read.

#include "Interactive/InteractiveObject.h"

#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Utilities/Logger.h"

#include <libxml/tree.h>

#include <cstring>
#include <memory>

using namespace Vorlane;

namespace Cascadoria {

namespace {

bool isElement(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

}  // namespace

void InteractiveObject::init(const std::string& filename, const PropertyList& levelProperties,
                             const CallbackPtr& done) {
    mInitCallback = done;
    mFilename = filename;
    if (mFileRequest) {
        mFileRequest->forget();
    }
    mFileRequest = SharedPtr<FileRequest>(new FileRequest(this));
    FileManager::getInstancePtr()->readFile(filename, static_pointer_cast<Callback>(mFileRequest), levelProperties,
                                            FileManager::PP_TAGGED);
}

void InteractiveObject::FileRequest::invoke(void* parameters) {
    if (mObject) {
        mObject->_initFileLoaded(parameters);
        return;
    }
    auto* result = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    delete[] result->buffer;
    result->buffer = nullptr;
}

void InteractiveObject::_initFileLoaded(void* parameters) {
    auto* result = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    std::unique_ptr<char[]> bytes(result->buffer);
    result->buffer = nullptr;

    AABB shapeBox;
    if (!bytes) {
        Logger::printf("KDR", Logger::ERROR, "object file %s could not be read; the object keeps its defaults\n",
                       mFilename.c_str());
    } else {
        xmlDoc* doc = nullptr;
        xmlNode* root = XML::loadDocMemory(bytes.get(), result->length, "InteractiveObject", doc);
        if (!root) {
            Logger::printf("KDR", Logger::ERROR, "object file %s is not an object file; the object keeps its defaults\n",
                           mFilename.c_str());
        }
        for (xmlNode* child = root ? root->children : nullptr; child; child = child->next) {
            if (isElement(child, "DefaultProperties")) {
                PropertyList defaults;
                XML::parsePropertyList(child, defaults);
                setProperties(defaults);
            } else if (isElement(child, "Shapes")) {
                for (xmlNode* shape = child->children; shape; shape = shape->next) {
                    for (xmlNode* point = isElement(shape, "Shape") ? shape->children : nullptr; point;
                         point = point->next) {
                        if (isElement(point, "Point") && XML::attrExists(point, "pos")) {
                            shapeBox.expandToInclude(transformPoint(XML::parseVector2(point, "pos")));
                        }
                    }
                }
            }
        }
        XML::cleanupDoc(doc);
    }
    setProperties(result->userData);

    if (shapeBox.valid) {
        mAABB = shapeBox;
    } else {
        _resetAABB();
    }
    CallbackPtr done = mInitCallback;
    mInitCallback.reset();
    InteractiveObject* self = this;
    if (done) {
        done->invoke(&self);
    }
}

}  // namespace Cascadoria

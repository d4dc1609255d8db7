/*
 * Builds an interactive object from an XML file read through FileManager, and separately answers
 * requests for a file's default properties alone. init() issues the read, FileRequest hands the
 * result to _initFileLoaded(), and that parses shapes, sprites and properties, starting each
 * sprite's load on the way. mPendingLoads counts the document itself plus each usable sprite. Once
 * it is zero, _finishLoading() runs the closing steps and tells the owner; an unusable file goes
 * through _failLoading(), which tells the owner too. The owner may delete the object while being
 * told, so _reportLoaded() must stay the last step on both routes.
 */
#include "Interactive/InteractiveObject.h"

#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

#include <libxml/tree.h>

#include <cstring>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// Both loading routes pass this name to the XML loader, and a null root from it ends the load as a
// failure.
const char* const kRootName = "InteractiveObject";
// Where a default-properties request keeps the path it asked for: the answering name may
// be a platform variant.
const char* const kRequestedFileKey = "RequestedFile";
// Used to request the motor sound and again in _gotSE() to recognise it.
const int kMotorSoundGroup = 110;

// Parsed children include text nodes for the whitespace between tags, so the node type is tested
// before the name.
bool isElement(const _xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The attributes an element cannot do without; the first missing one is named.
const char* missingAttribute(_xmlNode* node, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (!XML::attrExists(node, name)) {
            return name;
        }
    }
    // Null means every name was found, so the caller can test the result as a flag and print it
    // when set.
    return nullptr;
}

}  // namespace

void InteractiveObject::init(const std::string& filename, const PropertyList& levelProperties,
                             const CallbackPtr& done) {
    mInitCallback = done;
    mPendingLoads = 0;
    mLoadFailed = false;
    mFilename = filename;
    // An earlier read may still be on its way. Once its request is detached, invoke() frees that
    // buffer instead of loading the old file into this object.
    if (mFileRequest) {
        mFileRequest->forget();
    }
    mFileRequest = SharedPtr<FileRequest>(new FileRequest(this));
    // The level's properties ride along as user data and come back as file.userData.
    FileManager::getInstancePtr()->readFile(filename, static_pointer_cast<Callback>(mFileRequest), levelProperties,
                                            FileManager::PP_TAGGED);
}

// The receiver of a read has to release the buffer. _initFileLoaded() does so when an object is
// attached; for a forgotten one it is done here.
void InteractiveObject::FileRequest::invoke(void* parameters) {
    if (mObject) {
        mObject->_initFileLoaded(parameters);
        return;
    }
    FileManager::ReadFileCallbackParameters* file = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    delete[] file->buffer;
    file->buffer = nullptr;
}

void InteractiveObject::_initFileLoaded(void* parameters) {
    const FileManager::ReadFileCallbackParameters& file =
        *static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    if (!file.buffer) {
        _failLoading("the file was not found");
        return;
    }
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadDocMemory(file.buffer, file.length, kRootName, doc);
    // Released before the root is checked, so the failure return below needs no cleanup of its
    // own.
    delete[] file.buffer;
    if (!root) {
        _failLoading("it is not an object file");
        return;
    }

    // The document's own load: sprites that finish at once cannot end loading early.
    mPendingLoads = 1;
    for (_xmlNode* child = root->children; child; child = child->next) {
        if (isElement(child, "Shapes")) {
            _readShapes(child);
        } else if (isElement(child, "Sprites")) {
            _readSprites(child);
        } else if (isElement(child, "DefaultProperties")) {
            PropertyList defaults;
            XML::parsePropertyList(child, defaults);
            setProperties(defaults);
        }
    }
    // The document is still alive here and is freed on the next line, so nothing may hold on to
    // its nodes.
    _initFromXML(doc, root);
    XML::cleanupDoc(doc);
    // Applied after the file's DefaultProperties, so that a key present in both ends up with the
    // level's value.
    setProperties(file.userData);

    // Asked before finishing: the owner's callback may delete the object.
    if (!mMute) {
        SoundManager::getInstancePtr()->newSoundFromGroup(
            kMotorSoundGroup, makeMemberCallback(this, &InteractiveObject::_gotSE), PropertyList());
    }
    // With two usable sprites the count went from 1 to 3. If neither has reported yet it drops to
    // 2 here, and finishing is left to them.
    --mPendingLoads;
    if (mPendingLoads == 0) {
        _finishLoading();
    }
}

// Does nothing by default. It runs when the file's shapes, sprites and defaults are in place but
// before the level's properties are applied, so an override must not count on the level's values.
void InteractiveObject::_initFromXML(_xmlDoc*, _xmlNode*) {}

// A bad Point is dropped on its own, and its Shape survives as long as one usable point is left.
void InteractiveObject::_readShapes(_xmlNode* shapes) {
    for (_xmlNode* shape = shapes->children; shape; shape = shape->next) {
        if (!isElement(shape, "Shape")) {
            continue;
        }
        std::vector<Vector2> points;
        for (_xmlNode* point = shape->children; point; point = point->next) {
            if (!isElement(point, "Point")) {
                continue;
            }
            if (!XML::attrExists(point, "pos")) {
                Logger::printf("KDR", Logger::ERROR, "Object file %s: a Point without pos is skipped\n",
                               mFilename.c_str());
                continue;
            }
            points.push_back(XML::parseVector2(point, "pos"));
        }
        if (points.empty()) {
            Logger::printf("KDR", Logger::ERROR, "Object file %s: a Shape without points is skipped\n",
                           mFilename.c_str());
            continue;
        }
        addShape(points);
    }
}

// Works in two passes: the first picks the usable elements, the second creates the sprites. A
// sprite with a missing attribute is never counted, as no load would follow to balance it.
void InteractiveObject::_readSprites(_xmlNode* sprites) {
    std::vector<_xmlNode*> usable;
    for (_xmlNode* element = sprites->children; element; element = element->next) {
        if (!isElement(element, "Sprite")) {
            continue;
        }
        const char* missing = missingAttribute(element, {"filename", "pos", "angle", "gridSize"});
        if (missing) {
            Logger::printf("KDR", Logger::ERROR, "Object file %s: a Sprite without %s is skipped\n",
                           mFilename.c_str(), missing);
            continue;
        }
        usable.push_back(element);
    }
    // Counted before the first asks to load, as a sprite may load at once.
    mPendingLoads += static_cast<int>(usable.size());
    for (_xmlNode* element : usable) {
        Sprite* sprite = new Sprite("IO_Sprite", Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0);
        const std::string sizeRefAnim =
            XML::attrExists(element, "sizeRefAnim") ? XML::parseString(element, "sizeRefAnim") : "test";
        const bool background = XML::attrExists(element, "isBackground") && XML::parseBool(element, "isBackground");
        // Angles are degrees in the file and radians once passed on. The file marks background
        // sprites, while addSprite() gets the opposite flag, hence the negation.
        addSprite(sprite, XML::parseVector2(element, "pos"), degToRad(XML::parseFloat(element, "angle")),
                  XML::parseVector2(element, "gridSize"), !background, sizeRefAnim);
        if (XML::attrExists(element, "visible")) {
            sprite->setVisible(XML::parseBool(element, "visible"));
        }
        // Asked last, with the sprite already added and its visibility set, because
        // _spriteLoaded() may run inside this call.
        sprite->loadFromXML(XML::parseString(element, "filename"),
                            makeMemberCallback(this, &InteractiveObject::_spriteLoaded));
    }
}

void InteractiveObject::_finishLoading() {
    _updateGlobalShape(true);
    _buildVaccuum();
    _initFinished();
    _reportLoaded();
}

void InteractiveObject::_failLoading(const char* reason) {
    Logger::printf("KDR", Logger::ERROR, "Object %s: object file %s cannot be loaded (%s); the object is removed\n",
                   getNameText(), mFilename.c_str(), reason);
    // The owner still hears, so that a level waiting for its objects completes; the kinds'
    // finishing steps are skipped, as they rely on the file's sprites.
    mLoadFailed = true;
    // Set before reporting, so that the owner's callback already sees the failed state and nothing
    // is written to the object afterwards.
    mKill = true;
    mPendingLoads = 0;
    _reportLoaded();
}

void InteractiveObject::_reportLoaded() {
    // Once only; the owner may delete the object from within the call.
    CallbackPtr done = mInitCallback;
    // Cleared before the call, so a second report finds nothing to invoke. The local copy keeps
    // the callback alive while it runs, and no member is touched after it.
    mInitCallback.reset();
    if (done) {
        InitCallbackParameters finished{this};
        done->invoke(&finished);
    }
}

// The motor sound is not counted in mPendingLoads, so mMotorSound can still be null after loading
// has finished and has to be checked before use.
void InteractiveObject::_gotSE(void* parameters) {
    const SoundEffectInstanceLoadedParameters& loaded = *static_cast<SoundEffectInstanceLoadedParameters*>(parameters);
    if (loaded.groupId == kMotorSoundGroup) {
        mMotorSound = loaded.instance;
    }
}

// Default properties alone

void InteractiveObject::getDefaultProperties(const std::string& filename, const CallbackPtr& callback) {
    // One callback is kept per filename: a later request for the same file replaces the earlier
    // one, and the entry stays after it has been invoked.
    mPropertiesCallbacks[filename] = callback;
    PropertyList request;
    request.setValueForKey(kRequestedFileKey, Property(filename));
    FileManager::getInstancePtr()->readFile(
        filename, CallbackPtr(new Callback(&InteractiveObject::_gotDefaultProperties)), request,
        FileManager::PP_TAGGED);
}

void InteractiveObject::_gotDefaultProperties(void* parameters) {
    const FileManager::ReadFileCallbackParameters& file =
        *static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadReadFile(file.path, file.buffer, file.length, kRootName, doc);
    delete[] file.buffer;
    // A failed read is only logged; the waiting callback is not invoked.
    if (!root) {
        Logger::printf("KDR", Logger::ERROR, "Object file %s cannot be read for its default properties\n",
                       file.path.c_str());
        return;
    }
    GotPropertyListCallbackParameters found;
    const Property* requested = file.userData.getValueForKey(kRequestedFileKey);
    // This name is the key for the lookup below, so it has to be the one getDefaultProperties()
    // stored. The path is used only when the request key is absent.
    found.filename = requested ? requested->asString() : file.path;
    for (_xmlNode* child = root->children; child; child = child->next) {
        if (!isElement(child, "DefaultProperties")) {
            continue;
        }
        PropertyList defaults;
        XML::parsePropertyList(child, defaults);
        // Several DefaultProperties elements are merged into one list, so the callback runs once
        // per file.
        for (const auto& entry : defaults) {
            found.properties.setValueForKey(entry.first, entry.second);
        }
    }
    XML::cleanupDoc(doc);
    // find() is used so that an unknown name does not add an empty entry to the map.
    std::map<std::string, CallbackPtr>::iterator waiting = mPropertiesCallbacks.find(found.filename);
    if (waiting != mPropertiesCallbacks.end() && waiting->second) {
        waiting->second->invoke(&found);
    }
}

}  // namespace Cascadoria

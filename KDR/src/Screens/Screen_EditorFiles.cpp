/*
 * Moves a level between its files and the editor's records. Loading builds a World, and once that
 * reports back through a callback each interactive object becomes an ObjectData record in
 * mObjects; default properties and the groups then come in through further callbacks. Saving walks
 * the records back into XML, taking some links from the record and others from the live object.
 * Both the level and the .editordata file with its groups go to disk through writeDocument.
 * saveToUserStore adds a request to copy the result into the content, while testPlay writes a
 * temporary level and pushes the play screen.
 */
#include "Screens/Screen_Editor.h"

#include "ContentCopy.h"
#include "GameSettings.h"
#include "Interactive/Fan.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/YSwitch.h"
#include "ScreenTypes.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Screens/ScreenManager.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"
#include "Graphics/GUI/Widget_Label.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const float kPi = 3.14159265358979f;

SharedPtr<Texture> fetchTexture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

// saveLevel skips these objects, so they get no Object element. The two shower heads are found by
// a part of their file name, so the folder in front doesn't matter, while BARTLE_FOOD must match
// the whole object name.
bool isRoomObject(const std::string& filename, const std::string& name) {
    return StringHelper::stringContains(filename, "tobble_shower_head.hs") ||
           StringHelper::stringContains(filename, "shower_head_bartle.hs") || name == "BARTLE_FOOD";
}

// The index follows the key with no separator or padding: ("ConnectedSpout", 2) gives
// "ConnectedSpout2". The bare key "ConnectedSpout" is a separate property with its own use in
// _propertiesToWrite.
std::string indexedKey(const char* key, size_t index) { return key + std::to_string(index); }

xmlNode* newChild(xmlNode* parent, const char* name) {
    return xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
}

void newLocation(xmlNode* parent, const Vector2& position) {
    // The size fits the longest pair of floats: 39 digits, a point, six decimals and a sign make
    // 47 characters, so two of them with a space and the terminator take 96. A position of (1.5,
    // -2) becomes "1.500000 -2.000000".
    char text[96];
    std::snprintf(text, sizeof text, "%f %f", static_cast<double>(position.x), static_cast<double>(position.y));
    XML::newString(newChild(parent, "AbsoluteLocation"), "value", text);
}

}  // namespace

// Accepts a name that can stand as one step of a path: "cave.xml" passes, while an empty name,
// "a/b", "." and ".." do not.
bool Screen_Editor::isPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// Takes over the document: it is released whether or not the write succeeds, so a caller must not
// use doc or its nodes afterwards.
bool Screen_Editor::writeDocument(const std::string& path, xmlDoc* doc) {
    std::error_code error;
    // The error code only keeps this call from throwing. A folder that could not be made shows up
    // as a failed save just below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const int written = XML::saveDoc(path, doc);
    XML::cleanupDoc(doc);
    if (written < 0) {
        Logger::printf("KDR", Logger::ERROR, "Level editor: %s could not be written\n", path.c_str());
        return false;
    }
    return true;
}

// ---- Loading -----------------------------------------------------------------------------

void Screen_Editor::loadLevel(const std::string& levelPath, const std::string& metaFilePath) {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    // The world's width follows the screen's shape at 120 units of height, rounded to the nearest
    // whole number and at least 90. A 1024 by 768 screen gives 1024 / 6.4 = 160; a 640 by 960 one
    // gives 80, which is raised to 90.
    const int width = std::max(90, static_cast<int>(screen.x / (screen.y / 120.0f) + 0.5f));
    mWorld.reset(new World(0.8f, width));
    mWorld->setEditorMode(true);
    for (const char* texture :
         {"/Textures/dirt.jpg", "/Textures/rock.jpg", "/Textures/rock_hilight.jpg", "/Textures/rock_shadow.jpg"}) {
        mWorld->addMaterialTexture(fetchTexture(texture));
    }
    for (int n = 1; n <= 3; ++n) {
        mWorld->addAlgaeTexture(fetchTexture("/Textures/ALGAE_S4_" + std::to_string(n) + ".png"));
    }
    mWorld->setBGTexture(fetchTexture("/Textures/bg_tile.jpg"), fetchTexture("/Textures/bg_tile_bright.jpg"));
    // A meta path of fewer than two characters counts as none, and the level is then loaded from
    // levelPath alone. Either way the work goes on in _loadLevelPart2, and mLevelLoaded is not set
    // before that.
    if (metaFilePath.size() >= 2) {
        mWorld->loadLevel(levelPath, metaFilePath, _request(&Screen_Editor::_loadLevelPart2));
    } else {
        mWorld->loadLevel(levelPath, _request(&Screen_Editor::_loadLevelPart2));
    }
}

void Screen_Editor::_loadLevelPart2(void*) {
    // The loop runs over a copy of the list, because _addRecordFor takes objects off their parents
    // while it is going on.
    const std::vector<InteractiveObject*> objects = mWorld->getInteractiveObjectList();
    for (InteractiveObject* object : objects) {
        _addRecordFor(object);
    }
    SkeletonActor* tobble = CharacterManager::getInstancePtr()->getSkeletonActorWithID(0);
    // The storyline is 0 only if the world has a Tobble and it is the very actor with ID 0. A
    // world without one gets 1.
    GameSettings::currentStoryline = mWorld->getTobble() && mWorld->getTobble() == tobble ? 0 : 1;
    // Numbering for new objects starts just past the loaded ones: 12 records give 13.
    mNextObjectNumber = static_cast<int>(mObjects.size()) + 1;
    mLevelLoaded = true;
    // Asked for only after the records exist, since the groups in this file name their members and
    // those names are looked up among the loaded objects.
    FileManager::getInstancePtr()->readFile(StringHelper::changeExtension(mLevelPath, ".editordata"),
                                            _request(&Screen_Editor::_loadedEditorData), PropertyList(),
                                            FileManager::PP_TAGGED);
}

// Splits an object's flat property list. Numbered link keys move into record.connections and
// record.linkedObjects, where they can be edited as lists, and the rest stays in
// record.properties. _propertiesToWrite does the reverse, so a key added to one needs its
// counterpart in the other.
void Screen_Editor::_addRecordFor(InteractiveObject* object) {
    ObjectData record;
    record.filename = object->getFilename();
    record.object = object;
    record.properties = object->getProperties();
    object->clearConstraints();
    PropertyList& properties = record.properties;
    // The keys must run from 0 without a gap, because the first absent index ends the loop. An
    // absent probability reads as 1 and an absent port as 0.
    for (size_t i = 0; properties.keyExists(indexedKey("ConnectedSpout", i)); ++i) {
        const std::string key = indexedKey("ConnectedSpout", i);
        Logger::printf("KDR", Logger::DEBUG, "got connection property (%s)\n", key.c_str());
        const std::string probabilityKey = indexedKey("ConnectedSpoutProbability", i);
        const std::string portKey = indexedKey("ConnectedYSwitchPort", i);
        const float probability = properties.keyExists(probabilityKey) ? properties[probabilityKey].asFloat() : 1.0f;
        const int port = properties.keyExists(portKey) ? YSwitch::strToYSwitchPort(properties[portKey].asString()) : 0;
        record.connections.push_back(World::WorldSpoutConnection(properties[key].asString(), probability, port));
        // The keys have to leave the properties once they are in the list. If they stayed, a link
        // removed in the editor would still be written from here on the next save.
        properties.removeValueForKey(key);
        properties.removeValueForKey(probabilityKey);
        properties.removeValueForKey(portKey);
    }
    for (size_t j = 0; properties.keyExists(indexedKey("ConnectedObject", j)); ++j) {
        const std::string key = indexedKey("ConnectedObject", j);
        Logger::printf("KDR", Logger::DEBUG, "got switch connetion (%s)\n", key.c_str());
        record.linkedObjects.insert(properties[key].asString());
        properties.removeValueForKey(key);
    }
    // The world made these links while loading; the objects keep them.
    properties.removeValueForKey("ConnectedSpout");
    properties.removeValueForKey("ConnectedConverter");
    // The record goes into mObjects before its defaults are requested, because
    // _gotDefaultProperties searches that list and an answer that came at once would find nothing
    // to fill.
    mObjects.push_back(record);
    InteractiveObject::getDefaultProperties(record.filename, _request(&Screen_Editor::_gotDefaultProperties));
    if (PCSNode* parent = object->getParent()) {
        // Position, angle and scale are read in world terms while the parent still counts towards
        // them. After the object is detached they are set as its own, so it stays where it was on
        // screen.
        const Vector2 position = object->getWorldPosition();
        const float angle = object->getWorldAngle();
        const Vector2 scale = object->getWorldScale();
        parent->removeChild(object);
        object->setPositionAngle(position, angle, scale);
    }
}

// The answer is matched by file name and not by object, so one answer fills each record made from
// that file. Several answers for the same file just store the defaults again.
void Screen_Editor::_gotDefaultProperties(void* parameters) {
    const auto* found = static_cast<InteractiveObject::GotPropertyListCallbackParameters*>(parameters);
    Logger::printf("KDR", Logger::DEBUG, " got default props for %s\n", found->filename.c_str());
    for (ObjectData& record : mObjects) {
        if (record.filename == found->filename) {
            Logger::printf("KDR", Logger::DEBUG, "filename match, setting default properties!");
            record.defaultProperties = found->properties;
        }
    }
}

void Screen_Editor::_loadedEditorData(void* parameters) {
    const auto* file = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    // No buffer means there was nothing to read, and the level simply opens without groups.
    if (!file->buffer) {
        return;
    }
    xmlDoc* doc = nullptr;
    xmlNode* root = XML::loadDocMemory(file->buffer, file->length, "LevelData", doc);
    // The buffer belongs to this callback and is released as soon as it is parsed, before the
    // result is looked at, so that a failed parse frees it too.
    delete[] file->buffer;
    xmlNode* groups = root ? XML::getNode(root, "Groups") : nullptr;
    for (xmlNode* group = groups ? groups->children : nullptr; group; group = group->next) {
        // libxml2 keeps the white space between elements as text nodes, so a node's type is
        // checked before its name.
        if (group->type != XML_ELEMENT_NODE || !xmlStrEqual(group->name, BAD_CAST "Group")) {
            continue;
        }
        std::set<InteractiveObject*> members;
        for (xmlNode* member = group->children; member; member = member->next) {
            if (member->type == XML_ELEMENT_NODE && xmlStrEqual(member->name, BAD_CAST "Object")) {
                // A name that matches no object is passed over, and the rest of the group is still
                // read.
                if (InteractiveObject* object = _getObject(XML::parseString(member, "name"))) {
                    members.insert(object);
                }
            }
        }
        mGroups.push_back(members);
    }
    XML::cleanupDoc(doc);
}

// ---- Writing -----------------------------------------------------------------------------

PropertyList Screen_Editor::_propertiesToWrite(ObjectData& record) const {
    InteractiveObject* object = record.object;
    // The live object holds the angle in radians and the file holds degrees, so a quarter turn is
    // written as 90.
    record.properties.setValueForKey("Angle", Property(object->getWorldAngle() * 180.0f / kPi));
    PropertyList written;
    for (const auto& entry : record.properties) {
        const std::string& key = entry.first;
        // These keys are written even when they equal the default; the others have to pass the
        // comparison below.
        bool keep = key == "Type" || key == "StarType" || StringHelper::stringContains(key, "FluidType");
        if (!keep) {
            // Values are compared as text, so "1" and "1.0" count as different and the property is
            // written. With a default Angle of 45, an object at 45 is written because it is not
            // zero, and one at 0 because it differs; only a default of 0 lets a zero angle be left
            // out.
            const Property* fallback = record.defaultProperties.getValueForKey(key);
            if (fallback) {
                // The level reads a missing angle as 0, never as the file's default.
                keep = fallback->asString() != entry.second.asString() ||
                       (key == "Angle" && entry.second.asFloat() != 0.0f);
            } else {
                // With no default to compare against, a property is kept. The exception is
                // PlatinumType, which must read "normal" or "platinum" in upper or lower case, or
                // it is dropped.
                const std::string lower = StringHelper::toLower(entry.second.asString());
                keep = key != "PlatinumType" || lower == "normal" || lower == "platinum";
            }
        }
        if (keep) {
            written.setValueForKey(key, entry.second);
        }
    }
    for (size_t i = 0; i < record.connections.size(); ++i) {
        const World::WorldSpoutConnection& connection = record.connections[i];
        // Indices are given afresh from the position in the list, so no gap is left for the loop
        // in _addRecordFor to stop at. The order matters too, since a Y-switch's two counts refer
        // to places in it.
        written.setValueForKey(indexedKey("ConnectedSpout", i), Property(connection.name));
        written.setValueForKey(indexedKey("ConnectedSpoutProbability", i), Property(connection.probability));
        if (connection.port != YSP_Top) {
            written.setValueForKey(indexedKey("ConnectedYSwitchPort", i),
                                   Property(YSwitch::ySwitchPortToStr(static_cast<YSwitchPort>(connection.port))));
        }
    }
    size_t j = 0;
    for (const std::string& name : record.linkedObjects) {
        written.setValueForKey(indexedKey("ConnectedObject", j++), Property(name));
    }
    // A link is written only while its other end has a record in the editor. For a null pointer or
    // an object without a record the key is left out.
    const auto hasRecord = [this](const InteractiveObject* other) {
        return other && const_cast<Screen_Editor*>(this)->_getObjectDataPtr(other) != nullptr;
    };
    const int type = object->getInteractiveType();
    if (type == InteractiveObject::IT_Spout || type == InteractiveObject::IT_YSwitch) {
        const FluidConverter* converter = static_cast<Spout*>(object)->getFluidConverter();
        if (hasRecord(converter)) {
            written.setValueForKey("ConnectedConverter", Property(converter->getName()));
        }
    }
    if (type == InteractiveObject::IT_YSwitch) {
        const YSwitch* ySwitch = static_cast<YSwitch*>(object);
        // The two counts divide the ConnectedSpout entries written above into three runs, so they
        // belong with that exact order. _shiftYSwitchConnection keeps them in step with the list.
        written.setValueForKey("FirstRightSpout", Property(ySwitch->getFirstRightSpout()));
        written.setValueForKey("FirstLeftSpout", Property(ySwitch->getFirstLeftSpout()));
    }
    if (type == InteractiveObject::IT_RodurBalloon) {
        const Spout* spout = static_cast<RodurBalloon*>(object)->getAttachedSpout();
        if (hasRecord(spout)) {
            // Balloons and vacuum fans use the bare key, without an index, for their single spout.
            written.setValueForKey("ConnectedSpout", Property(spout->getName()));
        }
    }
    if (type == InteractiveObject::IT_Fan && static_cast<Fan*>(object)->getFanType() == Fan::FT_Vacuum) {
        const Spout* drain = static_cast<Fan*>(object)->getDrain();
        if (hasRecord(drain)) {
            written.setValueForKey("ConnectedSpout", Property(drain->getName()));
        }
    }
    return written;
}

// The return value speaks for the level file alone. What became of the groups file is told only
// through wroteEditorData, which is false on each path that did not write one.
bool Screen_Editor::saveLevel(const std::string& path, bool& wroteEditorData) {
    wroteEditorData = false;
    Logger::printf("KDR", Logger::DEBUG, "saveLevel saving to: %s\n", path.c_str());
    xmlDoc* doc = nullptr;
    xmlNode* root = XML::newDoc("Objects", doc);
    for (ObjectData& record : mObjects) {
        if (isRoomObject(record.filename, record.object->getName())) {
            continue;
        }
        xmlNode* element = newChild(root, "Object");
        XML::newString(element, "name", record.object->getName());
        newLocation(element, record.object->getWorldPosition());
        XML::newPropertyList(element, _propertiesToWrite(record), "Properties");
    }
    newLocation(newChild(root, "Room"), mWorld->getRoomPosition());
    // A world without properties gets no Properties element at all.
    if (mWorld->getWorldProperties().size() != 0) {
        XML::newPropertyList(root, mWorld->getWorldProperties(), "Properties");
    }
    for (const World::RegionInfo& region : mWorld->getWorldRegions()) {
        xmlNode* element = newChild(root, "Region");
        char cell[48];
        std::snprintf(cell, sizeof cell, "%d,%d", region.topLeft.xDiv, region.topLeft.yDiv);
        XML::newString(element, "tlCell", cell);
        std::snprintf(cell, sizeof cell, "%d,%d", region.bottomRight.xDiv, region.bottomRight.yDiv);
        XML::newString(element, "brCell", cell);
        XML::newPropertyList(element, region.properties, "Properties");
    }
    if (!writeDocument(path, doc)) {
        return false;
    }
    // The groups go beside the level under the same name: "cave.xml" is joined by
    // "cave.editordata". This comes after the level so that a failed level write leaves the groups
    // file untouched.
    wroteEditorData = saveEditorMetafile(StringHelper::changeExtension(path, ".editordata"));
    return true;
}

// False means either that there are no groups, in which case no file is touched, or that the write
// failed. Members are stored by name, which is how _loadedEditorData finds them again.
bool Screen_Editor::saveEditorMetafile(const std::string& path) {
    if (mGroups.empty()) {
        return false;
    }
    Logger::printf("KDR", Logger::DEBUG, "saveEditorMetafile saving to: %s\n", path.c_str());
    xmlDoc* doc = nullptr;
    xmlNode* groups = newChild(XML::newDoc("LevelData", doc), "Groups");
    for (const std::set<InteractiveObject*>& group : mGroups) {
        xmlNode* element = newChild(groups, "Group");
        for (const InteractiveObject* member : group) {
            XML::newString(newChild(element, "Object"), "name", member->getName());
        }
    }
    return writeDocument(path, doc);
}

// Looks at each part that saveToUserStore joins with "/" into a path, and runs before anything is
// written, so a refused name leaves no file behind.
bool Screen_Editor::_checkSavePath(const std::string& fileName) const {
    if (!isPlainName(fileName)) {
        Logger::printf("KDR", Logger::ERROR, "Level editor: the level's file name \"%s\" is not a plain name; not saved\n",
                       fileName.c_str());
        return false;
    }
    for (const std::string& folder : mFolders) {
        if (!isPlainName(folder)) {
            Logger::printf("KDR", Logger::ERROR, "Level editor: the folder \"%s\" is not a plain name; not saved\n",
                           folder.c_str());
            return false;
        }
    }
    return true;
}

bool Screen_Editor::_requestCopy(const std::string& source, const std::string& destination) {
    Message message(MC_GAME, ContentCopy::RequestId);
    message.mProperties.setValueForKey("src", Property(source));
    message.mProperties.setValueForKey("dest", Property(destination));
    // The handler's answer comes back as the result of messageTx, and anything other than Copied
    // counts as a failure.
    return BroadcastManager::getInstancePtr()->messageTx(message) == ContentCopy::Copied;
}

// The editor's own file would come back on Reload only through its copy: a save that is not
// copied is lost to the player as much as one that is not written.
void Screen_Editor::_showNotSaved() {
    // Without the label nothing is shown, but the reason is already in the log, since each failure
    // that leads here is logged first.
    if (Widget_Label* label = _getLabel(1000)) {
        label->setText(TextManager::getString("EDITOR_NOT_SAVED"));
    }
}

// Saves in two stages, first under the user store and then by request into the content, and is
// true only if both went through. A failure in the second stage leaves the written file where it
// is.
bool Screen_Editor::saveToUserStore() {
    const std::string levelFile = StringHelper::removePath(mLevelPath);
    if (!_checkSavePath(levelFile)) {
        _showNotSaved();
        return false;
    }
    const std::string name = StringHelper::changeExtension(levelFile, ".xml");
    // The user store is flat, and the folders appear only in the content path. With folders "a"
    // and "b", cave.xml is written to Levels/cave.xml and copied to Content/Levels/a/b/cave.xml.
    const std::string userPath = GameSettings::UserStoreBasePath + "/Levels/" + name;
    bool wrote = false;
    if (!saveLevel(userPath, wrote)) {
        _showNotSaved();
        return false;
    }
    std::string contentPath = "Content/Levels/";
    for (const std::string& folder : mFolders) {
        contentPath += folder + "/";
    }
    contentPath += name;
    bool copied = _requestCopy(userPath, contentPath);
    if (wrote) {
        // The request stands before "&& copied" so that the groups are still sent when the level's
        // own copy failed. The other way round, the operator would skip the call.
        copied = _requestCopy(StringHelper::changeExtension(userPath, ".editordata"),
                              StringHelper::changeExtension(contentPath, ".editordata")) &&
                 copied;
    }
    if (!copied) {
        Logger::printf("KDR", Logger::ERROR, "Level editor: %s was written but not copied into the content\n",
                       userPath.c_str());
        _showNotSaved();
        return false;
    }
    // The label tells the last save's outcome: an earlier "Not saved!" no longer holds.
    _refreshLabel();
    return true;
}

void Screen_Editor::reloadLevel() {
    TextureManager::getManager()->clearTexture(mLevelPath);
    // The list is filled from this screen's members before the screens are popped. It carries the
    // level's path, its folders and the view but no edits, and nothing is saved here, so unsaved
    // changes do not reach the new editor.
    PropertyList list = _folderProperties();
    list.setValueForKey("Level", Property(mLevelPath));
    list.setValueForKey("CameraSize", Property(mViewSize));
    list.setValueForKey("CameraPos", Property(mCameraPos));
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_Editor, list);
    ScreenManager::commitScreenChanges();
}

void Screen_Editor::testPlay() {
    const std::string path = GameSettings::UserStoreBasePath + "/metaTemp.xml";
    // The groups matter only to the editor, so whether they were written makes no difference to a
    // play.
    bool ignored = false;
    // A play of an older temporary file would not be the level on screen.
    if (!saveLevel(path, ignored)) {
        _showNotSaved();
        return;
    }
    PropertyList list;
    list.setValueForKey("Level", Property(mLevelPath));
    list.setValueForKey("CameraSize", Property(Vector2(64.0f, 96.0f)));
    list.setValueForKey("CameraPos", Property(Vector2(0.0f, 0.0f)));
    list.setValueForKey("PackName", Property(std::string()));
    list.setValueForKey("Name", Property("WIP"));
    list.setValueForKey("CameFromEditor", Property(1));
    // Level still names the level being edited, while MetaFile points to the temporary file that
    // holds its present state.
    list.setValueForKey("MetaFile", Property(path));
    list.setValueForKey("PlatinumRun", Property(mPlatinumFilter == 2 ? 1 : 0));
    // Pushed without popping, unlike in reloadLevel, so the editor stays beneath the play with its
    // state.
    ScreenManager::pushScreen(ST_RodurTest, list);
    ScreenManager::commitScreenChanges();
    selectObject(nullptr, true);
}

}  // namespace Cascadoria

// Reading a show file into the player's elements and timeline tables. Everything in the
// file is outside input: an entry that lacks what it needs is logged and skipped, and the
// rest of the file is read on.

#include "Shows/ParallaxPuppetShow.h"

#include "Animation/Animation.h"
#include "Animation/AnimationCueAnimationTrack.h"
#include "Animation/AnimationManager.h"
#include "Animation/NodeAnimationTrack.h"
#include "Animation/NumericAnimationTrack.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Math/CurveKey.h"
#include "Math/LinearCurve.h"
#include "SceneGraph/PCSNode.h"
#include "SceneGraph/Sprite.h"
#include "Animation/SpriteAnimationTrack.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <libxml/tree.h>

#include <cstring>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const float kDegreesToRadians = 0.017453292f;

// Child lists in libxml2 also hold text and comment nodes, such as the whitespace between tags, so
// the node type is tested as well as the name. The comparison is case-sensitive.
bool isElement(_xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

const char* nameOf(_xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

int lineOf(_xmlNode* node) { return static_cast<int>(node->line); }

// What a file lacks is told once, in the log.
void report(const std::string& text) {
    // The text goes in as an argument, not as the format, because it holds names from the file
    // that may contain a percent sign.
    Logger::printf("KDR", Logger::ERROR, "%s\n", text.c_str());
}

float optionalFloat(_xmlNode* entry, const char* name, float fallback) {
    return XML::attrExists(entry, name) ? XML::parseFloat(entry, name) : fallback;
}

void addKey(const SharedPtr<Curve>& curve, float time, float value) { curve->addCurveKey(CurveKey(time, value)); }

}  // namespace

// Every section but the scene holds one kind of entry.
struct ParallaxPuppetShow::EntryReader {
    const char* section;
    const char* entry;
    void (ParallaxPuppetShow::*read)(_xmlNode*);
};

// The section name picks the reader, which is why two rows can share the entry name Cue. The row
// order does not matter, as sections are read in file order. A new row also needs the array size
// in the class declaration raised.
const ParallaxPuppetShow::EntryReader ParallaxPuppetShow::kEntryReaders[] = {
    {"Elements", "Element", &ParallaxPuppetShow::_readElement},
    {"CameraMoves", "CameraMove", &ParallaxPuppetShow::_readCameraMove},
    {"Transitions", "Transition", &ParallaxPuppetShow::_readTransition},
    {"Choreography", "ElementAnimation", &ParallaxPuppetShow::_readElementAnimation},
    {"AnimationCues", "Cue", &ParallaxPuppetShow::_readAnimationCue},
    {"ColorCues", "Cue", &ParallaxPuppetShow::_readColorCue},
};

void ParallaxPuppetShow::_loadFromXml(const std::string& path) {
    mPath = path;
    FileManager::getInstancePtr()->readFile(path, makeMemberCallback(this, &ParallaxPuppetShow::_gotXmlFile),
                                            PropertyList(), FileManager::PP_TAGGED);
}

void ParallaxPuppetShow::_gotXmlFile(void* parameters) {
    FileManager::ReadFileCallbackParameters& file = *static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    _xmlDoc* doc = nullptr;
    _xmlNode* root = nullptr;
    root = XML::loadReadFile(mPath, file.buffer, file.length, "PuppetShow", doc);
    // The reading itself holds one count, so a skeleton that arrives inside its own request cannot
    // complete the load early. With two such skeletons the count runs 1, 2, 1, 2, 1, and reaches 0
    // only in _finishLoad.
    mPendingLoads = 1;
    delete[] file.buffer;
    if (!root) {
        _fail("show file");
        return;
    }
    // Sections are taken in file order, and unknown ones are passed over without a log line. Order
    // matters for Choreography, which looks up elements already read.
    for (_xmlNode* section = root->children; section; section = section->next) {
        if (isElement(section, "Scene")) {
            _readScene(section);
            continue;
        }
        for (const EntryReader& reader : kEntryReaders) {
            if (!isElement(section, reader.section)) {
                continue;
            }
            for (_xmlNode* entry = section->children; entry; entry = entry->next) {
                if (isElement(entry, reader.entry)) {
                    (this->*reader.read)(entry);
                }
            }
        }
    }
    XML::cleanupDoc(doc);
    _finishLoad();
}

bool ParallaxPuppetShow::_hasAttributes(_xmlNode* entry, std::initializer_list<const char*> names) const {
    for (const char* name : names) {
        if (!XML::attrExists(entry, name)) {
            report(mPath + ": " + nameOf(entry) + " on line " + StringHelper::intToStr(lineOf(entry)) + " has no " +
                   name + "; skipped");
            return false;
        }
    }
    return true;
}

// Entries here differ in kind, so this section has its own reader instead of a table row. A
// repeated entry overrides the earlier one, and without a Duration mDuration keeps -1 and the show
// has no end of its own.
void ParallaxPuppetShow::_readScene(_xmlNode* section) {
    for (_xmlNode* entry = section->children; entry; entry = entry->next) {
        if (isElement(entry, "Camera")) {
            _readCamera(entry);
        } else if (isElement(entry, "CameraCurves")) {
            _readCameraCurves(entry);
        } else if (isElement(entry, "Duration") && _hasAttributes(entry, {"value"})) {
            mDuration = XML::parseFloat(entry, "value");
        }
    }
}

void ParallaxPuppetShow::_readCamera(_xmlNode* entry) {
    if (!_hasAttributes(entry, {"pos"})) {
        return;
    }
    const float aspect = ScreenCoord::getScreenAspectRatio();
    mCamera.setPosition(XML::parseVector2(entry, "pos"));
    // The first of size, height and width wins, and without any of them the size stays. With an
    // aspect of 1.5, a height of 600 and a width of 900 both give 900 by 600.
    if (XML::attrExists(entry, "size")) {
        mCamera.setSize(XML::parseVector2(entry, "size"));
    } else if (XML::attrExists(entry, "height")) {
        const float height = XML::parseFloat(entry, "height");
        mCamera.setSize(Vector2(height * aspect, height));
    } else if (XML::attrExists(entry, "width")) {
        const float width = XML::parseFloat(entry, "width");
        mCamera.setSize(Vector2(width, width / aspect));
    }
    mCameraHeight = mCamera.getSize().y;
}

void ParallaxPuppetShow::_readCameraCurves(_xmlNode* entry) {
    if (!_hasAttributes(entry, {"pos_x", "pos_y", "height"})) {
        return;
    }
    delete mCameraAnimations;
    mCameraAnimations = new AnimationManager();
    Animation* camera = mCameraAnimations->createAnimation("CAMERA");
    struct Drive {
        const char* attribute;
        float* target;
    };
    // The tracks write through these pointers into the show itself, so the object must stay at its
    // address; the class forbids copying.
    const Drive drives[] = {
        {"pos_x", &mCameraCurvePosition.x}, {"pos_y", &mCameraCurvePosition.y}, {"height", &mCameraHeight}};
    for (const Drive& drive : drives) {
        NumericAnimationTrack* track = new NumericAnimationTrack();
        track->setNumericValue(drive.target);
        camera->addNumericTrack(track);
        // A curve that does not load is not noticed here; _cameraCurvesMissing checks for it
        // before playback.
        track->loadCurve(XML::parseString(entry, drive.attribute));
    }
}

void ParallaxPuppetShow::_readElement(_xmlNode* entry) {
    if (!_hasAttributes(entry, {"type", "name", "pos"})) {
        return;
    }
    const std::string name = XML::parseString(entry, "name");
    // The name becomes the node's name, and _skeletonLoaded uses it to find the element a skeleton
    // belongs to. A name of exactly MAX_NAME_LENGTH characters is still accepted.
    if (name.empty() || name.size() > PCSNode::MAX_NAME_LENGTH) {
        report(mPath + ": Element on line " + StringHelper::intToStr(lineOf(entry)) + ": name '" + name +
               "' is empty or too long; skipped");
        return;
    }
    ShowElement element;
    element.type = _stringToElementType(XML::parseString(entry, "type"));
    // Without a depth attribute the element gets 0, not the 1 of the default constructor, and so
    // is drawn where it stands, with no parallax shift.
    element.depth = optionalFloat(entry, "depth", 0.0f);
    element.layerBias = XML::attrExists(entry, "layer_bias") ? XML::parseInt(entry, "layer_bias") : 0;
    if (element.type == Skeleton) {
        if (!_hasAttributes(entry, {"skeletonFile"})) {
            return;
        }
        // The element must be in the map and counted before the request, since _skeletonLoaded may
        // run inside it and looks for a waiting entry. Its node is null until then.
        mElements.insert(std::make_pair(name, element));
        ++mPendingLoads;
        Vorlane::Skeleton::loadSkeletonWithCallback(
            XML::parseString(entry, "skeletonFile"), mSkeletonCallback, XML::parseVector2(entry, "pos"),
            optionalFloat(entry, "angle", 0.0f) * kDegreesToRadians,
            XML::attrExists(entry, "scale") ? XML::parseVector2(entry, "scale") : Vector2::One, name);
        return;
    }
    // Filled first and inserted afterwards, because the map stores a copy. With neither spriteFile
    // nor spriteImage the node stays null, and update and draw pass over the element.
    _readSpriteElement(entry, name, element);
    mElements.insert(std::make_pair(name, element));
}

// Makes the node from spriteFile if present, else from spriteImage. Neither load is counted in
// mPendingLoads, so the show does not wait for them.
void ParallaxPuppetShow::_readSpriteElement(_xmlNode* entry, const std::string& name, ShowElement& element) {
    const Vector2 position = XML::parseVector2(entry, "pos");
    const float angle = optionalFloat(entry, "angle", 0.0f) * kDegreesToRadians;
    const Vector2 scale = XML::attrExists(entry, "scale") ? XML::parseVector2(entry, "scale") : Vector2::One;
    if (XML::attrExists(entry, "spriteFile")) {
        // The height is mirrored: a scale of (2, 3) is passed as (2, -3).
        Vorlane::Sprite* sprite = new Vorlane::Sprite(name, position, angle, Vector2(scale.x, -scale.y), 0);
        sprite->loadFromXML(XML::parseString(entry, "spriteFile"), CallbackPtr());
        element.node = sprite;
    } else if (XML::attrExists(entry, "spriteImage")) {
        SharedPtr<Texture> texture = TextureManager::getManager()->getTexture(
            XML::parseString(entry, "spriteImage"), CallbackPtr(), FileManager::PP_TAGGED, false);
        // The same mirroring, done through the size: content of 64 by 32 gives (64, -32). A size
        // attribute replaces this value and is used as written, sign included.
        Vector2 size = Vector2(texture->getContentSize().x, -texture->getContentSize().y);
        if (XML::attrExists(entry, "size")) {
            size = XML::parseVector2(entry, "size");
        }
        Vorlane::Sprite* sprite = new Vorlane::Sprite(name, texture, position, size, angle, "IDLE", 0);
        sprite->setLocalScale(scale);
        element.node = sprite;
    }
}

void ParallaxPuppetShow::_readCameraMove(_xmlNode* entry) {
    if (!_hasAttributes(entry, {"time", "startPos", "duration"})) {
        return;
    }
    CameraMove move;
    move.startPos = XML::parseVector2(entry, "startPos");
    // Without an endPos the camera stays in place and the move can only change the view size.
    move.endPos = XML::attrExists(entry, "endPos") ? XML::parseVector2(entry, "endPos") : move.startPos;
    move.startWidth = optionalFloat(entry, "startWidth", -1.0f);
    move.endWidth = optionalFloat(entry, "endWidth", -1.0f);
    move.duration = XML::parseFloat(entry, "duration");
    // The time is kept only as the key. The multimap sorts by it, so the file may list moves in
    // any order, and equal times stay in file order.
    mCameraMoves.insert(std::make_pair(XML::parseFloat(entry, "time"), move));
}

void ParallaxPuppetShow::_readTransition(_xmlNode* entry) {
    if (!_hasAttributes(entry, {"time", "type", "duration"})) {
        return;
    }
    TransitionData transition;
    transition.type = _stringToTransitionType(XML::parseString(entry, "type"));
    transition.duration = XML::parseFloat(entry, "duration");
    XML::parsePropertyList(entry, transition.properties);
    mTransitions.insert(std::make_pair(XML::parseFloat(entry, "time"), transition));
}

// Collects the events and movements of one entry and binds them to the element in one step at the
// end. A bad child is skipped on its own, and the remaining ones still count.
void ParallaxPuppetShow::_readElementAnimation(_xmlNode* entry) {
    if (!_hasAttributes(entry, {"name", "element"})) {
        return;
    }
    Choreography choreography;
    choreography.element = XML::parseString(entry, "element");
    choreography.name = XML::parseString(entry, "name");
    choreography.moves = false;
    // The element has to be read before its choreography. The pointer stays good during the loop,
    // as map entries do not move.
    ShowElement* element = _findElement(choreography.element);
    if (!element) {
        return;
    }
    for (_xmlNode* child = entry->children; child; child = child->next) {
        if (isElement(child, "SpriteAnimation")) {
            if (!_hasAttributes(child, {"time", "anim", "loop"})) {
                continue;
            }
            if (element->type != Sprite) {
                report("ERROR!  SpriteAnimation event added to an element that is not a sprite! (" +
                       choreography.element + ")");
                continue;
            }
            choreography.spriteEvents.push_back({XML::parseFloat(child, "time"), XML::parseString(child, "anim"),
                                                 XML::parseBool(child, "loop")});
        } else if (isElement(child, "SkeletonAnimation")) {
            if (!_hasAttributes(child, {"time", "anim", "mode"})) {
                continue;
            }
            if (element->type != Skeleton) {
                report("ERROR!  SkeletonAnimation event added to an element that is not a skeleton! (" +
                       choreography.element + ")");
                continue;
            }
            const int mode = XML::parseInt(child, "mode");
            // The number is cast to AnimationPlaybackMode in _bindChoreography, so values outside
            // the enum's range are stopped here.
            if (mode < APM_ONCE || mode > APM_PINGPONG) {
                report(mPath + ": SkeletonAnimation on line " + StringHelper::intToStr(lineOf(child)) +
                       " has no playback mode " + StringHelper::intToStr(mode) + "; skipped");
                continue;
            }
            choreography.skeletonEvents.push_back({XML::parseFloat(child, "time"), XML::parseString(child, "anim"),
                                                   mode, XML::attrExists(child, "loops") ? XML::parseInt(child, "loops") : -1});
        } else if (isElement(child, "Movement")) {
            // The call must stand on the left: with the operands swapped, short-circuiting would
            // skip _readMovement for all movements after the first accepted one. A rejected
            // movement leaves an earlier true in place.
            choreography.moves = _readMovement(child, choreography) || choreography.moves;
        }
    }
    if (choreography.moves) {
        // Tangents depend on neighbouring keys, so they wait until the last key is in. When moves
        // is true, both curves exist.
        choreography.moveX->computeTangents();
        choreography.moveY->computeTangents();
    }
    _bindChoreography(choreography, *element);
}

bool ParallaxPuppetShow::_readMovement(_xmlNode* entry, Choreography& choreography) {
    if (!_hasAttributes(entry, {"time", "startPos", "endPos", "duration"})) {
        return false;
    }
    const float time = XML::parseFloat(entry, "time");
    const float end = time + XML::parseFloat(entry, "duration");
    // The curves take only keys in increasing time.
    const bool first = !choreography.moveX;
    // A movement at time 1 with duration 2 puts keys at 1 and 3; the next may start at 3.5 but not
    // at 3. The negated comparisons also reject NaN. Both curves get the same key times, so
    // checking moveX is enough.
    if (!(end > time) || (!first && !(time > choreography.moveX->getLastTime()))) {
        report(mPath + ": Movement on line " + StringHelper::intToStr(lineOf(entry)) + " of '" + choreography.name +
               "' starts before the previous one ends or has no duration; skipped");
        return false;
    }
    // Created only for an accepted movement, so curves that exist have at least two keys.
    if (first) {
        choreography.moveX = SharedPtr<Curve>(new LinearCurve());
        choreography.moveY = SharedPtr<Curve>(new LinearCurve());
    }
    const Vector2 from = XML::parseVector2(entry, "startPos");
    const Vector2 to = XML::parseVector2(entry, "endPos");
    addKey(choreography.moveX, time, from.x);
    addKey(choreography.moveX, end, to.x);
    addKey(choreography.moveY, time, from.y);
    addKey(choreography.moveY, end, to.y);
    return true;
}

// A skeleton's cue track drives the skeleton's own animation manager, so it is bound only
// once the skeleton is there; without one (it failed to load) the show ends anyway.
void ParallaxPuppetShow::_bindChoreography(const Choreography& choreography, ShowElement& element) {
    if (!element.node) {
        return;
    }
    // One manager serves all choreographies of an element; each becomes an animation under its own
    // name, which is what an AnimationCue plays.
    if (!element.animationManager) {
        element.animationManager = new AnimationManager();
    }
    Animation* animation = element.animationManager->createAnimation(choreography.name);
    if (element.type == Sprite) {
        Vorlane::Sprite* sprite = static_cast<Vorlane::Sprite*>(element.node);
        SpriteAnimationTrack* track = new SpriteAnimationTrack(sprite);
        for (const Choreography::SpriteEvent& event : choreography.spriteEvents) {
            if (!sprite->getAnimation(event.animation)) {
                report(mPath + ": sprite '" + choreography.element + "' has no animation '" + event.animation +
                       "'; skipped");
                continue;
            }
            track->addSpriteAnimationEvent(event.time, event.animation, event.loop, 0.0f, false);
        }
        animation->addSpriteTrack(track);
    } else {
        AnimationManager* skeletonAnimations = static_cast<Vorlane::Skeleton*>(element.node)->getAnimationManager();
        AnimationCueAnimationTrack* track = new AnimationCueAnimationTrack(skeletonAnimations);
        for (const Choreography::SkeletonEvent& event : choreography.skeletonEvents) {
            if (!skeletonAnimations->getAnimation(event.animation)) {
                report(mPath + ": skeleton '" + choreography.element + "' has no animation '" + event.animation +
                       "'; skipped");
                continue;
            }
            track->addAnimationEvent(event.time, event.animation, static_cast<AnimationPlaybackMode>(event.mode),
                                     event.loops);
        }
        animation->addAnimationCueTrack(track);
    }
    if (choreography.moves) {
        // The curves drive the node's local position, the same value that _drawElement projects,
        // so they hold positions before the parallax shift.
        NodeAnimationTrack* track = new NodeAnimationTrack(element.node);
        track->setCurve(NodeTrackLocalPos(), choreography.moveX, choreography.moveY);
        animation->addNodeTrack(track);
    }
}

// The element is not looked up until the cue fires, so this section may come before Elements in
// the file.
void ParallaxPuppetShow::_readAnimationCue(_xmlNode* entry) {
    if (!_hasAttributes(entry, {"time", "element", "name"})) {
        return;
    }
    AnimationCue cue;
    cue.element = XML::parseString(entry, "element");
    cue.animation = XML::parseString(entry, "name");
    mAnimationCues.insert(std::make_pair(XML::parseFloat(entry, "time"), cue));
}

void ParallaxPuppetShow::_readColorCue(_xmlNode* entry) {
    if (!_hasAttributes(entry, {"time", "element", "color"})) {
        return;
    }
    ColorCue cue;
    cue.element = XML::parseString(entry, "element");
    cue.color = XML::parseColor8bit(entry, "color");
    mColorCues.insert(std::make_pair(XML::parseFloat(entry, "time"), cue));
}

void ParallaxPuppetShow::_skeletonLoaded(void* parameters) {
    Vorlane::Skeleton* skeleton = static_cast<Vorlane::Skeleton::SkeletonLoadedCallbackParameters*>(parameters)->skeleton;
    Logger::printf("KDR", Logger::DEBUG, "got skeleton: %s\n", skeleton->getNameText());
    ShowElement* waiting = nullptr;
    // Several elements may share a name. The first in file order that still has no node takes the
    // skeleton, so two requests for the same name fill two entries.
    auto range = mElements.equal_range(skeleton->getName());
    for (auto it = range.first; it != range.second && !waiting; ++it) {
        if (it->second.type == Skeleton && !it->second.node) {
            waiting = &it->second;
        }
    }
    if (!waiting) {
        report(mPath + ": no element waits for skeleton '" + skeleton->getName() + "'");
        // No element takes ownership, so the skeleton is deleted here.
        delete skeleton;
        _fail("skeleton");
        return;
    }
    waiting->node = skeleton;
    --mPendingLoads;
    // A failed show must stay ended, even when its last skeleton arrives.
    if (mPendingLoads == 0 && !mFailed) {
        _doneLoading();
    }
}

void ParallaxPuppetShow::_finishLoad() {
    // Skeleton files are read before their request returns: one that has not come by now
    // failed to load and never will.
    for (const auto& element : mElements) {
        // Only skeletons are required: a sprite without a node does not stop the show.
        if (element.second.type == Skeleton && !element.second.node) {
            report(mPath + ": the skeleton of element '" + element.first + "' did not load");
            _fail("skeleton");
            return;
        }
    }
    // Gives up the count that _gotXmlFile took for the reading; with all skeletons in place it is
    // the last one.
    --mPendingLoads;
    if (mPendingLoads == 0) {
        _doneLoading();
    }
}

// Case is ignored, and any word other than skeleton gives a sprite.
ParallaxPuppetShow::ElementType ParallaxPuppetShow::_stringToElementType(const std::string& type) {
    return StringHelper::toLower(type) == "skeleton" ? Skeleton : Sprite;
}

// The numbers go to TransitionLoader::createTransition. Wipe gives 0 and block gives 2, in upper
// or lower case; other names give 1, the same as the TransitionData default.
unsigned int ParallaxPuppetShow::_stringToTransitionType(const std::string& type) {
    const std::string lower = StringHelper::toLower(type);
    if (lower == "wipe") {
        return 0;
    }
    if (lower == "block") {
        return 2;
    }
    return 1;
}

}  // namespace Cascadoria

/*
 * Builds Animation objects from XML, either from the first Animation element of a file or from an
 * element already parsed. The public functions differ in where names are looked up, a SceneGraph
 * or a Skeleton, and wrap that in a Targets object; readAnimation then does the common work and
 * hands child elements to the track readers. A track whose target cannot be found is logged and
 * left out, while the rest of the animation is still read. Curves are requested by name, so a
 * returned animation may still be waiting for them.
 */
#include "Animation/Animation.h"

#include "Animation/NodeAnimationTrack.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SpriteAnimationTrack.h"
#include "IO/XML.h"
#include "SceneGraph/SceneGraph.h"
#include "SceneGraph/Sprite.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include "../SceneGraph/XmlElements.h"

#include <functional>

namespace Vorlane {

namespace {

// Where the reader finds the nodes and sprites an animation names.
struct Targets {
    // Has to be set, since readNodeTrack calls it unchecked; a null result means the name is not
    // known.
    std::function<Node*(const std::string&)> findNode;
    // Called before a missing node is reported; may be empty.
    std::function<void()> describeNodes;
    // Empty: sprite tracks are not read.
    std::function<Sprite*(const std::string&)> findSprite;
};

// Flags of animation files are integers; the words of parseBool are taken too.
bool readFlag(_xmlNode* element, const char* name) {
    return XML::parseInt(element, name) != 0 || XML::parseBool(element, name);
}

// Channel is a tag that picks the loadCurve overload. The two attributes go together because
// loadCurve marks the whole channel as animated, and a missing curve would drive its axis with 0.
template <typename Channel>
void loadCurvePair(NodeAnimationTrack* track, _xmlNode* element, const char* xAttribute, const char* yAttribute,
                   const std::string& animationName, const std::string& nodeName) {
    const bool hasX = XML::attrExists(element, xAttribute);
    const bool hasY = XML::attrExists(element, yAttribute);
    if (!hasX && !hasY) {
        return;
    }
    if (!hasX || !hasY) {
        Logger::printf("Vorlane", Logger::ERROR, "Animation %s: track of node '%s' has only one of %s and %s; skipped\n",
                       animationName.c_str(), nodeName.c_str(), xAttribute, yAttribute);
        return;
    }
    track->loadCurve(Channel(), XML::parseString(element, xAttribute), XML::parseString(element, yAttribute));
}

void readNodeTrack(Animation* animation, _xmlNode* element, const Targets& targets) {
    const std::string nodeName = XML::parseString(element, "node");
    Node* node = nodeName.empty() ? nullptr : targets.findNode(nodeName);
    if (!node) {
        if (targets.describeNodes) {
            targets.describeNodes();
        }
        Logger::printf("Vorlane", Logger::ERROR, "Animation %s: NodeAnimationTrack names no node '%s'; skipped\n",
                       animation->getName().c_str(), nodeName.c_str());
        return;
    }
    NodeAnimationTrack* track = new NodeAnimationTrack(node);
    // An absent curve attribute leaves its channel unmarked, so the track does not touch that
    // property of the node.
    if (XML::attrExists(element, "angleRelCurvePath")) {
        track->loadCurve(NodeTrackLocalAngle(), XML::parseString(element, "angleRelCurvePath"));
    }
    loadCurvePair<NodeTrackLocalPos>(track, element, "posXRelCurvePath", "posYRelCurvePath", animation->getName(),
                                     nodeName);
    loadCurvePair<NodeTrackLocalScale>(track, element, "scaleXRelCurvePath", "scaleYRelCurvePath",
                                       animation->getName(), nodeName);
    // The curves were requested before the track joins the animation. One that arrives earlier
    // raises the track's own length, with no animation to notify yet.
    animation->addNodeTrack(track);
}

void readSpriteTrack(Animation* animation, _xmlNode* element, const Targets& targets) {
    const std::string spriteName = XML::parseString(element, "sprite");
    Sprite* sprite = spriteName.empty() ? nullptr : targets.findSprite(spriteName);
    if (!sprite) {
        Logger::printf("Vorlane", Logger::ERROR, "Animation %s: SpriteAnimationTrack names no sprite '%s'; skipped\n",
                       animation->getName().c_str(), spriteName.c_str());
        return;
    }
    SpriteAnimationTrack* track = new SpriteAnimationTrack(sprite);
    // Children other than SpriteAnimationEvent, such as text between elements, are passed over; a
    // track that ends up without events is still added.
    for (_xmlNode* child = element->children; child; child = child->next) {
        if (!isElementNamed(child, "SpriteAnimationEvent")) {
            continue;
        }
        const float playOffset = XML::attrExists(child, "playOffset") ? XML::parseFloat(child, "playOffset") : 0.0f;
        track->addSpriteAnimationEvent(XML::parseFloat(child, "time"), XML::parseString(child, "animationName"),
                                       readFlag(child, "loops"), playOffset, readFlag(child, "singleFrame"));
    }
    animation->addSpriteTrack(track);
}

Animation* readAnimation(_xmlNode* element, const Targets& targets) {
    if (!element) {
        return nullptr;
    }
    const std::string name = XML::parseString(element, "name");
    // This is no reason to stop: the animation is built with an empty name.
    if (name.empty()) {
        Logger::printf("Vorlane", Logger::WARN, "Animation element without a name on line %d\n",
                       static_cast<int>(element->line));
    }
    Animation* animation = new Animation(name);
    // Both settings are written only when the attribute is present, so Animation's own defaults
    // hold otherwise.
    if (XML::attrExists(element, "fps")) {
        animation->setFPS(XML::parseFloat(element, "fps"));
    }
    if (XML::attrExists(element, "forceFPS")) {
        animation->setForceFPS(readFlag(element, "forceFPS"));
    }
    // Written as a negated comparison so that NaN is caught along with 0 and negative rates. It
    // follows both reads because either value may be a default.
    if (animation->getForceFPS() && !(animation->getFPS() > 0.0f)) {
        Logger::printf("Vorlane", Logger::WARN, "Animation %s: forceFPS without a frame rate above 0; not snapped\n",
                       name.c_str());
    }
    for (_xmlNode* child = element->children; child; child = child->next) {
        if (isElementNamed(child, "NodeAnimationTrack")) {
            readNodeTrack(animation, child, targets);
        } else if (targets.findSprite && isElementNamed(child, "SpriteAnimationTrack")) {
            readSpriteTrack(animation, child, targets);
        }
    }
    return animation;
}

}  // namespace

Animation* Animation::createAnimationFromXml(const std::string& path, SceneGraph* sceneGraph) {
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadDoc(path, "Animations", doc);
    if (!root) {
        Logger::printf("Vorlane", Logger::ERROR, "Animation file %s could not be loaded\n", path.c_str());
        return nullptr;
    }
    Animation* animation = nullptr;
    // Stops at the first Animation it can build; later ones in the file are not read.
    for (_xmlNode* child = root->children; child && !animation; child = child->next) {
        if (isElementNamed(child, "Animation")) {
            animation = createAnimationFromXmlNode(child, sceneGraph);
        }
    }
    if (!animation) {
        Logger::printf("Vorlane", Logger::ERROR, "Animation file %s holds no Animation\n", path.c_str());
    }
    // The elements belong to doc, so it is released only after the reading is done.
    XML::cleanupDoc(doc);
    return animation;
}

Animation* Animation::createAnimationFromXmlNode(_xmlNode* element, SceneGraph* sceneGraph) {
    Targets targets;
    // Without a scene graph no node is found: the animation is still returned, but its node tracks
    // are skipped.
    targets.findNode = [sceneGraph](const std::string& name) {
        return sceneGraph ? sceneGraph->getNodeByName(name) : nullptr;
    };
    return readAnimation(element, targets);
}

Animation* Animation::createAnimationFromXmlNode(_xmlNode* element, Skeleton* skeleton) {
    VORLANE_ASSERT(skeleton);
    Targets targets;
    targets.findNode = [skeleton](const std::string& name) { return skeleton->getNode(name); };
    targets.describeNodes = [skeleton]() { skeleton->printBoneNames(); };
    // Setting findSprite is what makes readAnimation take sprite tracks; the scene graph variant
    // leaves it empty.
    targets.findSprite = [skeleton](const std::string& name) { return skeleton->getSprite(name); };
    return readAnimation(element, targets);
}

}  // namespace Vorlane

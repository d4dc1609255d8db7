/*
 * Defines the engine's message identifiers and the process-wide list they join when constructed.
 * The list holds plain pointers, so a registered identifier removes itself in its destructor,
 * while copies stay outside the list altogether. MessageHandler::Initialize later reads the list,
 * numbers the names and writes messageID back, so an index is usable only after that.
 */
#include "Runtime/BaseClasses/MessageIdentifier.h"

#include <algorithm>

// The vector is never deleted, so the destructors of static identifiers can still use it at exit.
std::vector<MessageIdentifier*>& MessageIdentifier::GetRegisteredMessages() {
    // Made on first use: identifiers of other units may be constructed before this one.
    static std::vector<MessageIdentifier*>* messages = new std::vector<MessageIdentifier*>();
    return *messages;
}

// Only the pointers are stored, so both texts have to outlive the identifier, as the literals
// below do. Both indices start at -1, meaning not numbered yet.
MessageIdentifier::MessageIdentifier(const char* name_, int options_, int parameterClassID_,
                                     const char* scriptParameterName_)
    : name(name_),
      scriptParameterName(scriptParameterName_),
      messageID(-1),
      notificationIndex(-1),
      parameterClassID(parameterClassID_),
      options(options_),
      m_Registered(true) {
    GetRegisteredMessages().push_back(this);
}

// If copies registered, those kept in the handler's m_Messages would come back as definitions in
// the next Initialize.
MessageIdentifier::MessageIdentifier(const MessageIdentifier& other)
    : name(other.name),
      scriptParameterName(other.scriptParameterName),
      messageID(other.messageID),
      notificationIndex(other.notificationIndex),
      parameterClassID(other.parameterClassID),
      options(other.options),
      m_Registered(false) {}

// m_Registered is not copied, because it tells whether this object's own address is in the list.
// Taking false from a copy would make the destructor leave a dangling pointer behind.
MessageIdentifier& MessageIdentifier::operator=(const MessageIdentifier& other) {
    name = other.name;
    scriptParameterName = other.scriptParameterName;
    messageID = other.messageID;
    notificationIndex = other.notificationIndex;
    parameterClassID = other.parameterClassID;
    options = other.options;
    return *this;
}

MessageIdentifier::~MessageIdentifier() {
    if (!m_Registered) {
        return;
    }
    std::vector<MessageIdentifier*>& messages = GetRegisteredMessages();
    messages.erase(std::remove(messages.begin(), messages.end(), this), messages.end());
}

typedef MessageIdentifier MI;

// The order of these definitions does not set the indices: ForceRecreateCollider, further down,
// sorts before the names that begin with On.
MI kOnTriggerEnter("OnTriggerEnter", MI::kSendToScripts, 56);
MI kOnTriggerExit("OnTriggerExit", MI::kSendToScripts, 56);
MI kOnTriggerStay("OnTriggerStay", MI::kSendToScripts, 56);
MI kOnCollisionEnter("OnCollisionEnter", MI::kSendToScripts, MI::kCollisionParameter);
MI kOnCollisionExit("OnCollisionExit", MI::kSendToScripts, MI::kCollisionParameter);
MI kOnCollisionStay("OnCollisionStay", MI::kSendToScripts, MI::kCollisionParameter);
MI kOnJointBreak("OnJointBreak", MI::kSendToScripts, MI::kFloatParameter);
// Without kSendToScripts a class's forwarder does not count, so only a direct callback receives
// this message.
MI kTransformChanged("OnTransformChanged", 0, MI::kIntParameter);
MI kParticleCollisionEvent("OnParticleCollision", MI::kSendToScripts, 1);
MI kDidModifyMeshValidity("OnDidModifyMeshValidity", 0);
// MessageNameToIndex needs the quoted text, which differs here from the variable's name.
MI kDidDeleteMesh("OnDidModifyMeshDelete", 0);
MI kDidModifyBounds("OnDidModifyMeshBounds", 0);
MI kDidModifyMesh("OnDidModifyMesh", 0);
MI kLayersChanged("OnLayersChanged", 0);
// Initialize skips this one, so its messageID stays -1 unless another identifier of the same name
// is numbered.
MI kDestroyedComponentNotification("OnDestroyedComponent", MI::kUseNotificationManager);
MI kDidAddComponent("OnDidAddComponent", 0, 2);
MI kBecameVisible("OnBecameVisible", MI::kSendToScripts);
MI kBecameInvisible("OnBecameInvisible", MI::kSendToScripts);
MI kOnWillRenderObject("OnWillRenderObject", MI::kSendToScripts | MI::kDontSendToDisabled);
MI kPreCull("OnPreCull", MI::kSendToScripts | MI::kDontSendToDisabled);
MI kPostRender("OnPostRender", MI::kSendToScripts | MI::kDontSendToDisabled);
MI kPreRender("OnPreRender", MI::kSendToScripts | MI::kDontSendToDisabled);
MI kControllerColliderHit("OnControllerColliderHit", MI::kSendToScripts, MI::kManagedObjectParameter);
MI kForceRecreateCollider("ForceRecreateCollider", 0);
MI kShiftLightmapIndex("ShiftLightmapIndex", MI::kSendToScripts, MI::kIntParameter);
// The fourth argument sets scriptParameterName, which must be the same text in all definitions of
// a message, or Initialize reports a conflict; null against a text also counts as different.
MI kServerInitialized("OnServerInitialized", MI::kSendToScripts, MI::kIntParameter, "NetworkPlayer");
MI kPlayerConnected("OnPlayerConnected", MI::kSendToScripts, MI::kIntParameter, "NetworkPlayer");
MI kConnectedToServer("OnConnectedToServer", MI::kSendToScripts);
MI kPlayerDisconnected("OnPlayerDisconnected", MI::kSendToScripts, MI::kIntParameter, "NetworkPlayer");
MI kDisconnectedFromServer("OnDisconnectedFromServer", MI::kSendToScripts, MI::kIntParameter, "NetworkDisconnection");
MI kFailedToConnect("OnFailedToConnect", MI::kSendToScripts, MI::kIntParameter, "NetworkConnectionError");
MI kFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", MI::kSendToScripts, MI::kIntParameter,
                                  "NetworkConnectionError");
MI kDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", MI::kSendToScripts, MI::kIntParameter,
                                 "NetworkDisconnection");
MI kMasterServerEvent("OnMasterServerEvent", MI::kSendToScripts, MI::kIntParameter, "MasterServerEvent");
MI kLevelWasLoaded("OnLevelWasLoaded", MI::kSendToScripts, MI::kIntParameter);
// kBoolParameter is 100001, so ResolvesMessage refuses a callback registered for this message with
// kIntParameter, 100000.
MI kApplicationPause("OnApplicationPause", MI::kSendToScripts, MI::kBoolParameter);
MI kApplicationFocus("OnApplicationFocus", MI::kSendToScripts, MI::kBoolParameter);
MI kApplicationQuit("OnApplicationQuit", MI::kSendToScripts);
MI kTerrainChanged("OnTerrainChanged", MI::kSendToScripts, MI::kIntParameter, "TerrainChangedFlags");
MI kSetLightmapIndex("SetLightmapIndex", MI::kSendToScripts, MI::kIntParameter);

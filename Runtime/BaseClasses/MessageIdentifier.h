#pragma once

#include <vector>

// A named engine message with its parameter kind and delivery options. Every identifier
// joins one process-wide list at construction; the message handler numbers them.
class MessageIdentifier {
public:
    enum Options {
        kSendToScripts = 1,
        kUseNotificationManager = 2,
        kDontSendToDisabled = 4,
    };
    // Parameter kinds that are not engine classes.
    enum ParameterKind {
        kNoParameter = 0,
        kIntParameter = 100000,
        kBoolParameter = 100001,
        kFloatParameter = 100002,
        kManagedObjectParameter = 100003,
        kCollisionParameter = 100004,
    };

    MessageIdentifier(const char* name, int options, int parameterClassID = kNoParameter,
                      const char* scriptParameterName = nullptr);
    // Leaves the list, so that an identifier of narrower lifetime leaves nothing dangling.
    ~MessageIdentifier();
    MessageIdentifier(const MessageIdentifier& other);
    MessageIdentifier& operator=(const MessageIdentifier& other);

    const char* name;
    const char* scriptParameterName;
    int messageID;
    // The notification manager's list of this message; -1 until it numbers them.
    int notificationIndex;
    int parameterClassID;
    int options;

    // The identifiers registered so far, in construction order. Copies do not register.
    static std::vector<MessageIdentifier*>& GetRegisteredMessages();

private:
    bool m_Registered;
};

extern MessageIdentifier kOnTriggerEnter;
extern MessageIdentifier kOnTriggerExit;
extern MessageIdentifier kOnTriggerStay;
extern MessageIdentifier kOnCollisionEnter;
extern MessageIdentifier kOnCollisionExit;
extern MessageIdentifier kOnCollisionStay;
extern MessageIdentifier kOnJointBreak;
extern MessageIdentifier kTransformChanged;
extern MessageIdentifier kParticleCollisionEvent;
extern MessageIdentifier kDidModifyMeshValidity;
extern MessageIdentifier kDidDeleteMesh;
extern MessageIdentifier kDidModifyBounds;
extern MessageIdentifier kDidModifyMesh;
extern MessageIdentifier kLayersChanged;
extern MessageIdentifier kDestroyedComponentNotification;
extern MessageIdentifier kDidAddComponent;
extern MessageIdentifier kBecameVisible;
extern MessageIdentifier kBecameInvisible;
extern MessageIdentifier kOnWillRenderObject;
extern MessageIdentifier kPreCull;
extern MessageIdentifier kPostRender;
extern MessageIdentifier kPreRender;
extern MessageIdentifier kControllerColliderHit;
extern MessageIdentifier kForceRecreateCollider;
extern MessageIdentifier kShiftLightmapIndex;
extern MessageIdentifier kServerInitialized;
extern MessageIdentifier kPlayerConnected;
extern MessageIdentifier kConnectedToServer;
extern MessageIdentifier kPlayerDisconnected;
extern MessageIdentifier kDisconnectedFromServer;
extern MessageIdentifier kFailedToConnect;
extern MessageIdentifier kFailedToConnectToMasterServer;
extern MessageIdentifier kDisconnectedFromMasterServer;
extern MessageIdentifier kMasterServerEvent;
extern MessageIdentifier kLevelWasLoaded;
extern MessageIdentifier kApplicationPause;
extern MessageIdentifier kApplicationFocus;
extern MessageIdentifier kApplicationQuit;
extern MessageIdentifier kTerrainChanged;
extern MessageIdentifier kSetLightmapIndex;

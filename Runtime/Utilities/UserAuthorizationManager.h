#pragma once

#include "Runtime/Utilities/AsyncOperation.h"

class Object;

// What the authorization dialog needs from the object model: a game object made with the
// components "Transform" and "UserAuthorizationDialog" and hide flags 1, its destruction,
// and its first script behaviour. Nothing in the player sets them, so no dialog is made and
// none is shown: a pending request waits for a script's reply.
struct UserAuthorizationDialogServices {
    // The new dialog game object's instance id, 0 when it cannot be made.
    int (*createDialog)() = nullptr;
    bool (*dialogExists)(int instanceID) = nullptr;
    void (*destroyDialog)(int instanceID) = nullptr;
    Object* (*findScriptBehaviour)(int instanceID) = nullptr;
};

// The device capabilities a script has permission to use: the granted set, at most one
// pending request with its operation, and the dialog shown while it is pending. Main thread.
class UserAuthorizationManager {
public:
    class UserAuthorizationManagerOperation : public AsyncOperation {
    public:
        explicit UserAuthorizationManagerOperation(const UserAuthorizationManager& manager) : m_Manager(manager) {}
        bool IsDone() override { return m_Manager.GetPendingRequest() == 0; }
        float GetProgress() override { return 0.0f; }

    private:
        const UserAuthorizationManager& m_Manager;
    };

    class UserAuthorizationManagerErrorOperation : public AsyncOperation {
    public:
        bool IsDone() override { return true; }
        float GetProgress() override { return 0.0f; }
    };

    static constexpr int kInitiallyGranted = 3;

    UserAuthorizationManager();
    ~UserAuthorizationManager();
    UserAuthorizationManager(const UserAuthorizationManager&) = delete;
    UserAuthorizationManager& operator=(const UserAuthorizationManager&) = delete;

    // The caller owns one reference of the operation returned.
    AsyncOperation* RequestUserAuthorization(int mode);
    bool HasUserAuthorization(int mode) const { return (m_Granted & mode) == mode; }
    int GetPendingRequest() const { return m_PendingRequest; }
    int GetGranted() const { return m_Granted; }
    // Answers whether the manager's release destroyed the pending operation.
    bool ReplyToUserAuthorizationRequest(bool granted);
    // Null while nothing is pending; otherwise the dialog's behaviour, making the dialog first.
    Object* GetAuthorizationDialog();
    void Reset();

    static void SetDialogServices(const UserAuthorizationDialogServices& services);

private:
    int m_Granted;
    int m_PendingRequest;
    UserAuthorizationManagerOperation* m_PendingOperation;
    int m_DialogInstanceID;
};

UserAuthorizationManager& GetUserAuthorizationManager();

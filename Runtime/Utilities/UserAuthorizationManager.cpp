/*
 * Keeps the granted capability bits and carries one authorization request from asking to reply. A
 * request that must wait stores its mode and an operation, the dialog is made on demand through
 * the installed services, and the reply updates the bits, removes the dialog and completes the
 * operation.
 */
#include "Runtime/Utilities/UserAuthorizationManager.h"

#include "Runtime/Utilities/LogAssert.h"

namespace {

UserAuthorizationDialogServices gDialog;

// Id 0 stands for no dialog, and a missing dialogExists service counts as not existing.
bool DialogExists(int instanceID) {
    return instanceID != 0 && gDialog.dialogExists != nullptr && gDialog.dialogExists(instanceID);
}

}  // namespace

void UserAuthorizationManager::SetDialogServices(const UserAuthorizationDialogServices& services) {
    gDialog = services;
}

UserAuthorizationManager::UserAuthorizationManager()
    : m_Granted(kInitiallyGranted), m_PendingRequest(0), m_PendingOperation(nullptr), m_DialogInstanceID(0) {}

UserAuthorizationManager::~UserAuthorizationManager() { Reset(); }

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(int mode) {
    if (m_PendingRequest != 0) {
        ErrorString("A RequestUserAuthorization is already pending.");
        return new UserAuthorizationManagerErrorOperation();
    }
    // Modes are bit masks: with the initial 3, modes 1, 2 and 3 finish at once, while 4 has to
    // wait. Mode 0 always counts as granted, so a pending request is never 0.
    if (HasUserAuthorization(mode)) {
        return new UserAuthorizationManagerErrorOperation();
    }
    m_PendingRequest = mode;
    m_PendingOperation = new UserAuthorizationManagerOperation(*this);
    // The manager's own reference; the caller keeps the first.
    m_PendingOperation->Retain();
    return m_PendingOperation;
}

bool UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool granted) {
    if (granted) {
        m_Granted |= m_PendingRequest;
    }
    // Cleared before the callback, because the operation reports done only once this is 0.
    m_PendingRequest = 0;
    if (DialogExists(m_DialogInstanceID) && gDialog.destroyDialog != nullptr) {
        gDialog.destroyDialog(m_DialogInstanceID);
    }
    m_DialogInstanceID = 0;
    if (m_PendingOperation == nullptr) {
        return false;
    }
    UserAuthorizationManagerOperation* operation = m_PendingOperation;
    // Detached before the callback runs, so a new request made from it is not overwritten
    // afterwards.
    m_PendingOperation = nullptr;
    operation->InvokeCompletionCallback();
    return operation->Release();
}

Object* UserAuthorizationManager::GetAuthorizationDialog() {
    if (m_PendingRequest == 0) {
        return nullptr;
    }
    // A dialog destroyed elsewhere in the meantime is replaced by a new one.
    if (!DialogExists(m_DialogInstanceID)) {
        m_DialogInstanceID = gDialog.createDialog != nullptr ? gDialog.createDialog() : 0;
    }
    if (m_DialogInstanceID == 0 || gDialog.findScriptBehaviour == nullptr) {
        return nullptr;
    }
    return gDialog.findScriptBehaviour(m_DialogInstanceID);
}

// Drops a pending operation without invoking its completion callback.
void UserAuthorizationManager::Reset() {
    m_Granted = kInitiallyGranted;
    if (m_PendingOperation != nullptr) {
        UserAuthorizationManagerOperation* operation = m_PendingOperation;
        m_PendingOperation = nullptr;
        operation->Release();
    }
    m_PendingRequest = 0;
}

UserAuthorizationManager& GetUserAuthorizationManager() {
    static UserAuthorizationManager manager;
    return manager;
}

#pragma once

// An engine object that holds audio-kit objects: the manager's shutdown has it release
// them, and its restart has it make them again.
class AudioKitUser {
public:
    virtual ~AudioKitUser() = default;
    virtual void ReleaseKitObjects() = 0;
    virtual void RestoreKitObjects() {}
};

/*
 * Starts the TV layer without a display in its constructor and shuts it down in its destructor, so
 * a test needs only to hold one and check initialized().
 */
#pragma once

#include <koraopenapi/koraopenapi.h>

#include <cstdlib>

// The TV stand-in, headless, for as long as it lives.
class TVStandIn {
public:
    TVStandIn() {
        ::unsetenv("DISPLAY");
        ::setenv("KORA_FRAME_RATE", "0", 1);
        KORA_SYSTEM_CALLBACKS4_T callbacks = {nullptr, nullptr, nullptr, nullptr};
        mInitialized = KORA_SYSTEM_Initialize(1, mArgv, &callbacks) == 0;
    }
    ~TVStandIn() {
        if (mInitialized) {
            KORA_SYSTEM_Finalize();
        }
    }
    // A copy would finalize the layer a second time, and its mArgv would point into the other
    // object.
    TVStandIn(const TVStandIn&) = delete;
    TVStandIn& operator=(const TVStandIn&) = delete;

    bool initialized() const { return mInitialized; }

private:
    char mProgram[8] = "player";
    char* mArgv[2] = {mProgram, nullptr};
    bool mInitialized = false;
};

#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

// Immediate-mode drawing of the engine's own full-screen and sky passes, drawn without the
// eye's side-by-side shift for as long as the scope lives: their geometry spans 0..1 or the
// unit cube, where the shift (meant for GUI and script drawing in pixels) would move it out
// of the eye's viewport.
class UnshiftedImmediateScope {
public:
    explicit UnshiftedImmediateScope(GfxDevice& device) : m_Device(device), m_Shift(device.GetStereoImmediateShift()) {
        device.SetStereoImmediateShift(0.0f);
    }
    ~UnshiftedImmediateScope() { m_Device.SetStereoImmediateShift(m_Shift); }
    UnshiftedImmediateScope(const UnshiftedImmediateScope&) = delete;
    UnshiftedImmediateScope& operator=(const UnshiftedImmediateScope&) = delete;

private:
    GfxDevice& m_Device;
    float m_Shift;
};

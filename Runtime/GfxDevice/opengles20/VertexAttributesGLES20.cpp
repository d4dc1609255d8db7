/*
 * Maps the targets of a vertex binding to fixed GL attribute locations and points them at the
 * channels of a vertex stream. BindVertexAttributes drops the targets of missing channels, walks
 * targets 1 to 12 comparing the wanted set with gEnabledTargets, stores the new mask, and then
 * lets FeedTexGen redirect texture units and add their bits. DisableAllVertexAttributes switches
 * the arrays off and clears the same mask.
 */
#include "Runtime/GfxDevice/opengles20/VertexAttributesGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GLES2Functions.h"

namespace {

uint32_t gEnabledTargets = 0;

struct ChannelFormat {
    GLint components;
    GLenum type;
};
// Indexed by source channel, not by target, so the layout follows the data wherever it is bound.
const ChannelFormat kChannelFormats[kShaderChannelCount] = {
    {3, GL_FLOAT}, {3, GL_FLOAT}, {4, GL_UNSIGNED_BYTE}, {2, GL_FLOAT}, {2, GL_FLOAT}, {4, GL_FLOAT},
};

// Target removed from the binding for each missing source channel 0..4.
const int kTargetOfMissingChannel[5] = {1, 3, 2, 5, 6};

// Both limits count: with 8 attributes and 8 image units, units 0 to 4 pass, because unit 4 uses
// location 7 and unit 5 would need location 8.
bool HasTexCoordAttribute(int unit) {
    const DeviceCapabilities& caps = GetDeviceCaps();
    return unit < caps.maxTexImageUnits && 3 + unit < caps.maxVertexAttribs;
}

void PointAttribute(int location, int channel, bool normalized, int stride, const uint8_t* pointer) {
    const ChannelFormat format = kChannelFormats[channel];
    gles2().VertexAttribPointer(location, channel == kShaderChannelTangent ? 4 : format.components, format.type,
                                normalized ? GL_TRUE : GL_FALSE, stride, pointer);
}

// Texture units whose generation needs positions or normals read that channel as their
// coordinates.
void FeedTexGen(const GfxDevice& device, const VertexStreamBuffer& layout, int stride, uint32_t sourceMask,
                uint32_t& mask) {
    // Normals come second, so a unit that asks for both ends up pointing at the normals.
    for (int pass = 0; pass < 2; ++pass) {
        const int channel = pass == 0 ? kShaderChannelVertex : kShaderChannelNormal;
        const bool needed = pass == 0 ? device.NeedsPositionsForTexGen() : device.NeedsNormalsForTexGen();
        if (!needed || !(sourceMask & (1u << channel))) continue;
        for (int unit = 0; HasTexCoordAttribute(unit); ++unit) {
            const bool unitNeeds = pass == 0 ? device.NeedsPositionsForTexGenUnit(unit)
                                             : device.NeedsNormalsForTexGenUnit(unit);
            if (!unitNeeds) continue;
            gles2().EnableVertexAttribArray(3 + unit);
            gles2().VertexAttribPointer(3 + unit, 3, GL_FLOAT, GL_FALSE, stride, layout.channels[channel]);
            // Unit n sits at location 3 + n, which is target 5 + n; recording that bit lets the
            // next BindVertexAttributes turn the array off again.
            mask |= 1u << (5 + unit);
        }
    }
}

}  // namespace

int VertexAttributeLocation(int target) {
    if (target == 1) return 0;
    if (target == 2) return 1;
    if (target == 3) return 2;
    if (target >= 5 && target <= 12) return target - 2;
    return -1;
}

uint32_t GetEnabledVertexTargets() { return gEnabledTargets; }

void DisableAllVertexAttributes() {
    GLES2Functions& gl = gles2();
    gl.DisableVertexAttribArray(0);
    gl.DisableVertexAttribArray(2);
    gl.DisableVertexAttribArray(1);
    for (int unit = 0; HasTexCoordAttribute(unit); ++unit)
        gl.DisableVertexAttribArray(3 + unit);
    gEnabledTargets = 0;
}

void BindVertexAttributes(const GfxDevice& device, const VertexChannelBinding& channels,
                          const VertexStreamBuffer& layout, int stride, uint32_t missingChannels) {
    uint32_t targets = channels.GetTargetMap();
    for (int channel = 0; channel < 5; ++channel)
        if (missingChannels & (1u << channel)) targets &= ~(1u << kTargetOfMissingChannel[channel]);
    GLES2Functions& gl = gles2();
    // Targets 1 (position) to 12 (coordinates of stage 7) feed fixed attributes.
    const int kFedTargets = 13;
    for (int target = 1; target < kFedTargets; ++target) {
        const int location = VertexAttributeLocation(target);
        if (location < 0) continue;
        const uint32_t bit = 1u << target;
        const int source = channels.GetSource(target);
        // The source channel may differ from the target, so it is range-checked before it indexes
        // the format table and the layout.
        if ((targets & bit) && source >= 0 && source < kShaderChannelCount) {
            if (!(gEnabledTargets & bit)) gl.EnableVertexAttribArray(location);
            // Only target 2 is normalized: its bytes arrive as 0 to 1, while the same byte channel
            // on another target arrives as 0 to 255.
            PointAttribute(location, source, target == 2, stride, layout.channels[source]);
        } else if (gEnabledTargets & bit) {
            gl.DisableVertexAttribArray(location);
            targets &= ~bit;
        }
    }
    gEnabledTargets = targets;
    // Must follow the loop and the assignment, since it replaces pointers set there and adds bits
    // to the stored mask.
    FeedTexGen(device, layout, stride, channels.GetSourceMap(), gEnabledTargets);
}

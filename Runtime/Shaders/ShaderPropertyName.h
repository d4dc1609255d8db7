#pragma once

#include <cstdint>
#include <string>

namespace Lumeloom {

// A shader property named by a 32-bit id instead of its text. The two top bits tag the
// built-in tables; untagged ids are handed out in order of first use and are never stored.
struct ShaderPropertyName {
    static constexpr int32_t kNotInitialized = -1;
    static constexpr uint32_t kTagMask = 0xC0000000u;
    static constexpr uint32_t kIndexMask = 0x3FFFFFFFu;
    static constexpr uint32_t kBuiltinVectorTag = 0x40000000u;
    static constexpr uint32_t kBuiltinMatrixTag = 0x80000000u;
    static constexpr uint32_t kBuiltinTexEnvTag = 0xC0000000u;

    static int32_t Create(const char* name);
    static int32_t CreateFromString(const std::string& name);
    // Converts a name into its id; the same name always gives the same id within a run.
    static void Init(int32_t& id, const char* name);
    // The canonical name of a tagged id, the created name of an ordinary one, or "<noninit>".
    static const char* GetName(int32_t id);
    // Shader runtime shutdown: frees the built-in lists. The names made keep their ids.
    static void Cleanup();

    static uint32_t Tag(int32_t id) { return static_cast<uint32_t>(id) & kTagMask; }
    static int Index(int32_t id) { return static_cast<int>(static_cast<uint32_t>(id) & kIndexMask); }
    static bool IsBuiltinVector(int32_t id) { return id != kNotInitialized && Tag(id) == kBuiltinVectorTag; }
    static bool IsBuiltinMatrix(int32_t id) { return id != kNotInitialized && Tag(id) == kBuiltinMatrixTag; }
    static bool IsBuiltinTexEnv(int32_t id) { return id != kNotInitialized && Tag(id) == kBuiltinTexEnvTag; }
};

}  // namespace Lumeloom

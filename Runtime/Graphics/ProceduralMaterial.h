/*
 * Declares a material that carries the description of generated textures: a package reference, an
 * output size, a list of textures and a list of named inputs. Transfer stores these after the base
 * material's data and also reads the older single-size layout. At run time, callers work on inputs
 * by name through the accessors, while CreateInstanceObject goes through Clone to give a new
 * instance its own inputs. The time of the last animation update is run-time state and is not
 * stored.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/ProceduralTexture.h"
#include "Runtime/Graphics/SubstanceArchive.h"
#include "Runtime/Graphics/SubstanceInput.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/Material.h"

#include <string>
#include <vector>

class Texture;

// A material whose textures a procedural package would generate. This player runs no
// generator: the material keeps its inputs and outputs, and its textures show their baked
// pixels.
class ProceduralMaterial : public Material {
public:
    // The masks overlap on purpose of use: 0x20 is both the pending bit and part of what Clone
    // clears, so a copy never starts out pending. Adding a flag means checking it against both
    // clone masks.
    enum Flags { kFlagClearedByClone = 0x02 | 0x20, kFlagSetByClone = 0x08 | 0x80, kFlagOutputPending = 0x20 };

    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Material(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 185; }
    static void RegisterClass();

    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // A run-time copy for material instantiation; the caller copies the material part.
    ProceduralMaterial* Clone() const;
    Material* CreateInstanceObject() const override { return Clone(); }
    static void StopRebuilds() {}
    static void ReloadAll() {}

    // Returns a pointer into m_Inputs without locking, or null for an unknown name. Adding or
    // removing inputs makes it dangle.
    SubstanceInput* FindInput(const std::string& name);
    bool HasInput(const std::string& name);
    float GetInputFloat(const std::string& name);
    bool GetInputBoolean(const std::string& name);
    ColorRGBAFloat GetInputVector(const std::string& name);
    ColorRGBAFloat GetInputColor(const std::string& name) { return GetInputVector(name); }
    int GetInputEnumIndex(const std::string& name);
    Texture* GetInputTexture(const std::string& name);
    std::vector<std::string> GetInputNames() const;
    bool IsInputMarked(const std::string& name);
    void SetInputMarked(const std::string& name, bool marked);
    // Generation inputs: looked up, nothing stored.
    void SetInputFloat(const std::string& name, float value);
    // Goes through the float setter as 1 or 0, the two sides of the 0.5 threshold that
    // GetInputBoolean uses.
    void SetInputBoolean(const std::string& name, bool value) { SetInputFloat(name, value ? 1.0f : 0.0f); }
    void SetInputVector(const std::string& name, const ColorRGBAFloat& value);
    void SetInputColor(const std::string& name, const ColorRGBAFloat& value) { SetInputVector(name, value); }
    void SetInputEnumIndex(const std::string& name, int index);
    void SetInputTexture(const std::string& name, Texture* texture);
    // Stores a value, clamped and rounded as the input's kind says.
    void SetInputValue(const std::string& name, const SubstanceValue& values);
    void UpdateAnimatedTime(float seconds);
    void SetOutputSize(int width, int height);
    // No generation state exists here.
    int GetCacheSize() const { return 4; }
    void SetCacheSize(int) {}
    int GetLoadingBehavior() const { return 4; }
    void SetLoadingBehavior(int) {}

    PPtr<SubstanceArchive> GetSubstancePackage() const { return m_SubstancePackage; }
    void SetSubstancePackage(PPtr<SubstanceArchive> package) { m_SubstancePackage = package; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Hands out the vector itself, so changes by the caller take effect in the material directly.
    std::vector<PPtr<ProceduralTexture>>& GetTextures() { return m_Textures; }
    // No lock is taken here. A caller that changes the list also ends the life of pointers gained
    // from FindInput.
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    unsigned GetFlags() const { return m_Flags; }
    void SetFlags(unsigned flags) { m_Flags = flags; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int milliseconds) { m_AnimationUpdateRate = milliseconds; }
    float GetLastTimeUpdate() const { return m_LastTimeUpdate; }

private:
    PPtr<SubstanceArchive> m_SubstancePackage;
    int m_Width = 9;
    int m_Height = 9;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<SubstanceInput> m_Inputs;
    // Milliseconds between time updates, so the default allows about 24 a second. Zero or less
    // turns UpdateAnimatedTime off.
    int m_AnimationUpdateRate = 42;
    // In seconds, on the same clock that the caller passes to UpdateAnimatedTime.
    float m_LastTimeUpdate = 0.0f;
    unsigned m_Flags = 0;
};

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer) {
    // The base data comes first, and the order of the calls below is the stored order, so a field
    // cannot be moved without a new version.
    Material::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    // Holds only when reading versions 1 and 2. Writing, version 0 and version 3 go to the branch
    // with separate width and height.
    if (transfer.IsReading() && transfer.IsVersionAtMost(2) && !transfer.IsVersionAtMost(0)) {
        // Older layouts had one square output size.
        const int kAbsent = INT32_MIN;
        int maximumSize = kAbsent;
        transfer.Transfer(maximumSize, "m_MaximumSize");
        // The marker tells a value that was read from one the data did not hold; in the latter
        // case both sizes keep what they had. A stored 512 becomes 512 by 512.
        if (maximumSize != kAbsent) {
            m_Width = m_Height = maximumSize;
        }
    } else {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
    }
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_Flags, "m_Flags");
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
}

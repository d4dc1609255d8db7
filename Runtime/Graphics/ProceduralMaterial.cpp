/*
 * Keeps the named inputs of a procedural material and answers reads and writes on them. Values
 * arrive through SetInputValue, which runs ClampValue and then stores the result in the matching
 * SubstanceInput; the typed getters read it back as a float, boolean, vector, enum position or
 * texture. The other typed setters only look the name up. These accessors hold gInputLock around
 * the lookup and the use of its result, because FindInput takes no lock itself. The output size
 * lives both in members and in an input, and SetOutputSize writes the two together.
 */
#include "Runtime/Graphics/ProceduralMaterial.h"

#include "Runtime/Graphics/ProceduralTexture.h"
#include "Runtime/Graphics/SubstanceArchive.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Threads/Mutex.h"

#include <algorithm>
#include <cmath>

namespace {

// Every procedural material's inputs share one lock.
Mutex gInputLock;

const char kOutputSizeInput[] = "$outputsize";
const char kRandomSeedInput[] = "$randomseed";
const char kTimeInput[] = "$time";

// Adding a half before truncating sends 2.5 to 3 and 2.4 to 2.
float RoundHalfUp(float x) { return std::trunc(x + 0.5f); }

// Brings a value into the form its input accepts, changing it in place. An enum with a list is
// checked against that list; other inputs are rounded and clamped one component at a time. Types
// with no components, such as 5, pass through unchanged.
void ClampValue(const SubstanceInput& input, SubstanceValue& value) {
    if (input.type == SubstanceInput::kTypeEnum && !input.enumValues.empty()) {
        int chosen = static_cast<int>(std::trunc(value.scalar[0]));
        bool known = std::any_of(input.enumValues.begin(), input.enumValues.end(),
                                 [chosen](const SubstanceEnumItem& item) { return item.value == chosen; });
        // An unknown choice falls back to the first listed item. With items 1, 2 and 4, a value of
        // 3.7 truncates to 3, is not found, and becomes 1.
        if (!known) {
            value.scalar[0] = static_cast<float>(input.enumValues.front().value);
        }
        // A known choice keeps its fraction; GetInputEnumIndex truncates again and so reaches the
        // same item. The numeric range is not applied to listed enums.
        return;
    }
    bool integer = SubstanceInput::IsIntegerType(input.internalType);
    bool clamp = (input.flags & SubstanceInput::kFlagClamp) != 0;
    // Integer inputs get whole limits, so that clamping cannot bring a fraction back after
    // rounding. With a maximum of 7.9 the limit is 7, and 7.6 rounds to 8 and then clamps to 7.
    float minimum = integer ? std::trunc(input.minimum) : input.minimum;
    float maximum = integer ? std::trunc(input.maximum) : input.maximum;
    for (int i = 0; i < SubstanceInput::ComponentCount(input.internalType); ++i) {
        float& x = value.scalar[i];
        if (integer) {
            x = RoundHalfUp(x);
        }
        if (clamp) {
            // The maximum is applied last, so it wins if the limits are crossed.
            x = std::min(std::max(x, minimum), maximum);
        }
    }
}

}  // namespace

int SubstanceInput::ComponentCount(int internalType) {
    // Indexed by internal type. Types 5 to 7 have no scalar components, and neither do types
    // outside 0 to 10, so loops and copies bounded by this count do nothing for them.
    static const int kCounts[] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};
    return internalType >= 0 && internalType <= 10 ? kCounts[internalType] : 0;
}

// Type 4 is the single integer and 8 to 10 are the integer vectors of two, three and four
// components.
bool SubstanceInput::IsIntegerType(int internalType) { return internalType == 4 || internalType >= 8; }

void ProceduralMaterial::RegisterClass() {
    // The registered base is the material class, whichever C++ class stands for it now.
    RegisterClassOf<ProceduralMaterial>(21, "ProceduralMaterial", false);
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)

ProceduralMaterial* ProceduralMaterial::Clone() const {
    // The new object refers to the same package and the same textures; only the references are
    // copied. The inputs are copied by value, so a later change to one material's scalars leaves
    // the other's alone.
    ProceduralMaterial* clone = CreateObjectAtRuntime<ProceduralMaterial>(4, kMemBaseObject);
    clone->m_SubstancePackage = m_SubstancePackage;
    clone->m_Width = m_Width;
    clone->m_Height = m_Height;
    clone->m_Textures = m_Textures;
    {
        // The scope ends the lock right after the copy, as the inputs are the only part it guards
        // here.
        Mutex::AutoLock lock(gInputLock);
        clone->m_Inputs = m_Inputs;
    }
    // Bits are cleared before others are set. Flags of 0x23 lose 0x22, leaving 0x01, then gain
    // 0x88 and end as 0x89.
    clone->m_Flags = (m_Flags & ~static_cast<unsigned>(kFlagClearedByClone)) | kFlagSetByClone;
    return clone;
}

// A linear search where the first match wins if names repeat. The result points into m_Inputs, so
// it is good only until that vector grows, shrinks or is replaced, and a caller sharing the
// material must hold gInputLock for as long as it uses the pointer.
SubstanceInput* ProceduralMaterial::FindInput(const std::string& name) {
    for (SubstanceInput& input : m_Inputs) {
        if (input.name == name) {
            return &input;
        }
    }
    return nullptr;
}

bool ProceduralMaterial::HasInput(const std::string& name) {
    Mutex::AutoLock lock(gInputLock);
    return FindInput(name) != nullptr;
}

float ProceduralMaterial::GetInputFloat(const std::string& name) {
    Mutex::AutoLock lock(gInputLock);
    SubstanceInput* input = FindInput(name);
    return input != nullptr ? input->value.scalar[0] : 0.0f;
}

bool ProceduralMaterial::GetInputBoolean(const std::string& name) {
    Mutex::AutoLock lock(gInputLock);
    SubstanceInput* input = FindInput(name);
    // Exactly 0.5 reads as false, and so does a missing input.
    return input != nullptr && input->value.scalar[0] > 0.5f;
}

ColorRGBAFloat ProceduralMaterial::GetInputVector(const std::string& name) {
    Mutex::AutoLock lock(gInputLock);
    SubstanceInput* input = FindInput(name);
    if (input == nullptr) {
        return ColorRGBAFloat(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // The four scalars are returned whatever the component count, so for a two-component input the
    // last two are simply what the storage holds.
    const float* s = input->value.scalar;
    return ColorRGBAFloat(s[0], s[1], s[2], s[3]);
}

// Returns the position in the enum list, not the stored value. With item values 10, 20 and 30, a
// stored 20 gives 1; a missing input or an unlisted value gives -1.
int ProceduralMaterial::GetInputEnumIndex(const std::string& name) {
    Mutex::AutoLock lock(gInputLock);
    SubstanceInput* input = FindInput(name);
    if (input == nullptr) {
        return -1;
    }
    int chosen = static_cast<int>(std::trunc(input->value.scalar[0]));
    for (size_t i = 0; i < input->enumValues.size(); ++i) {
        if (input->enumValues[i].value == chosen) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Texture* ProceduralMaterial::GetInputTexture(const std::string& name) {
    Mutex::AutoLock lock(gInputLock);
    SubstanceInput* input = FindInput(name);
    // Only internal type 5 has a texture to resolve; other types give null, as an unknown name
    // does.
    if (input == nullptr || input->internalType != 5) {
        return nullptr;
    }
    return input->value.texture.Resolve();
}

std::vector<std::string> ProceduralMaterial::GetInputNames() const {
    std::vector<std::string> names;
    for (const SubstanceInput& input : m_Inputs) {
        names.push_back(input.name);
    }
    return names;
}

bool ProceduralMaterial::IsInputMarked(const std::string& name) {
    SubstanceInput* input = FindInput(name);
    return input != nullptr && (input->flags & SubstanceInput::kFlagMarked) != 0;
}

void ProceduralMaterial::SetInputMarked(const std::string& name, bool marked) {
    if (SubstanceInput* input = FindInput(name)) {
        input->flags = marked ? input->flags | SubstanceInput::kFlagMarked
                              : input->flags & ~static_cast<unsigned>(SubstanceInput::kFlagMarked);
    }
}

void ProceduralMaterial::SetInputFloat(const std::string& name, float) {
    Mutex::AutoLock lock(gInputLock);
    FindInput(name);
}

void ProceduralMaterial::SetInputVector(const std::string& name, const ColorRGBAFloat&) {
    Mutex::AutoLock lock(gInputLock);
    FindInput(name);
}

void ProceduralMaterial::SetInputEnumIndex(const std::string& name, int) {
    Mutex::AutoLock lock(gInputLock);
    FindInput(name);
}

void ProceduralMaterial::SetInputTexture(const std::string& name, Texture*) {
    Mutex::AutoLock lock(gInputLock);
    FindInput(name);
}

void ProceduralMaterial::SetInputValue(const std::string& name, const SubstanceValue& values) {
    Mutex::AutoLock lock(gInputLock);
    SubstanceInput* input = FindInput(name);
    if (input == nullptr) {
        return;
    }
    // Works on a copy, since the caller's value is const and must stay as it was given.
    SubstanceValue clamped = values;
    ClampValue(*input, clamped);
    if (input->type == SubstanceInput::kTypeTexture) {
        input->value.texture = clamped.texture;
    } else {
        // Copies only the components the type has; the remaining scalars of the stored value keep
        // their old contents.
        std::copy(clamped.scalar, clamped.scalar + SubstanceInput::ComponentCount(input->internalType),
                  input->value.scalar);
    }
    input->flags |= SubstanceInput::kFlagValueStored;
    // Storing the output size or the random seed ends the pending state. Other inputs leave the
    // flag as it is.
    if ((m_Flags & kFlagOutputPending) != 0 && (name == kOutputSizeInput || name == kRandomSeedInput)) {
        m_Flags &= ~static_cast<unsigned>(kFlagOutputPending);
    }
}

void ProceduralMaterial::UpdateAnimatedTime(float seconds) {
    if (m_AnimationUpdateRate <= 0) {
        return;
    }
    // The rate is in milliseconds. At 42, an update at 1.0 s is followed by the next one after
    // 1.042 s. A time earlier than the last one, as after a restart of the clock, updates at once
    // instead of waiting to catch up.
    if (seconds < m_LastTimeUpdate || seconds > m_LastTimeUpdate + m_AnimationUpdateRate / 1000.0f) {
        m_LastTimeUpdate = seconds;
        SetInputFloat(kTimeInput, seconds);
    }
}

void ProceduralMaterial::SetOutputSize(int width, int height) {
    m_Width = width;
    m_Height = height;
    Mutex::AutoLock lock(gInputLock);
    // Writes the scalars directly, without the clamping and the flag changes of SetInputValue. A
    // material without this input still keeps the size in its members.
    if (SubstanceInput* input = FindInput(kOutputSizeInput)) {
        input->value.scalar[0] = static_cast<float>(width);
        input->value.scalar[1] = static_cast<float>(height);
    }
}

#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"

#include <cfloat>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The value of a procedural input: up to four scalars, or a texture.
struct SubstanceValue {
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

struct SubstanceEnumItem {
    int value = 0;
    std::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
    }
};

// One input of a procedural material as its package describes it.
struct SubstanceInput {
    enum Type { kTypeEnum = 7, kTypeTexture = 8 };
    enum Flags { kFlagValueStored = 0x02, kFlagMarked = 0x04, kFlagRead = 0x08, kFlagClamp = 0x10 };

    std::string name;
    std::string group;
    int type = 1;
    SubstanceValue value;
    int internalType = 0;
    unsigned internalIndex = 0;
    unsigned internalIdentifier = 0;
    float minimum = -FLT_MAX;
    float maximum = FLT_MAX;
    float step = 0.0f;
    std::vector<SubstanceEnumItem> enumValues;
    unsigned flags = kFlagRead;
    std::set<unsigned> alteredTexturesUID;

    // How many scalars the engine's input type has (0 for none); codes 4, 8, 9 and 10 are integers.
    static int ComponentCount(int internalType);
    static bool IsIntegerType(int internalType);

    static const char* GetTypeString() { return "SubstanceInput"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(name, "name");
        transfer.Transfer(group, "group");
        transfer.Transfer(type, "type");
        transfer.Transfer(value, "value");
        transfer.Transfer(internalType, "internalType");
        transfer.Transfer(internalIndex, "internalIndex");
        transfer.Transfer(internalIdentifier, "internalIdentifier");
        transfer.Transfer(minimum, "minimum");
        transfer.Transfer(maximum, "maximum");
        transfer.Transfer(step, "step");
        transfer.Transfer(flags, "flags");
        transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
        transfer.Transfer(enumValues, "enumValues");
        // The mark belongs to the session that set it; a read input is always "read".
        if (transfer.IsReading()) {
            flags = (flags & ~static_cast<unsigned>(kFlagMarked | kFlagRead)) | kFlagRead;
        }
    }
};

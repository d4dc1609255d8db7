#pragma once

#include "Runtime/Graphics/LightmapSettings.h"

// The lightmaps of one slot as device textures; all zero when the slot does not exist.
typedef LightmapSettings::TextureIDs LightmapEntry;
LightmapEntry LightmapEntryForIndex(const LightmapSettings& settings, int index);

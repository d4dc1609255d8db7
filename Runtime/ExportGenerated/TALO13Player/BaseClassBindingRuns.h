#pragma once

#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"

// The BaseClass unit's entries come from several sources, one run each, joined in this order
// into the unit's table.
const BindingUnit& BaseClassLayerMaskBindings();  // LayerMask
// AudioSettings, AudioClip, AudioListener, AudioSource, AudioReverbZone, the filters
const BindingUnit& BaseClassAudioBindings();
// Coroutine, ScriptableObject, Resources, Profiler, PlayerPrefs, SystemInfo, AssetBundle
const BindingUnit& BaseClassServiceBindings();

#pragma once

#include "Runtime/GfxDevice/SkinningJobInfo.h"

// CPU skinning of one record on a worker thread: the device's vector kernels where the
// layout is one of theirs, otherwise the portable kernels here, which compute the same.

// The job the device runs for each queued record; returns 0.
int SkinningJobEntry(void* userData);
void RunSkinningJob(const SkinningJobInfo& info);
// Nine kernels: {positions; positions and normals; positions, normals and tangents} x 1, 2
// or 4 bones. Any other bone count skins nothing.
void SkinMeshPortable(const SkinningJobInfo& info);

// Makes SkinningJobEntry the device's skinning job.
void InstallSkinningJobEntry();

#pragma once

// Lets lens flares test their occlusion with the physics manager's ray test.
void InstallPhysicsFlareOcclusion();

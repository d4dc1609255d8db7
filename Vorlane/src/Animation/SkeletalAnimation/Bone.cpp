/*
 * Constructs a Bone as a Node with GROUP_ID, without a skeleton.
 */
#include "Animation/SkeletalAnimation/Bone.h"

namespace Vorlane {

Bone::Bone(const std::string& name) : Node(name, GROUP_ID), mSkeleton(nullptr) {}

Bone::~Bone() {}

}  // namespace Vorlane

#pragma once

#include "SceneGraph/Node.h"

#include <string>

namespace Vorlane {

class Skeleton;

// A node of a skeleton's bone tree; tree walks know bones by their group id.
class Bone : public Node {
public:
    static constexpr int GROUP_ID = 2;

    explicit Bone(const std::string& name);
    ~Bone() override;

    void setSkeleton(Skeleton* skeleton) { mSkeleton = skeleton; }
    Skeleton* getSkeleton() const { return mSkeleton; }

private:
    Skeleton* mSkeleton;
};

}  // namespace Vorlane

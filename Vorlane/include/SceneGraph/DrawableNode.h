#pragma once

#include "SceneGraph/Node.h"

#include <string>

namespace Vorlane {

// A node that draws on a layer of the sprite batch.
class DrawableNode : public Node {
public:
    DrawableNode();
    DrawableNode(const std::string& name, int groupID);
    ~DrawableNode() override;

    virtual void setLayer(int layer);
    int getLayer() const { return mLayer; }

private:
    int mLayer;
};

}  // namespace Vorlane

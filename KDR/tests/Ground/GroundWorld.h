#pragma once

#include "../Support/GroundTestAccess.h"

#include "World.h"

#include <memory>
#include <string>
#include <vector>

namespace GroundTest {

// A world of 0.8-unit cells whose ground is given row by row, top row first.
inline std::unique_ptr<Cascadoria::World> groundWorld(const std::vector<std::string>& rows) {
    std::unique_ptr<Cascadoria::World> world(new Cascadoria::World(0.8f, 213));
    Cascadoria::GroundTestAccess::giveGround(*world, rows);
    return world;
}

}  // namespace GroundTest

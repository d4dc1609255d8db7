#pragma once

#include <string>

namespace Vorlane {
namespace Utilities {

// A new identifier from the current UTC time and rand(): "%08X-%04X-%04X-%04X-%06X%06X".
std::string generateGUID();

}  // namespace Utilities
}  // namespace Vorlane

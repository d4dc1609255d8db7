#pragma once

namespace Vorlane {

// Section timing hooks; the shipped game measures nothing.
class ProfileTimer {
public:
    static void reserve(unsigned int) {}
    static void startSection(unsigned int) {}
    static void stopSection(unsigned int) {}
    static void reset() {}
    static void printLog() {}
};

}  // namespace Vorlane

#pragma once

#include <string>

namespace Vorlane {

// A test hook: with VORLANE_SCREEN_TRACE naming a file, one line per screen pushed, popped or
// swapped, per popup shown and per level loaded, each led by the frame number, so that a
// scripted run can be checked by the screens it crossed. Off when the variable is unset.
//   <frame> push <screen id>
//   <frame> pop <screen id>
//   <frame> swap <old screen id> <new screen id>
//   <frame> popup <kind> <id>
//   <frame> level <file>
class ScreenTrace {
public:
    static void pushed(unsigned int screen);
    static void popped(unsigned int screen);
    static void swapped(unsigned int from, unsigned int to);
    static void popupShown(const std::string& kind, int id);
    static void levelLoaded(const std::string& file);

    // Written to the named file from the next line on; an empty path turns the trace off.
    // The variable is read only when this was never called.
    static void openFile(const std::string& path);

private:
    static void _write(const std::string& line);
};

}  // namespace Vorlane

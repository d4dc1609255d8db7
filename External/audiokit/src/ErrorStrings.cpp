/*
 * Turns a result code into a short English sentence with one table lookup. The code itself is the
 * index, so the table and the FMOD_RESULT enumeration have to keep the same order. A code outside
 * the table's range gets a fixed fallback text. Nothing is allocated or changed, so calls need no
 * lock and may come from several threads at once.
 */
#include "fmod_errors.h"

namespace {

// The entry at position n is the text for the result whose value is n, and the trailing numbers
// exist to check that by eye; the compiler doesn't compare them. A line added or dropped in the
// middle shifts all the later texts: without entry 23, code 23 would answer "The file is not
// wanted by this sound type." A forgotten comma does the same, because two neighbouring literals
// join into one. More texts than FMOD_RESULT_COUNT fail to compile, but fewer compile and leave
// null pointers at the end, so a new result code needs its text here too.
const char* const kErrorTexts[FMOD_RESULT_COUNT] = {
    "No errors.",                                                                    // 0
    "The object is already locked.",                                                 // 1
    "The call does not apply to this kind of object.",                               // 2
    "The disc drive layer was not found.",                                           // 3
    "The disc drive layer could not be started.",                                    // 4
    "The disc drive given is not a disc drive.",                                     // 5
    "The disc holds no audio tracks.",                                               // 6
    "No disc drive was found.",                                                      // 7
    "No disc is in the drive.",                                                      // 8
    "Reading from the disc failed.",                                                 // 9
    "No channel could be had for the sound: every channel plays something of higher priority.",  // 10
    "The channel was taken over by a sound of higher priority.",                     // 11
    "A call into the platform's component layer failed.",                            // 12
    "The sound device's transfer layer failed.",                                     // 13
    "Two DSP units could not be connected; a loop would form.",                      // 14
    "The DSP unit's format cannot be used here.",                                    // 15
    "The DSP unit was not found in the chain.",                                      // 16
    "The DSP unit is running and cannot be changed now.",                            // 17
    "The DSP unit has too many inputs or outputs.",                                  // 18
    "The file holds bad data.",                                                      // 19
    "The stream cannot seek to that position.",                                      // 20
    "The medium was removed while it was read.",                                     // 21
    "The end of the data was reached while more was expected.",                      // 22
    "The file was not found.",                                                       // 23
    "The file is not wanted by this sound type.",                                    // 24
    "The data is in a format this kit does not read.",                               // 25
    "A web transfer failed.",                                                        // 26
    "The web server refused access to the file.",                                    // 27
    "The web proxy asked for credentials.",                                          // 28
    "The web server answered with an error.",                                        // 29
    "The web transfer timed out.",                                                   // 30
    "The kit was not set up correctly for this call.",                               // 31
    "This call is only allowed before the system is initialized.",                   // 32
    "The kit hit an internal fault.",                                                // 33
    "An address given is not valid.",                                                // 34
    "A value given is not a valid number (infinity or not a number).",               // 35
    "The handle is not valid: its object was released or its playback ended.",       // 36
    "A parameter given is not valid.",                                               // 37
    "The position given is past the end of the sound.",                              // 38
    "The speaker given is not valid in this speaker mode.",                          // 39
    "The sync point is not valid.",                                                  // 40
    "A vector given is not unit length or not at right angles.",                     // 41
    "The limit of audible sounds was reached.",                                      // 42
    "Out of memory.",                                                                // 43
    "Memory given cannot be pointed at for this sound kind.",                        // 44
    "Sound memory of the device is exhausted.",                                      // 45
    "The call needs a 2D sound.",                                                    // 46
    "The call needs a 3D sound.",                                                    // 47
    "The call needs a hardware voice.",                                              // 48
    "The call needs a software voice.",                                              // 49
    "A network connection could not be made.",                                       // 50
    "A network socket failed.",                                                      // 51
    "The network address could not be resolved.",                                    // 52
    "The network operation would block.",                                            // 53
    "The data is not ready yet; try again later.",                                   // 54
    "The output device is taken by another program.",                                // 55
    "The output buffer could not be made.",                                          // 56
    "A call to the output device failed.",                                           // 57
    "The output devices could not be listed.",                                       // 58
    "The output device does not take the mixer's format.",                           // 59
    "The output device could not be started.",                                       // 60
    "The output has no hardware voices.",                                            // 61
    "The output cannot mix in software.",                                            // 62
    "The pan value cannot be used here.",                                            // 63
    "A plug-in failed.",                                                             // 64
    "The plug-in has no instances left.",                                            // 65
    "A plug-in the data needs is missing.",                                          // 66
    "A resource a plug-in needs is missing.",                                        // 67
    "The sound was preloaded and cannot be changed.",                                // 68
    "A programmer sound failed.",                                                    // 69
    "Recording failed.",                                                             // 70
    "The reverb instance is not valid or already in use.",                           // 71
    "A sub-sound is already in use elsewhere.",                                      // 72
    "A sub-sound cannot be moved.",                                                  // 73
    "A sub-sound's mode does not match its parent's.",                               // 74
    "The sound has sub-sounds and cannot be played as one.",                         // 75
    "The tag was not found.",                                                        // 76
    "More channels were asked for than the output allows.",                          // 77
    "The call is not built in this kit.",                                            // 78
    "The system is not initialized; call System::init first.",                       // 79
    "The call is not supported here.",                                               // 80
    "System::update was not called often enough.",                                   // 81
    "The data was made by a version of the kit this one does not read.",             // 82
    "The event failed.",                                                             // 83
    "The event is information only and cannot be played.",                           // 84
    "The event layer hit an internal fault.",                                        // 85
    "The event's stream limit was reached.",                                         // 86
    "The event data does not match the project.",                                    // 87
    "Two events have the same name.",                                                // 88
    "The event was not found.",                                                      // 89
    "The event needs a simple setup.",                                               // 90
    "Two events have the same identifier.",                                          // 91
    "The event data is already loaded.",                                             // 92
    "The music layer is not initialized.",                                           // 93
    "The music item was not found.",                                                 // 94
    "The music item has no callback.",                                               // 95
};

}  // namespace

// The pointer returned refers to a string literal that lives as long as the program. A caller may
// keep it without copying, must not free or write to it, and sees no change to it when a later
// call asks for another code. The text names only the kind of failure, not the call or object
// concerned, so a log line has to add those itself.
const char* FMOD_ErrorString(FMOD_RESULT result) {
    // This test has to come before the lookup, since an enumeration variable can hold a number
    // that names no result, for example after a cast from an integer. The count itself is refused
    // as well, being one past the last index. If the enumeration's underlying type is unsigned, a
    // negative number arrives as a very large one and is caught by the upper bound instead of the
    // lower.
    if (result < 0 || result >= FMOD_RESULT_COUNT) {
        // A real string instead of null lets the caller print the answer without a check. The
        // number is not part of the text, so a caller that wants to trace an unknown code must
        // print it separately.
        return "Unknown error.";
    }
    // The enumeration value converts to an integer index without a cast: 0 gives "No errors." and
    // 43 gives "Out of memory." Success therefore has a text of its own, and the function can be
    // called on a result before it is tested.
    return kErrorTexts[result];
}

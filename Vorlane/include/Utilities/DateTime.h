#pragma once

#include <string>

namespace Vorlane {

// Calendar functions over the C time functions. Times are Unix times in seconds.
class DateTime {
public:
    // The local wall-clock time expressed as a Unix time (now plus the offset from UTC).
    static long getCurrentUnixLocalTime();
    static bool hasDatePassedUnixTime(long t);
    // Formats t broken down as UTC; the number of characters written, 0 when it does not fit.
    static unsigned int formatUnixTimeString(char* buffer, unsigned int size, const std::string& format, long t);
};

}  // namespace Vorlane

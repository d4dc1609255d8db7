/*
 * Works with seconds that already include the local zone's offset, which is why formatting such a
 * value through gmtime shows local time.
 */
#include "Utilities/DateTime.h"

#include "Platform/FrameClock.h"

#include <ctime>

namespace Vorlane {

long DateTime::getCurrentUnixLocalTime() {
    time_t now = static_cast<time_t>(FrameClock::unixSeconds());
    std::tm utc = *std::gmtime(&now);
    utc.tm_isdst = -1;
    time_t shifted = std::mktime(&utc);
    // mktime reads the UTC fields as local time. At UTC+2, now 100000 gives shifted 92800, and the
    // result is 107200.
    return static_cast<long>(2 * now - shifted);
}

bool DateTime::hasDatePassedUnixTime(long t) {
    return t < getCurrentUnixLocalTime();
}

unsigned int DateTime::formatUnixTimeString(char* buffer, unsigned int size, const std::string& format, long t) {
    time_t value = static_cast<time_t>(t);
    std::tm* fields = std::gmtime(&value);
    if (!fields || !buffer || size == 0) {
        return 0;
    }
    return static_cast<unsigned int>(std::strftime(buffer, size, format.c_str(), fields));
}

}  // namespace Vorlane

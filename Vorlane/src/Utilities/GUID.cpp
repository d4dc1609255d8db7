/*
 * Packs the current UTC time and std::rand values into 36 characters of GUID-shaped text.
 */
#include "Utilities/GUID.h"

#include "Platform/FrameClock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Vorlane {
namespace Utilities {

std::string generateGUID() {
    time_t now = static_cast<time_t>(FrameClock::unixSeconds());
    std::tm utc = *std::gmtime(&now);

    unsigned int first = 0;
    // Month takes the top 4 bits, day and hour 5 each, minute, second and random 6 each, so no
    // field overlaps another. March 15, 10:30:05 with random 0 gives 27A9E140.
    first |= static_cast<unsigned int>(utc.tm_mon) << 28;
    first |= static_cast<unsigned int>(utc.tm_mday) << 23;
    first |= static_cast<unsigned int>(utc.tm_hour) << 18;
    first |= static_cast<unsigned int>(utc.tm_min) << 12;
    first |= static_cast<unsigned int>(utc.tm_sec) << 6;
    first |= static_cast<unsigned int>(std::rand() % 64);

    // tm_year counts from 1900, so 2024 is 124 and prints as 007C.
    unsigned int year = static_cast<unsigned int>(utc.tm_year);
    unsigned int third = static_cast<unsigned int>(std::rand() % 65536);
    unsigned int fourth = static_cast<unsigned int>(std::rand() % 65536);
    unsigned int fifthHigh = static_cast<unsigned int>(std::rand() % 16777216);
    unsigned int fifthLow = static_cast<unsigned int>(std::rand() % 16777216);

    char text[64];
    std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%04X-%06X%06X", first, year, third, fourth, fifthHigh,
                  fifthLow);
    return text;
}

}  // namespace Utilities
}  // namespace Vorlane

/*
 * Formats a debug message, cut to 2047 bytes, journals it and prints it to stderr, whether or not
 * a result is forced.
 */
#include "koraopenapi/KoraLog.h"
#include "StandIn.h"

#include <cstdarg>
#include <cstdio>

void KORA_LOG_DBGPrint(const char* format, ...) {
    if (!format) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    char buffer[2048];
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    int ignored = 0;
    KoraInternal::journalCall("KORA_LOG_DBGPrint", buffer, ignored);
    std::fputs(buffer, stderr);
}

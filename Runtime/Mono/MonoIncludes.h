/*
 * Gathers the embedded runtime's C headers in one place and declares by hand two runtime functions
 * for verbosity and optimization defaults; these declarations must match the library's exports,
 * because C linkage checks no parameter types.
 */
#pragma once

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/threads.h>
#include <mono/metadata/tokentype.h>
#include <mono/utils/mono-dl-fallback.h>

// Exported by the runtime library but declared in none of its installed headers.
extern "C" {
void mono_set_defaults(int verbose_level, uint32_t opts);
uint32_t mono_parse_default_optimizations(const char* p);
}

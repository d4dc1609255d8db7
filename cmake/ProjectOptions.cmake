# Compiler settings shared by every target of the project.

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

# Sources are named relative to the root in assertions and debug info, so that
# builds of clones in other folders are identical (and share the compiler cache).
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")

set(CMAKE_C_FLAGS_RELEASE "-O2")
set(CMAKE_CXX_FLAGS_RELEASE "-O2")
# The sanitizer build that ./dev test runs is optimised as the program is, so that faults
# only optimised code shows (dropped stores, reordered reads) fail the tests too.
# Line tables (-g1) are all a sanitizer report needs for its file:line frames; full debug
# info took most of the build's code generation and link time.
set(CMAKE_C_FLAGS_DEBUG "-O2 -g1 -fno-omit-frame-pointer")
set(CMAKE_CXX_FLAGS_DEBUG "-O2 -g1 -fno-omit-frame-pointer")
# Test sources only drive and check the program's code, which is built as above; unoptimised,
# their many expanded test macros compile in about a third of the time, and the sanitizers
# see every check as written.
set(PROJECT_TEST_COMPILE_FLAGS $<$<CONFIG:Debug>:-O0>)
# Compressing the debug info when linking keeps a build folder gigabytes smaller.
set(CMAKE_EXE_LINKER_FLAGS_DEBUG "-Wl,--compress-debug-sections=zlib")

# Programs link with LLVM's linker where it is installed (tools/packages): a test program, which
# carries the whole runtime and its debug info, takes it about 4 s of CPU against 10 for the GNU one.
find_program(PROJECT_LLD ld.lld)
if(PROJECT_LLD)
  add_link_options(-fuse-ld=lld)
else()
  message(STATUS "ld.lld not found: linking with the compiler's default linker")
endif()

if(PROJECT_SANITIZE AND PROJECT_TSAN)
  message(FATAL_ERROR "PROJECT_SANITIZE and PROJECT_TSAN exclude each other")
endif()
if(PROJECT_FUZZ AND (PROJECT_SANITIZE OR PROJECT_TSAN))
  message(FATAL_ERROR "PROJECT_FUZZ brings its own sanitizers")
endif()

if(PROJECT_SANITIZE)
  set(PROJECT_SANITIZER_FLAGS
      -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${PROJECT_SANITIZER_FLAGS})
  add_link_options(${PROJECT_SANITIZER_FLAGS})
  # Each test program carries the whole runtime: as a position-independent executable its
  # relocation table alone was a third of it, some 4 GB of a build folder.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()

if(PROJECT_TSAN)
  set(PROJECT_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${PROJECT_SANITIZER_FLAGS})
  add_link_options(${PROJECT_SANITIZER_FLAGS})
endif()

# The fuzzing build (./dev fuzz): every object carries the fuzzer's coverage counters; only
# the fuzz programs link libFuzzer's own main (fuzz/CMakeLists.txt).
if(PROJECT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PROJECT_FUZZ needs clang (libFuzzer)")
  endif()
  set(PROJECT_SANITIZER_FLAGS
      -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${PROJECT_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for the project's own targets (third-party code is not built here).
set(PROJECT_WARNING_FLAGS -Wall -Wextra)
# GCC 12 reports a freed reference count as used when another holder of the same count
# is released later in one function; the sanitizer build checks real uses after free.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND PROJECT_WARNING_FLAGS -Wno-use-after-free)
endif()
# The sanitizer build that ./dev test and CI run stops at a warning in the project's own
# sources, so that it is mended where it was written. Headers of installed libraries are
# system headers, which report nothing; generated parser files opt out where they are made.
option(PROJECT_WARNINGS_AS_ERRORS "Warnings in the project's sources fail the build" ${PROJECT_SANITIZE})
if(PROJECT_WARNINGS_AS_ERRORS)
  list(APPEND PROJECT_WARNING_FLAGS -Werror)
endif()

set(PROJECT_SANITIZER_DIR "${CMAKE_SOURCE_DIR}/tools/sanitizers")
# The address checker's record of dynamic thread-local blocks guesses each block's bounds from a
# glibc 2.19 header; where a block the system's malloc placed sits 16 bytes into a page, it reads
# the allocator's own chunk header instead, and the leak checker then scans a range that is not
# memory, faults in its tracer and gives no verdict. Without the record those blocks are still
# reached through each thread's own table, so what they hold stays seen.
set(PROJECT_ASAN_OPTIONS "intercept_tls_get_addr=0")
# The sanitized tools that make content at build time.
set(PROJECT_TOOL_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=${PROJECT_ASAN_OPTIONS}"
    "LSAN_OPTIONS=suppressions=${PROJECT_SANITIZER_DIR}/lsan.supp")
set(PROJECT_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:${PROJECT_ASAN_OPTIONS}"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SANITIZER_DIR}/lsan.supp:print_suppressions=0"
    "TSAN_OPTIONS=suppressions=${PROJECT_SANITIZER_DIR}/tsan.supp:halt_on_error=1"
    "EGL_PLATFORM=surfaceless"
    # The software rasteriser draws on the test's own thread: a process's threads cost more CPU
    # time than they save when the tests already fill every core.
    "LP_NUM_THREADS=0"
    # The TV stand-in's sound goes to OpenAL Soft's null device: played and timed, not heard.
    "ALSOFT_DRIVERS=null")
if(PROJECT_TSAN)
  # The managed runtime is not instrumented, and the checker cannot see the atomics with which
  # its collector hands blocks between threads: its sweep on a worker thread of its own would
  # be seen filling blocks that its copying of live objects fills again. The thread-checked runs
  # sweep on the collecting thread instead, so nothing of the runtime is suppressed.
  list(APPEND PROJECT_TEST_ENVIRONMENT "MONO_GC_PARAMS=no-concurrent-sweep")
endif()

# Helpers that declare the project's libraries, test programs and benchmarks.

# project_library(<name> <root dir> [DEPENDS libs...] [PUBLIC_INCLUDE dirs...])
# A static library from every .cpp and .c under <root dir>/src.
function(project_library name root)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PUBLIC_INCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${root}/src/*.cpp" "${root}/src/*.c")
  add_library(${name} STATIC ${sources})
  target_compile_options(${name} PRIVATE ${PROJECT_WARNING_FLAGS})
  target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# project_std_pch(<target> <header>...): the standard library headers most of a library's
# sources include, parsed once for the target (the parse is about a third of a small source's
# compile). Only standard headers, which no source here configures with macros of its own.
function(project_std_pch target)
  set(headers)
  foreach(header ${ARGN})
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:<${header}>>")
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# The test framework's headers, parsed once for every test program: their parse is most of a
# test source's compile time. One precompiled header serves all, so every test source is
# compiled with the same options as this one.
set(PROJECT_TEST_PCH_SOURCE ${CMAKE_BINARY_DIR}/test_framework_pch.cpp)
# A program of its own, so that it is compiled as the test programs are (position-independent
# executable code): the compiler refuses a precompiled header made with other settings.
file(CONFIGURE OUTPUT ${PROJECT_TEST_PCH_SOURCE} CONTENT "int main() { return 0; }\n")
add_executable(test_framework_pch ${PROJECT_TEST_PCH_SOURCE})
# The runtime's Mono flags define _REENTRANT (no longer read by the C library): every test
# source has it, since a macro defined on one side only makes the header unusable.
set(PROJECT_TEST_DEFINITIONS _REENTRANT)
target_compile_options(test_framework_pch PRIVATE ${PROJECT_WARNING_FLAGS} ${PROJECT_TEST_COMPILE_FLAGS})
target_compile_definitions(test_framework_pch PRIVATE ${PROJECT_TEST_DEFINITIONS})
target_link_libraries(test_framework_pch PRIVATE GTest::gmock)
target_precompile_headers(test_framework_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)

# project_test(<name> SOURCES files... [LIBS libs...] [LABELS labels...])
# One GoogleTest program, registered as one CTest test.
function(project_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PROJECT_WARNING_FLAGS} ${PROJECT_TEST_COMPILE_FLAGS})
  target_compile_definitions(${name} PRIVATE ${PROJECT_TEST_DEFINITIONS})
  target_precompile_headers(${name} REUSE_FROM test_framework_pch)
  # One unity source per program: the project headers a test program's sources share are
  # parsed and their inline code generated once.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${PROJECT_TEST_ENVIRONMENT}"
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    LABELS "${ARG_LABELS}")
endfunction()

# project_module_tests(<prefix> <tests dir> LIBS libs... [LABELS labels...])
# One test program per folder below <tests dir>, named <prefix>_<folder>, from the
# test files of that folder and its subfolders.
function(project_module_tests prefix dir)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB modules LIST_DIRECTORIES true CONFIGURE_DEPENDS "${dir}/*")
  foreach(module ${modules})
    if(NOT IS_DIRECTORY "${module}")
      continue()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${module}/*.cpp")
    if(NOT sources)
      continue()
    endif()
    get_filename_component(module_name "${module}" NAME)
    string(TOLOWER "${module_name}" module_name)
    project_test(${prefix}_${module_name} SOURCES ${sources} LIBS ${ARG_LIBS} LABELS ${ARG_LABELS})
  endforeach()
endfunction()

# project_benchmark(<name> SOURCES files... [LIBS libs...])
# A Google Benchmark program run by ./dev bench.
function(project_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PROJECT_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks ${name})
  set_property(GLOBAL APPEND PROPERTY PROJECT_BENCHMARKS "$<TARGET_FILE:${name}>")
endfunction()

# project_frame_benchmark(<name> SOURCES files... [LIBS libs...] [WRAP symbols...])
# A benchmark that plays a whole program in a child process and times its frames with
# TestSupport/frameprofile: the GL calls where the driver works and the WRAP symbols (the
# program's own steps, by their linker names) reach the program through timing wrappers.
function(project_frame_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;WRAP" ${ARGN})
  project_benchmark(${name} SOURCES ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/TestSupport/frameprofile/FrameProfile.cpp
    LIBS ${ARG_LIBS})
  if(NOT TARGET ${name})
    return()
  endif()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(FRAME_PROFILE_GL REQUIRED IMPORTED_TARGET egl glesv2)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/TestSupport/frameprofile)
  target_link_libraries(${name} PRIVATE PkgConfig::FRAME_PROFILE_GL)
  foreach(symbol glDrawArrays glDrawElements glClear glFlush glFinish glTexImage2D glTexSubImage2D
                 glCompressedTexImage2D glCopyTexImage2D glCopyTexSubImage2D glReadPixels glBufferData
                 glBufferSubData eglSwapBuffers ${ARG_WRAP})
    target_link_options(${name} PRIVATE "LINKER:--wrap=${symbol}")
  endforeach()
endfunction()

# Writes the list of benchmark programs for ./dev bench.
function(project_write_benchmark_list)
  get_property(benches GLOBAL PROPERTY PROJECT_BENCHMARKS)
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  string(REPLACE ";" "\n" text "${benches}")
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/benchmarks.txt" CONTENT "${text}\n")
endfunction()

# project_collect_custom_targets(<dir> <out var>): the custom targets declared in <dir> and
# the folders below it.
function(project_collect_custom_targets dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    project_collect_custom_targets(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

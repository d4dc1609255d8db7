#pragma once

#include <functional>
#include <string>
#include <vector>

namespace KDRTest {

// Stands between the test program and two of the C library's calls, so that a test sees what
// only the disk would show (which files and folders were flushed) and meets what it cannot
// make happen on its own (a folder that fails while it is listed, a file that changes while
// it is copied). Unarmed, both calls go straight through.
namespace SystemCallSpy {

// Paths of the files and folders flushed with fsync from now on, in order.
void recordFlushes();
std::vector<std::string> flushes();

// Runs action once, just before the first flush of a file whose path ends with suffix.
void beforeFlushOf(const std::string& suffix, std::function<void()> action);

// The next flush of a file or folder whose path ends with suffix fails with the error code
// and reaches nothing.
void failFlushOf(const std::string& suffix, int error);

// readdir on the folder at path fails with the error code once it has given entries entries
// ("." and ".." among them).
void failListing(const std::string& path, int entries, int error);

// Disarms everything.
void reset();

}  // namespace SystemCallSpy

}  // namespace KDRTest

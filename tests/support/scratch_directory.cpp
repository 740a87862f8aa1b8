/*
 * Ties a directory's life to an object's: the constructor makes it and stores its path, which
 * names() and the destructor then work from.
 */
#include "scratch_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace linetrail::test_support {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "linetrail-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place with a unique ending, so it needs the string's own
    // writable buffer, and `pattern` holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch directory in " +
                                 std::filesystem::temp_directory_path().string() + ": " +
                                 std::strerror(errno));
    }
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // This sees failures recorded up to now, so one reported after the object is gone no longer
    // keeps the files.
    if (::testing::Test::HasFailure()) {
        std::cout << "scratch directory kept: " << path_.string() << "\n";
        return;
    }
    // The overload with an error code reports a failed removal there instead of throwing out of a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDirectory::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename());
    // A directory iterator gives entries in no specified order; sorting lets tests compare against
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace linetrail::test_support

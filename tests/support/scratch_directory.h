// A fresh directory under the system's temporary directory for one test's
// files. It is removed with everything in it when it goes away, unless the
// test has failed: then it is kept, and its path printed, so what the test
// and its programs left there can be read.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace linetrail::test_support {

class ScratchDirectory {
  public:
    // Throws std::runtime_error when no directory can be made: a test must
    // not go on to write its files somewhere else.
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside it.
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // What it holds, sorted.
    std::vector<std::string> names() const;

  private:
    std::filesystem::path path_;
};

}  // namespace linetrail::test_support

#pragma once
// A fresh, empty folder for a test's files: made under the system's temporary folder with a name of its own
// (the prefix and six random characters, as mkdtemp makes them), so two suites running side by side, a test
// repeated and the tests of one run never share one; removed with everything in it when the object goes.
// Declare it before whatever keeps files open in it (a store, a queue file), so that goes first.

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace brittle::test {

class TempFolder {
public:
    // /tmp/<prefix>XXXXXX; throws when no folder can be made (the test then fails with the reason).
    explicit TempFolder(const std::string& prefix = "brittle-test-") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "no temporary folder " + pattern);
        mPath = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return mPath / name; }

private:
    std::filesystem::path mPath;
};

}  // namespace brittle::test

// A folder of its own for one test, removed afterwards.
#pragma once

#include <algorithm>
#include <atomic>
#include <iterator>
#include <random>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace testing_support {

// Owns one folder for as long as the object lives. It cannot be copied, because the first copy
// destroyed would delete the folder under the other.
class TempDir {
public:
    TempDir() {
        // The counter separates folders within one process, while the process id and random number
        // separate test programs running at the same time.
        static std::atomic<int> counter{0};
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("lanekeeper-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
                 std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code form keeps a failed removal from throwing out of a destructor, which
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Replaces any earlier contents. The stream is a temporary, so the file is closed before this
    // returns and can be read at once.
    void write(const std::string& name, const std::string& contents) const {
        std::ofstream(path_ / name, std::ios::binary) << contents;
    }
    // A missing file reads as an empty string; use exists() to tell the two apart.
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
    // Names of the files in the folder whose names start with `prefix`.
    std::vector<std::string> files_starting_with(const std::string& prefix) const {
        std::vector<std::string> out;
        // Looks at direct entries only, in no fixed order.
        for (const auto& e : std::filesystem::directory_iterator(path_))
            if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path().filename().string());
        return out;
    }

    // Names directly inside the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
        // Directory order is unspecified, so sorting lets tests compare whole lists.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::filesystem::path path_;
};

inline void write_plain(const std::filesystem::path& p, const std::string& contents) {
    std::ofstream out(p, std::ios::binary);
    out << contents;
}

inline std::string read_plain(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Stream-buffer iterators keep whitespace and line ends, which >> would skip.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support

#pragma once

#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace quillmere::testing {

// A small stand-in for /proc and /sys: files written where the kernel
// keeps them, below a temporary root.
struct SystemTree {
    TempDir root;

    void write(const std::string& path, const std::string& content) const
    {
        const auto file = root.path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    }

    void remove(const std::string& path) const { std::filesystem::remove_all(root.path() / path); }

    // A power supply with its attribute files.
    void supply(const std::string& name, std::initializer_list<std::pair<const char*, std::string>> values) const
    {
        for (const auto& [key, value] : values)
            write("sys/class/power_supply/" + name + "/" + key, value + "\n");
    }

    // A process whose stat line carries the name and the two times.
    void process(int pid, const std::string& name, unsigned long long utime, unsigned long long stime) const
    {
        write("proc/" + std::to_string(pid) + "/stat",
              std::to_string(pid) + " (" + name + ") S 1 1 1 0 -1 4194560 100 0 0 0 " + std::to_string(utime) + " "
                  + std::to_string(stime) + " 0 0 20 0 1 0 100 1000000 200 18446744073709551615\n");
    }

    const std::filesystem::path& path() const { return root.path(); }
};

} // namespace quillmere::testing

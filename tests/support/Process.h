#pragma once

// Runs a program as a child process with the given standard input, and
// collects what it writes and how it ends.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when it did not exit normally
};

// environment: variables to set (a value) or to remove (no value) on top of
// this process's own environment.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {},
                         const std::map<std::string, std::optional<std::string>>& environment = {});

}  // namespace testsupport

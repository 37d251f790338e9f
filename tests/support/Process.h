#pragma once

// Runs a program as a child process with the given standard input, and
// collects what it writes and how it ends.

#include <chrono>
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

// A program run as a co-process: it is written one line at a time, and each
// answer line is read before the next line is written. answers holds one
// per line answered within the wait; a line left unanswered ends the talk.
struct Conversation {
    std::vector<std::string> answers;
    int status = -1;
};

Conversation Converse(const std::vector<std::string>& argv, const std::vector<std::string>& lines,
                      std::chrono::milliseconds wait,
                      const std::map<std::string, std::optional<std::string>>& environment = {});

// What to type at a terminal once it shows prompt (after what the steps
// before waited for).
struct TerminalStep {
    std::string prompt;
    std::string typed;
};

// Runs a program on a new pseudo-terminal as its controlling terminal, with
// standard input, output and error all on it, and types each step's keys
// once the terminal shows its prompt. out is everything the terminal showed,
// err is empty. Every wait is bounded.
ProcessResult RunInTerminal(const std::vector<std::string>& argv, const std::vector<TerminalStep>& steps,
                            const std::map<std::string, std::optional<std::string>>& environment = {});

}  // namespace testsupport

/*
 * Starts programs as child processes, exchanges text with them and collects their output and exit
 * status. RunProcess and Converse go through Spawn, which puts three pipes on the child;
 * RunInTerminal forks onto a pseudo-terminal instead. Both ways build the argument and environment
 * arrays with the same helpers. Each runner closes its end of the child's input before waiting for
 * the exit, so a child still reading does not hold up the wait.
 */
#include "Process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace testsupport {

namespace {

// Owns both ends of a pipe, 0 to read and 1 to write. A closed end is -1, so closing twice is
// harmless and poll passes over it.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe()
    {
        // Close-on-exec leaves the child only the copies made by dup2. Otherwise it would hold the
        // write end of its own input and never see that input end.
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    ~Pipe()
    {
        Close(0);
        Close(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void Close(int end)
    {
        if (fds[end] >= 0)
            close(fds[end]);
        fds[end] = -1;
    }
};

// Inherited entries named in changes are dropped first, then those with a value are added. With
// A=0, B=2 and C=3 inherited, setting A to 1 and removing B gives C=3, A=1.
std::vector<std::string> Environment(const std::map<std::string, std::optional<std::string>>& changes)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        if (!changes.contains(variable.substr(0, variable.find('='))))
            result.push_back(variable);
    }
    for (const auto& [name, value] : changes)
        if (value)
            result.push_back(name + "=" + *value);
    return result;
}

// The pointers lead into strings, which must outlive the result and stay unchanged while it is
// used. The null ends the array for exec.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts argv with its standard input, output and error on the pipes, and
// closes the child's ends here.
pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& environment,
            Pipe& in, Pipe& out, Pipe& err)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fds[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.fds[1], STDERR_FILENO);

    std::vector<std::string> args = argv;
    std::vector<std::string> env = Environment(environment);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);
    // A child that ends without reading all its input must not take this
    // process down with SIGPIPE; the child itself gets the default again.
    std::signal(SIGPIPE, SIG_IGN);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // The path is taken as it stands, with no search of PATH.
    const int spawned =
        posix_spawn(&pid, argPointers[0], &actions, &attributes, argPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        throw std::runtime_error("spawn " + argv[0] + ": " + std::strerror(spawned));
    // As long as a write end of an output stayed open here, reading it would never reach the end.
    in.Close(0);
    out.Close(1);
    err.Close(1);
    return pid;
}

int ExitStatus(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         const std::map<std::string, std::optional<std::string>>& environment)
{
    Pipe in;
    Pipe out;
    Pipe err;
    const pid_t pid = Spawn(argv, environment, in, out, err);
    // Writes that would block come back short, so that a child busy writing
    // its output is drained before more input is pushed.
    fcntl(in.fds[1], F_SETFL, fcntl(in.fds[1], F_GETFL) | O_NONBLOCK);

    // Feed the input while draining both outputs, so that no pipe fills up.
    ProcessResult result;
    std::size_t written = 0;
    if (input.empty())
        in.Close(1);
    while (out.fds[0] >= 0 || err.fds[0] >= 0) {
        pollfd fds[3] = {{in.fds[1], POLLOUT, 0}, {out.fds[0], POLLIN, 0}, {err.fds[0], POLLIN, 0}};
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            throw std::runtime_error("poll failed");
        if (in.fds[1] >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = write(in.fds[1], input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            // EAGAIN and EINTR leave the rest for a later round. Any other error, such as EPIPE
            // from a child that stopped reading, drops the rest without failing the run.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                in.Close(1);
        }
        // Takes at most one buffer a round, so neither output starves the other. POLLHUP also
        // leads to a read, since data may remain after the writer has gone; only a read of 0 or an
        // error closes the end.
        const auto drain = [](Pipe& pipe, short revents, std::string& sink) {
            if (pipe.fds[0] < 0 || (revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                return;
            char buffer[65536];
            const ssize_t n = read(pipe.fds[0], buffer, sizeof buffer);
            if (n > 0)
                sink.append(buffer, static_cast<std::size_t>(n));
            else
                pipe.Close(0);
        };
        drain(out, fds[1].revents, result.out);
        drain(err, fds[2].revents, result.err);
    }
    // A child may close its outputs while still reading; without this the wait below could last
    // forever.
    in.Close(1);
    result.status = ExitStatus(pid);
    return result;
}

Conversation Converse(const std::vector<std::string>& argv, const std::vector<std::string>& lines,
                      std::chrono::milliseconds wait,
                      const std::map<std::string, std::optional<std::string>>& environment)
{
    Pipe in;
    Pipe out;
    Pipe err;
    // Standard error stays open, unread: a few lines fit in the pipe.
    const pid_t pid = Spawn(argv, environment, in, out, err);
    Conversation conversation;
    std::string pending;
    for (const std::string& line : lines) {
        if (write(in.fds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            break;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        std::size_t end;
        // One read may bring more than a line: from a, newline, b the answer is a, and b stays in
        // pending to begin the next.
        while ((end = pending.find('\n')) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd request{out.fds[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&request, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[4096];
            const ssize_t n = read(out.fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        if (end == std::string::npos)
            break;
        conversation.answers.push_back(pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    // The end of its input tells the program to finish. The wait below has no limit, so it must do
    // so.
    in.Close(1);
    out.Close(0);
    conversation.status = ExitStatus(pid);
    return conversation;
}

ProcessResult RunInTerminal(const std::vector<std::string>& argv, const std::vector<TerminalStep>& steps,
                            const std::map<std::string, std::optional<std::string>>& environment)
{
    std::vector<std::string> args = argv;
    std::vector<std::string> env = Environment(environment);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);
    int terminal = -1;
    // The arrays are built before the fork, so the child only has to call execve or, if that
    // fails, _exit, which skips exit handlers and the flushing of copied buffers.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0)
        throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (pid == 0) {
        execve(argPointers[0], argPointers.data(), envPointers.data());
        _exit(127);
    }

    ProcessResult result;
    result.status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto step = steps.begin();
    std::size_t seen = 0;  // what the steps so far waited for ends here
    for (;;) {
        if (step != steps.end()) {
            // Searches from seen, so two steps with the same prompt need it shown twice: a
            // 10-character prompt found at 0 moves seen to 10. Output already received is tried
            // against the next step before more is read.
            if (const auto at = result.out.find(step->prompt, seen); at != std::string::npos) {
                if (write(terminal, step->typed.data(), step->typed.size()) != static_cast<ssize_t>(step->typed.size()))
                    break;
                seen = at + step->prompt.size();
                ++step;
                continue;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd fd{terminal, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0)
            break;  // EIO once the program has ended and closed its side
        result.out.append(buffer, static_cast<std::size_t>(n));
    }
    close(terminal);
    int status = 0;
    // The terminal closes as the program ends; give it a moment to be done.
    for (int tries = 0; waitpid(pid, &status, WNOHANG) == 0; ++tries) {
        // 100 pauses of 50 ms make about 5 seconds, cut short by the overall deadline. A child
        // still running then is killed and reaped, and status stays -1.
        if (tries == 100 || std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return result;
        }
        usleep(50000);
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace testsupport

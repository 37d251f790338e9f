#include "Terminal.h"

#include "KeyLine.h"
#include "UsageError.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

namespace textcipher {

namespace {

// The terminal, open for the length of one question, its settings given back
// however the question ends.
class TTerminal {
public:
    TTerminal() : fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        if (fd_ < 0 || tcgetattr(fd_, &saved_) != 0) {
            Close();
            throw EUsageError("--ask-key needs a terminal to read the key text from");
        }
        // Characters one at a time, unechoed; Ctrl+C arrives as a byte, so the
        // settings are given back before the program is interrupted.
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG);
        quiet.c_cc[VMIN] = 1;
        quiet.c_cc[VTIME] = 0;
        tcsetattr(fd_, TCSAFLUSH, &quiet);
    }
    ~TTerminal()
    {
        Restore();
        Close();
    }
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;

    void Write(std::string_view text) const
    {
        while (!text.empty()) {
            const ssize_t n = write(fd_, text.data(), text.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // The next byte typed, or -1 when the terminal has gone.
    int ReadByte() const
    {
        for (;;) {
            unsigned char byte = 0;
            const ssize_t n = read(fd_, &byte, 1);
            if (n == 1)
                return byte;
            if (n < 0 && errno == EINTR)
                continue;
            return -1;
        }
    }

    void Restore()
    {
        if (fd_ >= 0 && !restored_)
            tcsetattr(fd_, TCSAFLUSH, &saved_);
        restored_ = true;
    }

private:
    void Close()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

    int fd_;
    termios saved_{};
    bool restored_ = false;
};

}  // namespace

bool AskAtTerminal(std::span<const std::string_view> prompts, TTypedKeys& typed)
{
    TTerminal terminal;
    const auto readByte = [&] { return terminal.ReadByte(); };
    typed.lines.reserve(prompts.size());
    for (const std::string_view prompt : prompts) {
        terminal.Write(prompt);
        std::string& key = typed.lines.emplace_back();
        key.reserve(256);  // so that typing seldom leaves copies behind
        const TKeyLineStep step = ReadKeyLine(key, readByte, ControlD);
        if (step == TKeyLineStep::Interrupted) {
            terminal.Restore();
            terminal.Write("\n");
            std::raise(SIGINT);
            // SIGINT is ignored: the question ends unanswered.
            throw EUsageError("no key text: the question was interrupted");
        }
        terminal.Write("\n");
        if (step == TKeyLineStep::Ended)
            return false;
    }
    return true;
}

}  // namespace textcipher

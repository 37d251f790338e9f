#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace platform {

// Base of every failure the program raises. A failure carries its message
// text and nothing else; what() gives the same text (up to a zero byte).
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A stream could not deliver or take what was asked of it.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A text is not a valid integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The message of the exception being handled; call it only inside a catch
// block. Ours carry their message; std::bad_alloc is "Out of memory"; any other
// std::exception gives what(); anything else "Unknown exception".
std::string CurrentExceptionMessage();

// A message as it is shown to the user: with "." appended unless it is empty
// or its last byte is "." or below it in byte order (a space, "!", ")", ",",
// control characters).
std::string MessageWithPeriod(std::string_view message);

}  // namespace platform

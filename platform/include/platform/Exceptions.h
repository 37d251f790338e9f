#pragma once

#include <exception>
#include <string>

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

}  // namespace platform

#pragma once

// Standard input, standard output and key files as file descriptors, moved in
// large blocks (at a Windows console, as UTF-16: FileDescriptors.h). A
// failing read raises EReadError and a failing write EWriteError, each with
// a message naming the cause.

#include "FileDescriptors.h"

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace textcipher {

// Reads a file descriptor into one buffer, reused from record to record,
// and splits it into records ended by a separator. The last record needs no
// separator; an empty input has none. beforeWaiting, where given, is called
// before a read that would wait for input not yet there.
class TRecordReader {
public:
    TRecordReader(int fd, char separator, std::function<void()> beforeWaiting = {});
    TRecordReader(const TRecordReader&) = delete;
    TRecordReader& operator=(const TRecordReader&) = delete;

    // The next record, without its separator, into record: bytes of the
    // reader's buffer, which the caller may change, until the next call;
    // false at the end.
    bool Next(std::span<char>& record);

    // Up to n bytes from where the next record starts, fewer only at the end
    // of the input; valid until the next call. Skip(k) passes over k of them.
    std::string_view Peek(std::size_t n);
    void Skip(std::size_t n);

    // The next record, without its separator, read but left for Next; valid
    // until the next call.
    std::string_view PeekRecord();

private:
    // Reads more after what the buffer holds, making room first when it is
    // full; false at the end of the input.
    bool Fill();

    struct TFree {
        void operator()(char* data) const { std::free(data); }
    };

    TStandardFile file_;
    char separator_;
    std::function<void()> beforeWaiting_;
    std::unique_ptr<char, TFree> buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;  // where the next record starts
    std::size_t end_ = 0;    // how much the buffer holds
};

// Writes to a file descriptor in pieces of one fixed size (PieceSize), each
// as it fills, whatever the writes that fill it; at a console, a character
// cut at a piece's end goes with the next piece. What is pending is not
// written when it goes out of scope: call Flush.
class TOutputFile {
public:
    static constexpr std::size_t PieceSize = 1 << 16;

    explicit TOutputFile(int fd);
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    void Write(std::string_view bytes);
    void Write(char byte) { Write(std::string_view(&byte, 1)); }
    void Flush();

private:
    void WriteAll(std::string_view bytes);

    TStandardFile file_;
    std::unique_ptr<char[]> piece_;
    std::size_t used_ = 0;
};

// How many bytes at the end of bytes begin a UTF-8 character that they do
// not finish: what a piece for the console leaves for the next one.
std::size_t CutCharacter(std::string_view bytes);

// The first line of the file at path, without its line break; none when the
// file has no bytes at all. Raises EUsageError naming the cause when the
// file cannot be read, or saying that it is a folder.
std::optional<std::string> ReadFirstLine(const std::string& path);

}  // namespace textcipher

#pragma once

// Standard input, standard output and key files as file descriptors, moved in
// large blocks. A failing read raises EReadError and a failing write
// EWriteError, each with a message naming the cause.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textcipher {

// Reads a file descriptor in large blocks and splits it into records ended by
// a separator. The last record needs no separator; an empty input has none.
class TRecordReader {
public:
    TRecordReader(int fd, char separator);
    TRecordReader(const TRecordReader&) = delete;
    TRecordReader& operator=(const TRecordReader&) = delete;

    // The next record, without its separator, into record; false at the end.
    bool Next(std::string& record);

private:
    // Reads the next block; false at the end of the input.
    bool Fill();

    int fd_;
    char separator_;
    std::string buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

// Buffers what is written to a file descriptor and writes it in large pieces.
// Nothing is written when it goes out of scope: call Flush.
class TOutputFile {
public:
    explicit TOutputFile(int fd);
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    void Write(std::string_view bytes);
    void Write(char byte) { Write(std::string_view(&byte, 1)); }
    void Flush();

private:
    void WriteAll(std::string_view bytes);

    int fd_;
    std::string buffer_;
};

// The first line of the file at path, without its line break; none when the
// file has no bytes at all. Raises EUsageError naming the cause when the
// file cannot be read (a folder cannot).
std::optional<std::string> ReadFirstLine(const std::string& path);

}  // namespace textcipher

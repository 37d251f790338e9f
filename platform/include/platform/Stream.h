#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* ReadErrorMessage = "Stream read error";
inline constexpr const char* WriteErrorMessage = "Stream write error";

// A sequence of bytes with a current position. Sizes and positions are
// 64-bit, transfer counts 32-bit. A position may be set anywhere; reads there
// deliver nothing.
class TStream {
public:
    virtual ~TStream() = default;

    // Total length in bytes; the position is left as it is.
    virtual std::int64_t Size() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;

    // Copies up to count bytes from the position into buffer, advances the
    // position by as many and returns that number (0 for a count below 1).
    virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
    // Stores up to count bytes at the position, advances the position by as
    // many and returns that number (0 for a count below 1).
    virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;

    // As Read and Write, but a short transfer raises EReadError or
    // EWriteError. What was moved before the failure stays moved.
    void ReadExact(void* buffer, std::int32_t count);
    void WriteExact(const void* buffer, std::int32_t count);

protected:
    TStream() = default;
    TStream(const TStream&) = default;
    TStream& operator=(const TStream&) = default;
};

// An in-memory stream over a byte string (any byte 0-255, zeros included).
// Reads deliver everything that remains up to the count; writes always store
// the whole count, growing the string (a gap before the position is zeros).
class TStringStream final : public TStream {
public:
    explicit TStringStream(std::string data = {}) : data_(std::move(data)), size_(data_.size()) {}

    std::int64_t Size() const override { return static_cast<std::int64_t>(size_); }
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override { position_ = position; }
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;

    // Makes room for size bytes in all, so that writing up to there never
    // reallocates; contents and position stay as they are, and the room is
    // touched only a piece ahead of the writes that fill it.
    void Reserve(std::int64_t size);

    // The whole contents; the rvalue form hands the string over without a copy.
    std::string_view DataString() const& { return {data_.data(), size_}; }
    std::string DataString() &&
    {
        data_.resize(size_);
        return std::move(data_);
    }

private:
    void MakeRoom(std::size_t end);

    // The stream's bytes are data_[0, size_); past them the string may hold
    // zeros, the room the next writes land in.
    std::string data_;
    std::size_t size_;
    std::int64_t position_ = 0;
};

// A stream over bytes held elsewhere, which outlive it: its size is theirs
// and stays so. Reads deliver what remains up to the count; writes store what
// fits before the end and return that count.
class TSpanStream final : public TStream {
public:
    explicit TSpanStream(std::span<char> bytes) : bytes_(bytes) {}

    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override { position_ = position; }
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;

    std::span<char> Bytes() const { return bytes_; }

private:
    std::span<char> bytes_;
    std::int64_t position_ = 0;
};

}  // namespace platform

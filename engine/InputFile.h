#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <streambuf>
#include <string>

// The engine's inputs: the format file, DATA.TXT and the pictures. Each is opened
// only when it is a regular file no larger than the bound of its kind, so that a
// FIFO, a device or a folder named by a setting or a record never blocks the
// engine or fills its memory.
namespace engine {

constexpr std::uint64_t kMaxFormatFileBytes = 1u << 20;  // 1 MB
constexpr std::uint64_t kMaxDataFileBytes = 64u << 20;   // 64 MB
constexpr std::uint64_t kMaxPictureBytes = 16u << 20;    // 16 MB

// what() is UTF-8: the path and, plainly, what is wrong with it.
class InputFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The whole of a format file or a picture. Throws InputFileError when path is
// missing, unreadable, not a regular file or larger than maxBytes.
std::string ReadInputFile(const std::string& path, std::uint64_t maxBytes);

// A data file read through a small buffer, so that it is never held whole.
class InputFile : public std::streambuf {
  public:
    // Throws InputFileError as ReadInputFile does; underflow() throws it on a
    // read error.
    InputFile(const std::string& path, std::uint64_t maxBytes);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

  protected:
    int_type underflow() override;

  private:
    std::string path_;
    int fd_ = -1;
    char buffer_[64 * 1024];
};

// The bound as a person reads it: "64 MB", "512 KB".
std::string SizeText(std::uint64_t bytes);

}  // namespace engine

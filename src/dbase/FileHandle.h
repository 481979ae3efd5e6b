#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kq::dbase {

// An open file descriptor with whole-buffer positioned reads and writes;
// every failure becomes an Error naming the file.
class FileHandle {
  public:
    FileHandle() = default;
    FileHandle(const std::string& path, bool writable, bool create = false);
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // A nameless file in the temporary folder, gone when closed.
    static FileHandle anonymous(const std::string& nameForErrors);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    bool writable() const { return writable_; }

    // Reads up to size bytes; returns how many were there (short at end of file).
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t size) const;
    void readExact(std::uint64_t offset, void* buffer, std::size_t size) const;
    void writeAt(std::uint64_t offset, const void* buffer, std::size_t size);
    std::uint64_t size() const;
    void truncate(std::uint64_t size);
    void sync();
    void close();

  private:
    int fd_ = -1;
    std::string path_;
    bool writable_ = false;
};

}  // namespace kq::dbase

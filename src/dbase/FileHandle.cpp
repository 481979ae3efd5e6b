/*
 * Wraps a POSIX file descriptor so that positioned reads and writes move whole buffers, retry
 * after signal interruptions, and turn each failed system call into an Error that names the file
 * and carries the system's message. The constructor opens or creates a named file, and anonymous
 * makes a nameless temporary one. The move operations hand the descriptor over and set the source
 * to -1, so only one object ever closes it.
 */
#include "dbase/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "dbase/Error.h"

namespace kq::dbase {

namespace {
// Appends strerror(errno) in parentheses, so it must run before anything else can change errno.
std::string systemMessage(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}
}  // namespace

FileHandle::FileHandle(const std::string& path, bool writable, bool create)
    : path_(path), writable_(writable) {
    int flags = (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    // Creating truncates an existing file to zero length instead of failing.
    if (create) flags |= O_CREAT | O_TRUNC;
    fd_ = ::open(path.c_str(), flags, 0644);
    if (fd_ < 0) {
        // A missing file is reported as NotFound so that callers can tell it apart from other open
        // failures.
        ErrorKind kind = errno == ENOENT ? ErrorKind::NotFound : ErrorKind::Io;
        throw Error(kind, path,
                    systemMessage(create ? "cannot create the file" : "cannot open the file"));
    }
}

FileHandle FileHandle::anonymous(const std::string& nameForErrors) {
    FileHandle f;
    std::string dir = std::filesystem::temp_directory_path().string();
    // O_TMPFILE gives a file with no directory entry, so closing the descriptor discards it;
    // nameForErrors only labels errors.
    f.fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (f.fd_ < 0)
        throw Error(ErrorKind::Io, nameForErrors, systemMessage("cannot create a temporary index"));
    f.path_ = nameForErrors;
    f.writable_ = true;
    return f;
}

FileHandle::~FileHandle() { close(); }

FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), writable_(other.writable_) {
    other.fd_ = -1;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        writable_ = other.writable_;
        other.fd_ = -1;
    }
    return *this;
}

std::size_t FileHandle::readAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Error(ErrorKind::Io, path_, systemMessage("read failed"));
        }
        // A zero return means end of file, so the count comes back short and no error is raised.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void FileHandle::readExact(std::uint64_t offset, void* buffer, std::size_t size) const {
    // readAt stops at end of file, so a short count means the file ends inside the requested
    // range, which is reported as Damaged.
    if (readAt(offset, buffer, size) != size)
        throw Error(ErrorKind::Damaged, path_,
                    "file is truncated (read of " + std::to_string(size) + " bytes at offset " +
                        std::to_string(offset) + " reached its end)");
}

void FileHandle::writeAt(std::uint64_t offset, const void* buffer, std::size_t size) {
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Error(ErrorKind::Io, path_, systemMessage("write failed"));
        }
        done += static_cast<std::size_t>(n);
    }
}

std::uint64_t FileHandle::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw Error(ErrorKind::Io, path_, systemMessage("cannot read the file size"));
    return static_cast<std::uint64_t>(st.st_size);
}

void FileHandle::truncate(std::uint64_t size) {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        throw Error(ErrorKind::Io, path_, systemMessage("cannot change the file size"));
}

void FileHandle::sync() {
    // The result of fdatasync is ignored, and a closed handle is skipped.
    if (fd_ >= 0) ::fdatasync(fd_);
}

void FileHandle::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace kq::dbase

// Advisory file lock for the store's single writer.
#include "platform/store/WriterLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace bb {

WriterLock::~WriterLock() {
    Release();
}

WriterLock::WriterLock(WriterLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

WriterLock::Outcome WriterLock::Acquire(const std::filesystem::path& file, std::string& detail) {
    Release();
    const std::string lockPath = file.string() + ".lock";
    // Close-on-exec: a program the game starts (the web-address opener) must not keep the lock.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        detail = lockPath + ": " + std::strerror(errno);
        return Outcome::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            char text[32] = {};
            const ssize_t n = pread(fd, text, sizeof text - 1, 0);
            detail = n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string("unknown");
            while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' '))
                detail.pop_back();
        } else {
            detail = lockPath + ": " + std::strerror(error);
        }
        close(fd);
        return error == EWOULDBLOCK ? Outcome::HeldByOther : Outcome::Unavailable;
    }
    // The holder's id is only for the message a second copy shows.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 ||
        pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock itself holds; only the note of who holds it is missing.
    }
    fd_ = fd;
    return Outcome::Held;
}

void WriterLock::Release() {
    if (fd_ >= 0) {
        close(fd_);  // closing drops the lock
        fd_ = -1;
    }
}

}  // namespace bb

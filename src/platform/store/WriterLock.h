// The one-writer rule of a store file: an advisory lock held for as long as a copy writes it.
#pragma once

#include <filesystem>
#include <string>

namespace bb {

/// An exclusive lock on `<file>.lock`. The kernel drops it when the holder exits, however it
/// ends, so a killed game never leaves its store locked.
class WriterLock {
  public:
    enum class Outcome { Held, HeldByOther, Unavailable };

    WriterLock() = default;
    ~WriterLock();
    WriterLock(WriterLock&& other) noexcept;
    WriterLock& operator=(WriterLock&& other) noexcept;
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    /// Tries once, without waiting. HeldByOther sets `detail` to the holder's process id as
    /// written in the lock file; Unavailable sets it to why the lock file could not be used.
    Outcome Acquire(const std::filesystem::path& file, std::string& detail);
    void Release();
    bool IsHeld() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace bb

// The debug log: info, warning and error lines to standard error and a log file, with capture
// sinks for tests.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// The process-wide debug log. Lines go to standard error unless muted, and to every open capture.
class Log {
  public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Stops (or resumes) echoing to standard error; captures still see every line.
    static void SetEchoToStderr(bool echo);
    /// Lowest level echoed to standard error (captures see all levels).
    static void SetEchoLevel(LogLevel level);

    /// From now on every line, of every level, also goes to `file`; the lines written before it
    /// opened (the first few hundred) go first. A file already there is kept beside it as
    /// NAME.previous, so the run before a crash can still be read. False (and a warning) when
    /// it cannot be written.
    static bool OpenFile(const std::filesystem::path& file);
    /// Flushes and closes the log file; lines written before the next OpenFile are held again.
    static void CloseFile();
};

/// Records every line written while it lives. Nesting is allowed; each capture sees all lines.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    /// True when a line with exactly this text was written.
    bool Contains(std::string_view text) const;
    /// True when some line contains this text as a part.
    bool ContainsPart(std::string_view part) const;
    /// Number of lines with exactly this text.
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace bb

// Debug log: writes to stderr and the log file and fans out to the open captures.
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace bb {
namespace {

// Lines written before the log file opens (settings, the window) are kept for it, up to this many.
constexpr size_t kEarlyLines = 500;

// The state behind every Log call. Captures are borrowed pointers that LogCapture objects add and
// remove themselves; `early` fills only while `file` is null.
struct LogState {
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
    std::vector<LogCapture*> captures;
    std::FILE* file = nullptr;
    std::vector<std::string> early;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    // Relies on the enum order Info, Warning, Error. The level limits only the echo, not the file
    // or the captures.
    if (state.echo && level >= state.echoLevel) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (state.file != nullptr) {
        std::fprintf(state.file, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()),
                     text.data());
        // A line on disk at once: the log is read after the crashes it is kept for.
        std::fflush(state.file);
    } else if (state.early.size() < kEarlyLines) {
        // Stored with its prefix, so OpenFile can print it unchanged. Once the buffer is full,
        // later lines are dropped from it and the first ones stay.
        state.early.push_back(Prefix(level) + std::string(text));
    }
    for (LogCapture* capture : state.captures) {
        // Captures get the bare text, so a search must leave out "warning: " and "error: ".
        capture->lines_.push_back(LogLine{level, std::string(text)});
    }
}

void Log::SetEchoToStderr(bool echo) {
    State().echo = echo;
}
void Log::SetEchoLevel(LogLevel level) {
    State().echoLevel = level;
}

bool Log::OpenFile(const std::filesystem::path& file) {
    // Closing first flushes the old log before its file may be renamed, and leaves no file set if
    // opening the new one fails.
    CloseFile();
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    if (std::filesystem::exists(file, ec)) {
        std::filesystem::path previous = file;
        // Appends to the file name: "run.log" becomes "run.log.previous", replacing an older one
        // on POSIX systems.
        previous += ".previous";
        std::filesystem::rename(file, previous, ec);
    }
    // The "e" is a glibc extension that closes the file on exec, so started programs do not
    // inherit it.
    std::FILE* out = std::fopen(file.c_str(), "we");
    if (out == nullptr) {
        // With no file set, this warning also joins the early lines and reaches the next log that
        // does open.
        Warning("log file " + file.string() +
                ": cannot be written; the log goes to the terminal only");
        return false;
    }
    LogState& state = State();
    // Written before `file` is set, so held lines come ahead of new ones; clearing them keeps a
    // later OpenFile from repeating them.
    for (const std::string& line : state.early)
        std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
    state.early.clear();
    state.file = out;
    return true;
}

void Log::CloseFile() {
    LogState& state = State();
    if (state.file != nullptr) {
        std::fclose(state.file);
        // Null sends later lines back to the early buffer and makes a second CloseFile do nothing.
        state.file = nullptr;
    }
}

LogCapture::LogCapture() {
    // The log keeps this object's address, so the object must stay in place until its destructor
    // takes the address out again.
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::ContainsPart(std::string_view part) const {
    // Matches within one line only; text split over two log calls is not found.
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace bb

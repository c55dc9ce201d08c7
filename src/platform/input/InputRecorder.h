// Records the device input of a run as an input script, so a headless run can replay it.
#pragma once

#include <memory>
#include <string>

namespace bb {

class Engine;

/// Writes every device event (keys, mouse, touches) of an engine's input registry to a file,
/// one `at N ...` line each, in the form InputScript reads. Events of other sources (a replayed
/// script) are not written, so recording a replay does not double it. Each frame's lines reach
/// the file before the frame's Update runs, so a crash loses nothing recorded so far.
class InputRecorder {
  public:
    /// Opens `path` (replacing any file there), writes the header and records from the next
    /// BeginFrame on; start it before the first frame for a replay that lines up. Returns
    /// nullptr with `error` naming the file when it cannot be written.
    static std::unique_ptr<InputRecorder> Start(Engine& engine, const std::string& path,
                                                std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Ends the file with `at N quit` (N the last frame recorded), so the replay stops where the
    /// recording did, and closes it. Needs nothing of the engine, which may be gone already.
    /// Later calls do nothing.
    void Finish();

  private:
    class Writer;
    explicit InputRecorder(std::shared_ptr<Writer> writer);
    std::shared_ptr<Writer> writer_;
};

}  // namespace bb

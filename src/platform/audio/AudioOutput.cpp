// The silent, recording output.
#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace bb {

int RecordingOutput::FramesWanted(double realDt) {
    // Carry the fraction so that many short frames add up to the exact time.
    owed_ += std::max(0.0, realDt) * rate_;
    double whole = std::floor(owed_);
    owed_ -= whole;
    return static_cast<int>(whole);
}

void RecordingOutput::Write(const float* frames, int count) {
    written_ += static_cast<uint64_t>(count);
    if (capture_)
        captured_.insert(captured_.end(), frames, frames + 2 * static_cast<size_t>(count));
}

void RecordingOutput::Note(const AudioEvent& e) {
    if (events_.size() == kMaxEvents)
        events_.pop_front();
    events_.push_back(e);
}

std::vector<AudioEvent> RecordingOutput::EventsOf(AudioEvent::Kind kind,
                                                  const std::string& clip) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_) {
        if (e.kind == kind && (clip.empty() || e.clip == clip))
            out.push_back(e);
    }
    return out;
}

}  // namespace bb

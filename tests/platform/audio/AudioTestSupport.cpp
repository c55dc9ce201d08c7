// WAV bytes for the clip loading tests.
#include "platform/audio/AudioTestSupport.h"

namespace bb::test {
namespace {
// Writes the lowest byte first, as WAV needs, whatever the host's byte order: 44100 (0xAC44) in
// two bytes becomes 44 AC.
void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

std::string Pcm16(const std::vector<int16_t>& samples) {
    std::string out;
    for (int16_t s : samples)
        Put(out, static_cast<uint16_t>(s), 2);
    return out;
}

std::string WavBytes(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                     const std::string& data) {
    std::string fmt;
    Put(fmt, format, 2);
    Put(fmt, channels, 2);
    Put(fmt, rate, 4);
    // Bytes per second, for example 44100 * 2 * 16 / 8 = 176400; the next field is the bytes per
    // frame, here 4.
    Put(fmt, rate * channels * bits / 8, 4);
    Put(fmt, static_cast<uint32_t>(channels * bits / 8), 2);
    Put(fmt, bits, 2);
    std::string body = "WAVE";
    body += "fmt ";
    Put(body, static_cast<uint32_t>(fmt.size()), 4);
    body += fmt;
    body += "data";
    Put(body, static_cast<uint32_t>(data.size()), 4);
    body += data;
    std::string out = "RIFF";
    // The RIFF size leaves out the tag and itself but includes "WAVE": 8 data bytes give 4 + 24 +
    // 8 + 8 = 44.
    Put(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

}  // namespace bb::test

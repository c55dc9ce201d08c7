// WAV reading and the clip cache.
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <map>

#include "platform/core/Assets.h"

namespace bb {
namespace {

// Turns WAV bytes into immutable clips and shares one clip per full file path. Load checks the
// name, looks in the cache, and on a miss reads the file and hands its bytes to FromWav, which
// walks the chunks with U32 and U16 and builds the clip. A failure leaves as LoadError before
// anything is stored, so the next Load of that name tries again. The cache owns its clips and
// nothing here removes them.
uint32_t U32(const std::string& b, size_t at) {
    auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])); };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}
uint16_t U16(const std::string& b, size_t at) {
    // The step through uint8_t keeps a signed char from sign-extending and flooding the upper
    // bits. Bytes 0x34 0x12 give 0x1234.
    auto u = [&](size_t i) { return static_cast<uint16_t>(static_cast<uint8_t>(b[at + i])); };
    return static_cast<uint16_t>(u(0) | (u(1) << 8));
}

// Names become paths: only plain segments of letters, digits, '_' and '-', so no name can
// leave the sounds folder.
bool IsPlainName(const std::string& name) {
    // With both ends checked here and doubled slashes refused below, each segment has at least one
    // character: "ui/click" passes, "/click" and "ui//click" do not.
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    char prev = 0;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '/';
        if (!ok || (c == '/' && prev == '/'))
            return false;
        prev = c;
    }
    return true;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
    // Drops a trailing partial frame so that every frame has a sample for each channel: 7 stereo
    // samples become 6. The channel count is a divisor here and in Frames(), so it must not be
    // zero.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(const std::string& b, const std::string& name,
                                                    const std::string& label) {
    auto fail = [&](const std::string& why) -> void { throw LoadError(label + ": " + why); };
    // The length test comes first because compare throws out_of_range when its start lies past the
    // end of the string.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        fail("not a WAV file (no RIFF/WAVE header)");
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t size = U32(b, at + 4);
        size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, whereas
        // body + size could overflow where size_t is 32 bits.
        if (size > b.size() - body)
            fail("truncated '" + id + "' chunk");
        if (id == "fmt ") {
            if (size < 16)
                fail("format chunk too short");
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            bits = U16(b, body + 14);
            // The sub-format code takes bytes 24 and 25 of the chunk, hence at least 26 bytes.
            if (format == kFormatExtensible && size >= 26)
                format = U16(b, body + 24);  // the sub-format's leading code
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                fail("data before the format chunk");
            if (format != kFormatPcm || bits != 16) {
                fail("unsupported format (code " + std::to_string(format) + ", " +
                     std::to_string(bits) + "-bit); need 16-bit PCM");
            }
            if (channels != 1 && channels != 2) {
                fail("unsupported format (" + std::to_string(channels) +
                     " channels); need mono or stereo");
            }
            if (rate < 1000 || rate > 192000)
                fail("unsupported sample rate " + std::to_string(rate));
            // An odd last byte is left out: a 5-byte chunk gives 2 samples.
            std::vector<int16_t> samples(size / 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<int16_t>(U16(b, body + 2 * i));
            return std::make_shared<AudioClip>(name, static_cast<int>(rate), channels,
                                               std::move(samples));
        }
        // A 5-byte chunk advances by 8 + 5 + 1 = 14 bytes from its header.
        at = body + size + (size & 1u);  // chunks are padded to even length
    }
    fail(haveFormat ? "no data chunk" : "no format chunk");
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& name) {
    if (!IsPlainName(name))
        throw LoadError("audio clip '" + name + "': not a clip name (letters, digits, _ - /)");
    std::string relative = PathOf(name);
    // Keyed by the full path, so a test that moves the asset root sees its own files.
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    std::string key = Assets::Path(relative).string();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::optional<std::string> bytes = Assets::ReadText(relative);
    if (!bytes)
        throw LoadError("audio clip '" + name + "': " + relative + " not found");
    auto clip = FromWav(*bytes, name, "audio clip '" + name + "': " + relative);
    cache[key] = clip;
    return clip;
}

}  // namespace bb

// Reads clip files: length, loop, part tracks, events and root motion.
#include <algorithm>

#include "platform/anim/AnimJson.h"
#include "platform/anim/AnimReaders.h"

namespace bb {
using namespace animjson;

namespace {

// Keys as [{"time": t, "value": [x, y, z]}, ...], times rising within the clip.
template <class Key, class Convert>
std::vector<Key> ReadKeys(const Json& j, float length, Convert convert) {
    // An empty list is refused, so a key vector is empty only where the file leaves it out.
    // ReadTrack relies on this.
    if (!j.is_array() || j.empty())
        ThrowExpected("a list of keys [{\"time\": t, \"value\": [x, y, z]}, ...]", j);
    std::vector<Key> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        // The Within labels nest, so an error can be placed by track, channel and key.
        Within("key " + std::to_string(i), [&] {
            const Json& k = j[i];
            RequireObject(k, "{\"time\": t, \"value\": [x, y, z]}");
            CheckKeys(k, {"time", "value"});
            float time = RequiredNumber(k, "time");
            // Both ends count as inside: keys at 0 and at the clip's full length are accepted.
            if (time < 0 || time > length) {
                throw LoadError("'time': " + k["time"].dump() + " is outside the clip (0 to " +
                                Json(length).dump() + ")");
            }
            // Times must strictly rise, so 0, 0.5, 0.5 fails at the third key. Neighbouring keys
            // therefore never have a gap of zero between them.
            if (!keys.empty() && time <= keys.back().time)
                throw LoadError("'time': keys must be in rising time order");
            if (!k.contains("value"))
                throw LoadError("missing 'value'");
            Vec4 v = Within("'value'", [&] { return ReadFloats(k["value"], 3, "[x, y, z]"); });
            keys.push_back(Key{time, convert(Vec3(v.x, v.y, v.z))});
        });
    }
    return keys;
}

ClipTrack ReadTrack(const Json& j, const std::string& path, float length) {
    RequireObject(j, "a track {\"rotation\": [...], \"position\": [...]}");
    CheckKeys(j, {"rotation", "position", "relative"});
    ClipTrack track;
    track.path = path;
    track.relative = Bool(j, "relative", false);
    if (j.contains("rotation")) {
        track.rotation = Within("'rotation'", [&] {
            // The file gives rotations as Euler angles; they become quaternions once, at load, so
            // playback interpolates quaternions only.
            return ReadKeys<QuatKey>(j["rotation"], length,
                                     [](const Vec3& euler) { return Math::Euler(euler); });
        });
    }
    if (j.contains("position")) {
        track.position = Within("'position'", [&] {
            return ReadKeys<Vec3Key>(j["position"], length, [](const Vec3& p) { return p; });
        });
    }
    // Reached when neither channel is given, since ReadKeys has already refused an empty list. It
    // keeps out a track that would claim a part and never move it.
    if (track.rotation.empty() && track.position.empty())
        throw LoadError("a track needs 'rotation' or 'position' keys");
    return track;
}

ClipEvent ReadEvent(const Json& j, float length) {
    RequireObject(j, "an event {\"time\": t, \"op\": name}");
    CheckKeys(j, {"time", "op", "arg"});
    ClipEvent e;
    e.time = RequiredNumber(j, "time");
    // An event at the full length is allowed. CollectEvents then gets at = 1 and reports it when
    // the first pass ends, even in a clip that does not loop.
    if (e.time < 0 || e.time > length) {
        throw LoadError("'time': " + j["time"].dump() + " is outside the clip (0 to " +
                        Json(length).dump() + ")");
    }
    e.op = RequiredText(j, "op");
    if (j.contains("arg")) {
        // The value stays JSON because the operation's argument kind is not known at load;
        // Dispatch converts it for each component that receives the event.
        e.arg = j["arg"];
        Within("'arg'", [&] {
            // Called for its range check alone; the result is dropped. Dispatch later reads the
            // same number as a float or an int.
            if (e.arg.is_number())
                JsonFloat(e.arg, "a number within a float's range");
            else if (!e.arg.is_boolean() && !e.arg.is_string())
                ThrowExpected("a number, true/false or a text", e.arg);
        });
    }
    return e;
}

void ReadRootMotion(const Json& j, AnimationClip& clip) {
    RequireObject(j, "{\"velocity\": [x, y, z]} or {\"positions\": [keys]}");
    CheckKeys(j, {"velocity", "positions"});
    // Equal answers mean both or neither was given, and one test refuses the two cases.
    if (j.contains("velocity") == j.contains("positions"))
        throw LoadError("give either 'velocity' or 'positions'");
    clip.hasRootMotion = true;
    if (j.contains("velocity")) {
        Vec4 v = Within("'velocity'", [&] { return ReadFloats(j["velocity"], 3, "[x, y, z]"); });
        clip.rootVelocity = Vec3(v.x, v.y, v.z);
    } else {
        clip.rootPositions = Within("'positions'", [&] {
            return ReadKeys<Vec3Key>(j["positions"], clip.length, [](const Vec3& p) { return p; });
        });
    }
}

}  // namespace

// Builds a complete clip or throws a LoadError. The length is read first because tracks, events
// and root motion keys are all checked against it.
std::shared_ptr<AnimationClip> ReadClip(const Json& doc, const std::string& name) {
    RequireObject(doc, "a clip object at the top");
    CheckKeys(doc, {"length", "loop", "tracks", "events", "rootMotion"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = RequiredNumber(doc, "length");
    // Playback divides by the length, so zero must not get through. The negated form would also
    // refuse a NaN.
    if (!(clip->length > 0))
        throw LoadError("'length': must be above 0 seconds, got " + doc["length"].dump());
    clip->loop = Bool(doc, "loop", false);
    if (doc.contains("tracks")) {
        const Json& tracks = doc["tracks"];
        Within("'tracks'", [&] { RequireObject(tracks, "an object of tracks by part path"); });
        for (auto it = tracks.begin(); it != tracks.end(); ++it) {
            // The order of tracks matters from here on: each motion's slots are matched to them by
            // index.
            clip->tracks.push_back(Within("track " + Quoted(it.key()), [&] {
                return ReadTrack(it.value(), it.key(), clip->length);
            }));
        }
    }
    if (doc.contains("events")) {
        const Json& events = doc["events"];
        if (!events.is_array())
            Within("'events'", [&] { ThrowExpected("a list of events", events); });
        for (size_t i = 0; i < events.size(); ++i) {
            clip->events.push_back(Within("event " + std::to_string(i),
                                          [&] { return ReadEvent(events[i], clip->length); }));
        }
        // Events may be written in any order. The stable sort keeps those with the same time in
        // file order, which is also the order they fire in.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    if (doc.contains("rootMotion"))
        Within("'rootMotion'", [&] { ReadRootMotion(doc["rootMotion"], *clip); });
    return clip;
}

}  // namespace bb

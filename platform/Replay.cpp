/*
 * Turns a Replay into bytes and back, and refuses bytes that do not hold one. encode() writes the
 * fields through Writer and decode() reads them in the same order through Reader, so a change to
 * one side needs the same change in the other. decode() checks size, magic, format and checksum
 * before it parses. From there a failure sticks in Reader and later reads give zeros or empty
 * values, which lets the parser run on to its next test and report the first reason. The functions
 * at the end name the build and say whose floats agree.
 */
#include "platform/Replay.h"

#include <array>
#include <cstring>

namespace fh {

namespace {

// An array without a terminating zero, so sizeof is exactly the 4 bytes written and also the
// offset of the format byte.
constexpr char kMagic[4] = {'F', 'H', 'R', 'P'};

// A float's bits (the web build's standard library has no std::bit_cast).
uint32_t bitsOf(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
float floatOf(uint32_t u) {
    float f = 0;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

class Writer {
public:
    void byte(uint8_t b) { out_.push_back(char(b)); }
    // Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(uint8_t(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f32(float v) { u32(bitsOf(v)); }
    // Seven bits to a byte, lowest group first, with the high bit set while more follow: 300
    // becomes AC 02, and values below 128 take one byte.
    void varint(uint64_t v) {
        while (v >= 0x80) {
            byte(uint8_t(v) | 0x80);
            v >>= 7;
        }
        byte(uint8_t(v));
    }
    // Small signed numbers in few bytes (zigzag).
    void svarint(int32_t v) { varint((uint32_t(v) << 1) ^ uint32_t(v >> 31)); }
    void str(std::string_view s) {
        varint(s.size());
        out_.append(s);
    }
    // Handed out by reference so that encode() can take the checksum of what is written so far and
    // then move the string out.
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

// Reads from untrusted bytes: every read checks what is left, and the first
// failure sticks with its reason.
class Reader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : in_(bytes) {}
    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    size_t left() const { return in_.size() - at_; }
    // Keeps the first reason, as later ones mostly follow from it. The reason must not be empty,
    // because ok() takes an empty one for success.
    void fail(std::string why) {
        if (why_.empty()) why_ = std::move(why);
    }

    // After a failure this gives 0 without moving on. A zero has no continuation bit, so varint()
    // ends at once as well.
    uint8_t byte() {
        if (!ok()) return 0;
        if (left() < 1) {
            fail("the file ends too early (cut?)");
            return 0;
        }
        return uint8_t(in_[at_++]);
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
        return v;
    }
    int32_t i32() { return int32_t(u32()); }
    float f32() { return floatOf(u32()); }
    uint64_t varint() {
        uint64_t v = 0;
        // Ten bytes at most, with shifts 0 to 63; if the tenth still announces another, the loop
        // ends and the number is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = byte();
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number runs on past 64 bits");
        return 0;
    }
    // Undoes the zigzag, where 0, -1, 1, -2 are stored as 0, 1, 2, 3. The low bit is the sign: for
    // 3, u >> 1 is 1 and the mask is all ones, which gives -2.
    int32_t svarint() {
        const uint64_t z = varint();
        if (z > 0xFFFFFFFFu) fail("a number is past 32 bits");
        const uint32_t u = uint32_t(z);
        return int32_t((u >> 1) ^ (~(u & 1) + 1));
    }
    // A count of things of at least `each` bytes, checked against the bytes left.
    size_t count(size_t each, const char* what) {
        const uint64_t n = varint();
        // Divides instead of multiplying, so a huge n cannot overflow: with 30 bytes left and 3
        // for each thing, 10 pass and 11 fail. A refused count comes back as 0, so the caller's
        // reserve() and loop do nothing.
        if (ok() && n > left() / each) fail(std::string("the count of ") + what + " runs past the end of the file");
        return ok() ? size_t(n) : 0;
    }
    std::string str(const char* what) {
        const uint64_t n = varint();
        if (!ok()) return {};
        if (n > Replay::kMaxString) {
            fail(std::string("a ") + what + " is longer than " + std::to_string(Replay::kMaxString) + " bytes");
            return {};
        }
        // Needed before the substr() below, which would quietly return a shorter string. It also
        // keeps at_ within the input, so left() cannot wrap below zero.
        if (n > left()) {
            fail(std::string("a ") + what + " runs past the end of the file");
            return {};
        }
        std::string s(in_.substr(at_, size_t(n)));
        at_ += size_t(n);
        return s;
    }
private:
    std::string_view in_;
    size_t at_ = 0;
    std::string why_;
};

// A touch takes 18 bytes: finger and phase in one each, then four floats. The count and fingerId
// must therefore fit in 0 to 255, and readTouches() accepts no more than kMaxTouches.
void writeTouches(Writer& w, const std::vector<Touch>& touches) {
    w.byte(uint8_t(touches.size()));
    for (const Touch& t : touches) {
        w.byte(uint8_t(t.fingerId));
        w.byte(uint8_t(t.phase));
        w.f32(t.position.x);
        w.f32(t.position.y);
        w.f32(t.deltaPosition.x);
        w.f32(t.deltaPosition.y);
    }
}

void readTouches(Reader& r, std::vector<Touch>& touches) {
    const size_t n = r.byte();
    // Refused before resize(), so the count from the file cannot size the list beyond the cap.
    if (n > Replay::kMaxTouches) return r.fail("an event has more than " + std::to_string(Replay::kMaxTouches) + " touches");
    touches.resize(n);
    for (Touch& t : touches) {
        t.fingerId = r.byte();
        const uint8_t phase = r.byte();
        if (phase > uint8_t(TouchPhase::Canceled)) r.fail("a touch has no such phase");
        t.phase = TouchPhase(phase);
        t.position.x = r.f32();
        t.position.y = r.f32();
        t.deltaPosition.x = r.f32();
        t.deltaPosition.y = r.f32();
    }
}

}  // namespace

// CRC-32 a byte at a time over a table built on the first call. The text 123456789 gives CBF43926,
// and empty input gives 0.
uint32_t Replay::checksum(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Bits leave at the low end, so the polynomial stands here in its bit-reversed form
            // and the shifts go right.
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

const char* replayVerdictName(ReplayVerdict v) {
    switch (v) {
        case ReplayVerdict::Win: return "win";
        case ReplayVerdict::Loss: return "loss";
        case ReplayVerdict::Tie: return "tie";
    }
    // Reached for a value outside the enum, which decode() does not let through.
    return "tie";
}

std::string Replay::encode() const {
    Writer w;
    for (char c : kMagic) w.byte(uint8_t(c));
    w.byte(kFormat);
    w.str(version);
    w.str(floatTag);
    w.u32(seed);
    w.f32(fixedFrameTime);
    w.byte(uint8_t(scene));
    w.byte(adMode);
    w.byte(analyticsMode);
    w.varint(uint32_t(screenWidth));
    w.varint(uint32_t(screenHeight));

    // Written in the order given. decode() demands strictly rising keys, so the store must already
    // be sorted and free of duplicates.
    w.varint(store.size());
    for (const ReplayValue& v : store) {
        w.str(v.key);
        w.byte(v.isString ? 1 : 0);
        if (v.isString) w.str(v.text);
        else w.i32(v.number);
    }

    w.varint(events.size());
    uint32_t frame = 0;
    for (const ReplayEvent& e : events) {
        // Events at frames 5, 5 and 12 are stored as 5, 0 and 7. They must be in frame order:
        // going from 5 back to 3 would wrap to 4294967294, which decode() refuses.
        w.varint(e.frame - frame);
        frame = e.frame;
        w.byte(uint8_t(e.kind));
        // What follows the kind byte depends on the kind alone and carries no length, so a reader
        // cannot skip a kind it does not know. A new kind needs a case here and a matching one in
        // decode().
        switch (e.kind) {
            case ReplayEventKind::FrameTime: w.f32(e.value); break;
            case ReplayEventKind::Axis:
            case ReplayEventKind::Slide:
                w.svarint(e.a);
                w.f32(e.value);
                break;
            case ReplayEventKind::Touches: writeTouches(w, e.touches); break;
            case ReplayEventKind::Press:
            case ReplayEventKind::Release:
            case ReplayEventKind::Click:
            case ReplayEventKind::AdEnd:
            case ReplayEventKind::InView:
            case ReplayEventKind::TouchScreen: w.svarint(e.a); break;
            case ReplayEventKind::Focus:
            case ReplayEventKind::ScreenSize:
                w.svarint(e.a);
                w.svarint(e.b);
                break;
            case ReplayEventKind::Type:
                w.svarint(e.a);
                w.str(e.text);
                break;
            case ReplayEventKind::Line: w.str(e.text); break;
            case ReplayEventKind::Quit: break;
        }
    }

    w.varint(frames);
    w.varint(duels.size());
    for (const ReplayDuel& d : duels) {
        w.byte(uint8_t(d.verdict));
        w.svarint(d.player);
        w.svarint(d.opponent);
    }
    w.u32(storeDigest);
    // Covers everything before it, the magic and the format byte included. The sum is taken before
    // u32() appends its own four bytes.
    w.u32(Replay::checksum(w.bytes()));
    // bytes() returns a reference, so without the move the whole string would be copied.
    return std::move(w.bytes());
}

bool Replay::decode(std::string_view bytes, Replay& out, std::string& why) {
    // Cleared first, so the early refusals below also leave an empty Replay and not the caller's
    // old contents. why is written on failure only.
    out = Replay{};
    if (bytes.size() > kMaxBytes) {
        why = "the file is larger than a replay can be (" + std::to_string(bytes.size()) + " bytes, at most " +
              std::to_string(kMaxBytes) + ")";
        return false;
    }
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a replay (no FHRP at its start)";
        return false;
    }
    // 9 bytes: magic, format and checksum. From here on the format byte exists and the last four
    // bytes do not overlap it.
    if (bytes.size() < sizeof kMagic + 1 + 4) {
        why = "the file ends too early (cut?)";
        return false;
    }
    const uint8_t format = uint8_t(bytes[sizeof kMagic]);
    // Tested before the checksum, so a replay of another format is reported as such and not as
    // damaged.
    if (format != kFormat) {
        why = "a replay of format " + std::to_string(format) + ", this game reads format " + std::to_string(kFormat);
        return false;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    // A matching sum says the bytes arrived as written, not that the fields make sense, so the
    // ranges are still tested below.
    if (tail.u32() != Replay::checksum(body)) {
        why = "the file is damaged or cut (its checksum does not match)";
        return false;
    }

    Reader r(body.substr(sizeof kMagic + 1));
    out.version = r.str("version");
    out.floatTag = r.str("build tag");
    out.seed = r.u32();
    out.fixedFrameTime = r.f32();
    // Written as a negated range because comparisons with NaN are false: a NaN fails here, while
    // testing for <= 0 or > 1 would let it pass.
    if (r.ok() && !(out.fixedFrameTime > 0 && out.fixedFrameTime <= 1)) r.fail("its frame time is not a time");
    out.scene = r.byte();
    if (r.ok() && out.scene > 3) r.fail("it starts in no scene of the game");
    out.adMode = r.byte();
    out.analyticsMode = r.byte();
    if (r.ok() && (out.adMode > 3 || out.analyticsMode > 2)) r.fail("its ad or analytics setting is unknown");
    const uint64_t sw = r.varint(), sh = r.varint();
    // Compared while still 64 bits wide: 4294967297 would turn into 1 in the casts below and look
    // like a valid width.
    if (r.ok() && (sw < 1 || sh < 1 || sw > 16384 || sh > 16384)) r.fail("its screen size is not a screen's");
    out.screenWidth = int32_t(sw);
    out.screenHeight = int32_t(sh);

    // The smallest stored value takes 3 bytes: an empty key's length, the type and an empty
    // string's length.
    const size_t values = r.count(3, "stored values");
    out.store.reserve(values);
    for (size_t i = 0; i < values && r.ok(); ++i) {
        ReplayValue v;
        v.key = r.str("key");
        const uint8_t type = r.byte();
        if (type > 1) r.fail("a stored value is of no known type");
        v.isString = type == 1;
        if (v.isString) v.text = r.str("stored string");
        else v.number = r.i32();
        // Strictly rising, so a repeated key is refused along with a misplaced one.
        if (r.ok() && !out.store.empty() && out.store.back().key >= v.key) r.fail("the stored keys are out of order");
        out.store.push_back(std::move(v));
    }

    // The smallest event takes 2 bytes, a frame delta and a kind, as Quit does.
    const size_t events = r.count(2, "events");
    out.events.reserve(events);
    uint64_t frame = 0;
    for (size_t i = 0; i < events && r.ok(); ++i) {
        ReplayEvent e;
        const uint64_t delta = r.varint();
        // delta is tested alone first, so the sum in the second test cannot wrap around 64 bits.
        if (delta > kMaxFrames || frame + delta > kMaxFrames) r.fail("an event lies past the last frame a replay can have");
        frame += delta;
        e.frame = uint32_t(frame);
        const uint8_t kind = r.byte();
        if (r.ok() && kind >= kReplayEventKinds) r.fail("an event of unknown kind " + std::to_string(kind));
        e.kind = ReplayEventKind(kind);
        // Leaves before the switch, so an event with a bad frame or kind is not interpreted or
        // stored.
        if (!r.ok()) break;
        switch (e.kind) {
            case ReplayEventKind::FrameTime:
                e.value = r.f32();
                // Unlike the fixed frame time in the header, 0 is allowed here; a NaN is refused
                // in the same way.
                if (r.ok() && !(e.value >= 0 && e.value <= 1)) r.fail("a frame time is not a time");
                break;
            case ReplayEventKind::Axis:
            case ReplayEventKind::Slide:
                e.a = r.svarint();
                e.value = r.f32();
                // The two axes are numbered 0 and 1. For a Slide, a is a place among the scene's
                // sliders, and the file does not say how many there are.
                if (r.ok() && e.kind == ReplayEventKind::Axis && (e.a < 0 || e.a > 1)) r.fail("an axis of no name");
                break;
            case ReplayEventKind::Touches: readTouches(r, e.touches); break;
            case ReplayEventKind::Press:
            case ReplayEventKind::Release:
            case ReplayEventKind::Click:
            case ReplayEventKind::AdEnd:
            case ReplayEventKind::InView:
            case ReplayEventKind::TouchScreen: e.a = r.svarint(); break;
            case ReplayEventKind::Focus:
            case ReplayEventKind::ScreenSize:
                e.a = r.svarint();
                e.b = r.svarint();
                if (r.ok() && e.kind == ReplayEventKind::ScreenSize && (e.a < 1 || e.b < 1 || e.a > 16384 || e.b > 16384))
                    r.fail("a screen size is not a screen's");
                break;
            case ReplayEventKind::Type:
                e.a = r.svarint();
                e.text = r.str("typed text");
                break;
            case ReplayEventKind::Line: e.text = r.str("line"); break;
            case ReplayEventKind::Quit: break;
        }
        out.events.push_back(std::move(e));
    }

    const uint64_t frames = r.varint();
    if (r.ok() && frames > kMaxFrames)
        r.fail("it runs longer than a replay can (" + std::to_string(kMaxFrames) + " frames)");
    // frame now holds the last event's frame, or 0 without events. Equality is allowed, since an
    // event's number counts the frames run before it: one at 100 fits a run of 100.
    if (r.ok() && frames < frame) r.fail("its events lie past its last frame");
    out.frames = uint32_t(frames);
    // The smallest duel takes 3 bytes: the verdict and two scores of one byte each.
    const size_t duels = r.count(3, "duels");
    out.duels.reserve(duels);
    for (size_t i = 0; i < duels && r.ok(); ++i) {
        ReplayDuel d;
        const uint8_t verdict = r.byte();
        if (verdict > uint8_t(ReplayVerdict::Tie)) r.fail("a duel with no known verdict");
        d.verdict = ReplayVerdict(verdict);
        d.player = r.svarint();
        d.opponent = r.svarint();
        out.duels.push_back(d);
    }
    out.storeDigest = r.u32();
    // The fields must end exactly where the checksum starts; left-over bytes mean that a count or
    // a length was wrong.
    if (r.ok() && r.left() != 0) r.fail("there are " + std::to_string(r.left()) + " bytes past its end");
    // The failures since the header meet here. out is emptied again because it may be half filled
    // by now.
    if (!r.ok()) {
        why = r.why();
        out = Replay{};
        return false;
    }
    return true;
}

const char* gameVersion() { return FH_GAME_VERSION; }

// __GLIBC__ comes from the C library's own headers, not from the compiler, so a standard header
// has to be included above these tests.
const char* floatTag() {
#if defined(__EMSCRIPTEN__)
    return "wasm32-emscripten";
#elif defined(__x86_64__) && defined(__GLIBC__)
    return "x86_64-glibc";
#elif defined(__aarch64__) && defined(__GLIBC__)
    return "aarch64-glibc";
#else
    return "other";
#endif
}

bool floatsAgree(std::string_view a, std::string_view b) {
    const auto measured = [](std::string_view t) { return t == "x86_64-glibc" || t == "wasm32-emscripten"; };
    // Equal tags agree whatever they name. Otherwise both must be in the measured pair, so
    // aarch64-glibc agrees with itself alone.
    return a == b || (measured(a) && measured(b));
}

}  // namespace fh

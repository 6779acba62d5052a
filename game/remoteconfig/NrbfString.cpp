/*
 * Wraps one UTF-8 text in a small little-endian record stream and takes it out again. serialize()
 * writes a header, one string record and an end mark; deserialize() walks the same layout through
 * Cursor and stops at the first part that does not fit, giving the reason as text. Both directions
 * check the text with isValidUtf8(), so neither passes on a malformed string. An unset text or an
 * empty byte list is how a caller recognises failure.
 */
#include "game/remoteconfig/NrbfString.h"

#include <limits>

namespace Quindar {

namespace {

constexpr uint8_t headerRecord = 0;
constexpr uint8_t objectStringRecord = 6;
constexpr uint8_t messageEndRecord = 11;
constexpr int32_t rootId = 1;
constexpr int32_t headerId = -1;

// Lowest byte first, whatever the machine's own order: 258 gives 02 01 00 00 and -1 gives FF four
// times. The unsigned copy keeps the shifts of negative values well defined.
void appendInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>((bits >> static_cast<uint32_t>(shift)) & 0xFFu));
}

// A cursor that refuses to read past the end, naming the part it was reading.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> data) : bytes(data) {}

    bool byte(uint8_t& out) {
        if (at >= bytes.size()) return false;
        out = bytes[at++];
        return true;
    }
    bool int32(int32_t& out) {
        // The position does not pass the size, so this difference cannot wrap. A refused read
        // leaves the position where it was.
        if (bytes.size() - at < 4) return false;
        uint32_t value = 0;
        for (uint32_t i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(bytes[at + i]) << (8u * i);
        at += 4;
        out = static_cast<int32_t>(value);
        return true;
    }
    size_t left() const { return bytes.size() - at; }
    // Unlike the other reads this one does not test the length; the caller must compare with
    // left() first. The view points into the input bytes and lives no longer than they do.
    std::string_view take(size_t count) {
        const auto* start = reinterpret_cast<const char*>(bytes.data() + at);
        at += count;
        return {start, count};
    }

private:
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

NrbfString::Read refused(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

}  // namespace

// Accepts exactly the well-formed sequences of one to four bytes; an empty text is valid.
bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t code = 0;
        uint32_t lowest = 0;
        if ((lead & 0xE0u) == 0xC0u) {
            // The lead byte gives the number of bytes to follow, its share of the code bits, and
            // the smallest code that needs this length.
            extra = 1, code = lead & 0x1Fu, lowest = 0x80;
        } else if ((lead & 0xF0u) == 0xE0u) {
            extra = 2, code = lead & 0x0Fu, lowest = 0x800;
        } else if ((lead & 0xF8u) == 0xF0u) {
            extra = 3, code = lead & 0x07u, lowest = 0x10000;
        } else {
            return false;
        }
        // The sequence needs its lead byte plus the extra ones: E2 82 at the end has 2 bytes left
        // where 3 are needed, and is refused.
        if (text.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            // Each following byte adds six bits: E2 82 AC goes from 0x2 over 0x82 to 0x20AC.
            code = (code << 6u) | (next & 0x3Fu);
        }
        // Refuses codes written longer than needed (C0 80 gives 0, below 0x80), codes past the
        // Unicode range, and surrogate halves.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Seven bits per byte, low group first, with the top bit set while more follow: 300 becomes AC 02,
// and 0 is a single 00.
void NrbfString::appendLength(std::vector<uint8_t>& out, uint32_t length) {
    while (length >= 0x80u) {
        out.push_back(static_cast<uint8_t>((length & 0x7Fu) | 0x80u));
        length >>= 7u;
    }
    out.push_back(static_cast<uint8_t>(length));
}

// Both refusals come before any byte is written, so an empty byte list means failure. Even an
// empty text gives 24 bytes: 17 of header, 6 of string record and the end mark.
NrbfString::Written NrbfString::serialize(std::string_view text) {
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return {{}, "the text is longer than 2147483647 bytes"};
    if (!isValidUtf8(text)) return {{}, "the text is not valid UTF-8"};
    Written written;
    std::vector<uint8_t>& out = written.bytes;
    // The frame around the text takes at most 28 bytes, so 32 spare ones avoid a second
    // allocation.
    out.reserve(text.size() + 32);
    out.push_back(headerRecord);
    appendInt32(out, rootId);
    appendInt32(out, headerId);
    appendInt32(out, 1);  // major version
    appendInt32(out, 0);  // minor version
    out.push_back(objectStringRecord);
    appendInt32(out, rootId);
    appendLength(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(messageEndRecord);
    return written;
}

NrbfString::Read NrbfString::deserialize(std::span<const uint8_t> bytes) {
    Cursor in(bytes);
    uint8_t record = 0;
    if (!in.byte(record)) return refused("the data is empty");
    if (record != headerRecord)
        return refused("the first record is of type " + std::to_string(record) +
                       ", not a serialization header (0)");
    int32_t root = 0, header = 0, major = 0, minor = 0;
    // The tests run from left to right, which is also the order of the fields in the data.
    if (!in.int32(root) || !in.int32(header) || !in.int32(major) || !in.int32(minor))
        return refused("the data ends inside the serialization header");
    if (major != 1 || minor != 0)
        return refused("the format version is " + std::to_string(major) + "." + std::to_string(minor) +
                       ", not 1.0");
    if (!in.byte(record)) return refused("the data ends after the serialization header");
    if (record != objectStringRecord)
        return refused("the root record is of type " + std::to_string(record) + ", not a string (6)");
    int32_t objectId = 0;
    if (!in.int32(objectId)) return refused("the data ends inside the string record");
    if (objectId <= 0) return refused("the string has object id " + std::to_string(objectId));
    // The header names the object that is the result; it has to be the one string that follows.
    if (objectId != root)
        return refused("the root id " + std::to_string(root) + " does not name the string (object id " +
                       std::to_string(objectId) + ")");

    uint32_t length = 0;
    // Reads back what appendLength() wrote: AC 02 gives 44, then 2 << 7 added, which is 300.
    for (int group = 0;; ++group) {
        if (group == 5) return refused("the string length prefix is longer than 5 bytes");
        uint8_t part = 0;
        if (!in.byte(part)) return refused("the data ends inside the string length");
        // The fifth group is shifted by 28 bits, so only its lowest three may be set if the length
        // is to stay below 2^31.
        if (group == 4 && (part & 0x7Fu) > 0x07u) return refused("the string length is above 2147483647");
        length |= static_cast<uint32_t>(part & 0x7Fu) << (7u * static_cast<uint32_t>(group));
        if ((part & 0x80u) == 0) break;
    }
    // Must precede take(), which would otherwise read past the end of the input.
    if (length > in.left())
        return refused("the string length " + std::to_string(length) + " runs past the end of the data (" +
                       std::to_string(in.left()) + " bytes left)");
    const std::string_view text = in.take(length);
    if (!isValidUtf8(text)) return refused("the string is not valid UTF-8");
    if (!in.byte(record)) return refused("the data ends before the message end record");
    if (record != messageEndRecord)
        return refused("the record after the string is of type " + std::to_string(record) +
                       ", not a message end (11)");
    // Copies the text out of the input bytes, so the result does not depend on them. Bytes after
    // the end mark are not looked at.
    return {std::string(text), {}};
}

}  // namespace Quindar

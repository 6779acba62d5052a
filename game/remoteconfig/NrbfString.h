// One text in the .NET binary serialization format ([MS-NRBF]): a serialization header, one
// BinaryObjectString and a MessageEnd record. The spreadsheet cache files and the shipped copies
// of the remote documents are stored this way, so files made by other tools of that format read here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quindar {

class NrbfString {
public:
    NrbfString() = delete;

    struct Read {
        std::optional<std::string> text;  // the stored text; unset when the bytes were refused
        std::string reason;               // why they were refused, e.g. "the data ends inside the string"
    };
    struct Written {
        std::vector<uint8_t> bytes;  // empty when the text was refused
        std::string reason;
    };

    // Header (record 0: root id 1, header id -1, version 1.0), record 6 with object id 1 and the
    // UTF-8 bytes behind a 7-bit-encoded length, record 11. Text that is not UTF-8 is refused.
    static Written serialize(std::string_view text);

    // Strict and bounds-checked: the header must name version 1.0 and the string object as its
    // root, the string must be valid UTF-8 and fit in the data, and a MessageEnd must follow it.
    // Bytes after the MessageEnd are not read (a longer earlier file may have left them).
    static Read deserialize(std::span<const uint8_t> bytes);

    // The 7-bit-encoded length prefix alone: 1 to 5 bytes, low groups first.
    static void appendLength(std::vector<uint8_t>& out, uint32_t length);
};

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

}  // namespace Quindar

/*
 * Escapes values for use in a query string and hides a field's value in an address meant for logs;
 * both functions build a new string and keep no state.
 */
#include "engine/net/UrlQuery.h"

namespace engine {

std::string percentEncode(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // Bytes above 0x7F can be negative as plain char, which would break the table index below.
        // As unsigned, '/' (0x2F) gives digits 2 and 15, so "%2F".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[byte >> 4u]);
            out.push_back(hex[byte & 0x0Fu]);
        }
    }
    return out;
}

std::string maskQueryValue(std::string_view url, std::string_view field) {
    const size_t query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    std::string out(url.substr(0, query + 1));
    size_t at = query + 1;
    // With field "key", "?a=1&key=xyz" becomes "?a=1&key=***". Names must match exactly, and every
    // matching field is masked. Reaching url.size() is allowed, so an empty last pair ends the
    // loop normally.
    while (at <= url.size()) {
        size_t end = url.find('&', at);
        if (end == std::string_view::npos) end = url.size();
        const std::string_view pair = url.substr(at, end - at);
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == field) {
            out.append(pair.substr(0, equals + 1)).append("***");
        } else {
            out.append(pair);
        }
        if (end < url.size()) out.push_back('&');
        at = end + 1;
    }
    return out;
}

}  // namespace engine

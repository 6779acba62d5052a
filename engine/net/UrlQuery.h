// Building query strings from values that come from outside (device ids, versions, secrets): every
// value is percent-encoded, so none can add, end or change a query field.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX, upper-case hex.
std::string percentEncode(std::string_view value);

// The address with the value of the query field `field` replaced by "***", for log lines.
std::string maskQueryValue(std::string_view url, std::string_view field);

}  // namespace engine

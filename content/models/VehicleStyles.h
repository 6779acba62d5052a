// The procedural vehicles' proportions and colours by model id, read from data/vehicles.json like
// the rest of the tuning, so a designer reshapes a car or adds one without touching the builder.
#pragma once

#include <filesystem>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/models/VehicleModels.h"

namespace content {

// The file is one JSON object:
//
//   about          text, optional: notes for the designer
//   trafficColors  list of [red, green, blue] from 0 to 255, at least one: the body colours traffic
//                  copies take in turn
//   styles         object: model id -> style; a style holds any VehicleStyle field by name (numbers
//                  for the sizes, true/false for the parts, [red, green, blue] for body, accent,
//                  glass and trim) and an optional "about"; a field left out keeps the builder's
//                  default. A body of "traffic" takes the next traffic colour.
//
// Refused, with "<file>: <place>: <what is wrong>": text that is not JSON, a key given twice, an
// unknown key, a value of the wrong kind, a size not above 0 or a clearance below 0, a shift or a
// centre farther than 50 metres, a colour component outside 0 to 255, more styles than the reader
// takes, no style or no traffic colour.
class VehicleStyles {
public:
    struct Result;

    static Result parse(std::string_view text, const std::string& fileName);
    static Result loadFile(const std::filesystem::path& file);
    // The shipped file, read on first use. Refused, it holds no style and the refusal is logged
    // once and kept for the scene to report.
    static const VehicleStyles& shipped();
    static const std::optional<std::string>& shippedRefusal();

    // The style of a model id, null for an id the file does not name.
    const VehicleStyle* find(std::string_view id) const;
    // The ids in the file's order.
    std::vector<std::string> ids() const;
    const std::vector<glm::vec3>& TrafficColors() const { return trafficColors; }

private:
    std::vector<std::pair<std::string, VehicleStyle>> styles;
    std::vector<glm::vec3> trafficColors;
};

struct VehicleStyles::Result {
    std::optional<VehicleStyles> styles;  // set on success
    std::string error;                    // the one refusal message on failure

    bool ok() const { return styles.has_value(); }
};

}  // namespace content

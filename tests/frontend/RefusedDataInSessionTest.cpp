// The shipped scene refuses track data that names a template the content does not define, before
// any race is played, instead of logging it and racing without those objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/AppPaths.h"
#include "engine/storage/TempDir.h"
#include "frontend/GameSession.h"
#include "game/ads/mediation/QuindarMediation.h"
#include "game/core/GameplayData.h"
#include "game/platform/AppEventHandlerData.h"

namespace {

namespace fs = std::filesystem;

// Each test works on its own copy of the resources, so an edit to track.json never reaches the
// shipped files. The resource directory and the game's singletons are shared by the whole process,
// which is why TearDown puts them back.
class RefusedDataInSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshCopy();
        engine::AppPaths::setResourceDir(resources.path());
    }
    // Also called in the middle of a test: overwrite_existing replaces an edited track.json with
    // the shipped one, where a plain copy would fail on files already there.
    void freshCopy() {
        fs::copy(SLIPSTREAM_RESOURCE_DIR, resources.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        engine::AppPaths::setResourceDir(SLIPSTREAM_RESOURCE_DIR);
        AppEventHandlerData::resetInstance();
        QuindarMediation::reset();
        GameplayData::reset();
    }
    // Rewrites one template name of the copied track.json.
    void renameTemplate(const std::function<void(nlohmann::ordered_json&)>& change) {
        // The temporary streams close at the end of their own statements, so the file is read
        // before it is truncated and fully written before start() opens it. ordered_json keeps the
        // keys in file order.
        const fs::path file = resources.path() / "track.json";
        nlohmann::ordered_json track = nlohmann::ordered_json::parse(std::ifstream(file));
        change(track);
        std::ofstream(file) << track.dump(2);
    }
    // Empty when the session starts, otherwise the refusal's text. Clock and session are new for
    // each call and gone when it returns.
    std::optional<std::string> start() {
        engine::VirtualClock clock;
        frontend::GameSession session(clock);
        return session.start({resources.path() / "scene.json", false});
    }

    TempDir resources;
};

// The unedited copy has to start, or a refusal below would prove nothing about the edit.
TEST_F(RefusedDataInSessionTest, TheShippedDataStarts) {
    EXPECT_EQ(start(), std::nullopt);
}

TEST_F(RefusedDataInSessionTest, AnUnknownTemplateInTheTrackFileIsRefusedWithItsPlace) {
    struct Case {
        std::function<void(nlohmann::ordered_json&)> change;
        std::string place;
        std::string name;
    };
    // The indices have to exist in the shipped track.json: on a non-const array nlohmann's
    // operator[] grows the array with nulls instead of failing.
    const std::vector<Case> cases{
        {[](auto& t) { t["props"][0]["template"] = "scenery.volcano"; }, "props[0].template",
         "scenery.volcano"},
        {[](auto& t) { t["pools"][2]["templates"][1]["template"] = "traffic.huge"; },
         "pools[2].templates[1].template", "traffic.huge"},
        {[](auto& t) { t["themes"][0]["templates"][0]["template"] = "track.theme09.road"; },
         "themes[0].templates[0].template", "track.theme09.road"},
    };
    for (const Case& c : cases) {
        freshCopy();  // the shipped files again for each case
        renameTemplate(c.change);
        const auto refused = start();
        ASSERT_TRUE(refused.has_value()) << c.place;
        EXPECT_EQ(*refused, (resources.path() / "track.json").string() + ": " + c.place +
                                ": unknown template \"" + c.name + "\"");
    }
}

}  // namespace

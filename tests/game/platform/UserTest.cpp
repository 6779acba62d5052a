// The device-local user and its "UserId" key.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "game/platform/User.h"

namespace {

// Checks where a user's id comes from and when it is written. A stored id beats the one given to
// the constructor, and a save writes only while idSaved is false. Each test installs its own store
// as the shared instance. The current user is static too and is made once, so it is reset on both
// sides of a test; otherwise Generate would return an earlier test's user.
class QuindarUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::KeyValueStore::setInstance(&store);
        Quindar::User::currentUser.reset();
    }
    void TearDown() override {
        Quindar::User::currentUser.reset();
        engine::KeyValueStore::setInstance(nullptr);
    }
    engine::KeyValueStore store;
};

TEST_F(QuindarUserTest, GenerateWithNothingStoredGivesAnEmptyIdAndStoresNothing) {
    auto& user = Quindar::User::Generate();
    EXPECT_EQ(user.Id(), "");
    // Counts as saved although nothing is stored, which keeps the following save from writing an
    // empty id.
    EXPECT_TRUE(user.idSaved);
    user.SaveIdIfNeeded();
    EXPECT_FALSE(store.hasKey("UserId"));
    EXPECT_EQ(&Quindar::User::Generate(), &user) << "the current user is made once";
}

TEST_F(QuindarUserTest, GenerateReadsTheStoredId) {
    store.setString("UserId", "u-42");
    EXPECT_EQ(Quindar::User::Generate().Id(), "u-42");
}

TEST_F(QuindarUserTest, AStoredIdWinsOverTheGivenOne) {
    store.setString("UserId", "u-42");
    Quindar::User user("fresh");
    EXPECT_EQ(user.Id(), "u-42");
    user.SaveIdIfNeeded();
    EXPECT_EQ(store.getString("UserId"), "u-42");
}

TEST_F(QuindarUserTest, ANewIdIsStoredOnce) {
    Quindar::User user("fresh");
    EXPECT_FALSE(user.idSaved);
    user.SaveIdIfNeeded();
    EXPECT_EQ(store.getString("UserId"), "fresh");
    EXPECT_TRUE(user.idSaved);
    // A different value is planted so that a skipped second save can be told apart from one that
    // writes the same id again.
    store.setString("UserId", "changed elsewhere");
    user.SaveIdIfNeeded();
    EXPECT_EQ(store.getString("UserId"), "changed elsewhere");
}

}  // namespace

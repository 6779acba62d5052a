// The device-local user and its one stored key.
#include "game/platform/User.h"

#include "engine/storage/KeyValueStore.h"

namespace Quindar {

namespace {
constexpr const char* kUserIdKey = "UserId";

std::string storedUserId() {
    return engine::KeyValueStore::Instance().getString(kUserIdKey, "");
}
}  // namespace

std::unique_ptr<User> User::currentUser;

User& User::Generate() {
    if (!currentUser) {
        // With nothing stored the id is empty and there is nothing to save.
        currentUser = std::make_unique<User>("");
    }
    return *currentUser;
}

User::User(std::string givenId) : id(std::move(givenId)) {
    const std::string stored = storedUserId();
    if (!stored.empty()) {
        id = stored;
        idSaved = true;
        return;
    }
    // A new id that the store does not hold yet waits for SaveIdIfNeeded.
    idSaved = id.empty();
}

void User::SaveIdIfNeeded() {
    if (idSaved) return;
    auto& store = engine::KeyValueStore::Instance();
    store.setString(kUserIdKey, id);
    store.flush();
    idSaved = true;
}

}  // namespace Quindar

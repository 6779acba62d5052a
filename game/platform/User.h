// The device-local user identity, kept under "UserId" in the key-value store.
#pragma once

#include <memory>
#include <string>

namespace Quindar {

class User {
public:
    // The current user, made on first use from the stored "UserId" (empty when nothing is stored).
    static User& Generate();
    // A user with this id; a stored "UserId" wins over it.
    explicit User(std::string id);

    const std::string& Id() const { return id; }
    // Stores the id under "UserId" and flushes, unless it is already the stored one.
    void SaveIdIfNeeded();

    std::string id;
    bool idSaved = true;  // the id is the one kept in the store (or there is nothing worth keeping)

    static std::unique_ptr<User> currentUser;
};

}  // namespace Quindar

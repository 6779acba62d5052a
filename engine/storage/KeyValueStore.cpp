// The key-value store's SQLite side: loading a file (and setting a damaged one aside), and writing
// the pending changes in one transaction per flush with prepared statements.
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Stored in the "type" column, so a key keeps the type it was set with across launches.
enum StoredType : int { TypeInt = 0, TypeFloat = 1, TypeText = 2 };

constexpr int kBusyTimeoutMs = 1000;

KeyValueStore* installedInstance = nullptr;

// Finalizes a prepared statement when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc == SQLITE_OK; }
    int prepareResult() const { return rc; }
    sqlite3_stmt* get() const { return stmt; }

private:
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
};

// Result codes that mean the file itself is bad, as opposed to locked, unreadable or out of memory.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// SQLite's messages (an integrity report lists every bad page) squeezed into one short log line.
std::string oneLine(std::string text) {
    constexpr std::size_t kMaxLength = 160;
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
    return text;
}

// Our files carry this mark ("SLPS") in the SQLite header, so another program's file is told apart.
constexpr int kApplicationId = 0x534C5053;

// A name read from the file, safe for a log line: control bytes escaped, at most 40 bytes.
std::string printableName(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        if (shown.size() >= 40) return shown + "...";
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char hex[] = "0123456789ABCDEF";
            shown += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

const char* storageName(int storage) {
    switch (storage) {
        case SQLITE_INTEGER:
            return "a whole number";
        case SQLITE_FLOAT:
            return "a number";
        case SQLITE_TEXT:
            return "a text";
        case SQLITE_BLOB:
            return "bytes";
        default:
            return "nothing";
    }
}

// Binds a key (or a text value) without copying: the string outlives the statement's step.
int bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), nullptr, SQLITE_UTF8);
}

}  // namespace

KeyValueStore::~KeyValueStore() {
    close();
}

KeyValueStore& KeyValueStore::Instance() {
    if (installedInstance) return *installedInstance;
    // The built-in store flushes when the process ends and may log then, so the logger is made
    // first and therefore outlives it.
    log();
    static KeyValueStore builtIn;
    return builtIn;
}

void KeyValueStore::setInstance(KeyValueStore* store) {
    installedInstance = store;
}

bool KeyValueStore::open(const std::string& target) {
    if (db) close();

    std::map<std::string, Value> loaded;
    std::string reason;
    OpenResult result = tryOpen(target, loaded, reason);
    if (result == OpenResult::Damaged) {
        const std::string aside = moveAside(target);
        if (aside.empty()) {
            log().error(
                "Key-value store \"{}\" is damaged ({}) and could not be moved aside; keeping values "
                "in memory only",
                target, reason);
            return false;
        }
        log().error("Key-value store \"{}\" is damaged ({}); moved it to \"{}\" and started a fresh store",
                    target, reason, aside);
        loaded.clear();
        result = tryOpen(target, loaded, reason);
    }
    if (result == OpenResult::NotOurs) {
        log().error(
            "Key-value store \"{}\" is not a store of this game ({}); left as it is, keeping values in "
            "memory only",
            target, reason);
        return false;
    }
    if (result != OpenResult::Opened) {
        log().error("Cannot open key-value store \"{}\" ({}); left as it is, keeping values in memory only",
                    target, reason);
        return false;
    }

    // The file's contents, with the changes not yet flushed laid over them.
    std::map<std::string, Value> merged;
    if (!wipePending) merged = std::move(loaded);
    for (const std::string& key : dirtyKeys) {
        auto found = values.find(key);
        if (found != values.end()) {
            merged[key] = found->second;
        } else {
            merged.erase(key);
        }
    }
    values = std::move(merged);
    filePath = target;
    return true;
}

KeyValueStore::OpenResult KeyValueStore::tryOpen(const std::string& target,
                                                 std::map<std::string, Value>& loaded, std::string& reason) {
    std::error_code ec;
    const auto status = std::filesystem::status(target, ec);
    // Only a file SQLite opened and found damaged goes aside. A folder, a device, a file this user may
    // not read or one locked by another program is left in place: it may well hold good progress.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        reason = std::filesystem::is_directory(status) ? "it is a folder" : "it is not a regular file";
        return OpenResult::Failed;
    }
    const bool wasEmpty =
        std::filesystem::exists(status) && std::filesystem::file_size(target, ec) == 0 && !ec;

    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        // "unable to open database file" alone does not say why: the system's reason does.
        if (const int error = handle ? sqlite3_system_errno(handle) : 0; error != 0)
            reason += std::string(": ") + std::strerror(error);
        sqlite3_close_v2(handle);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    sqlite3_extended_result_codes(handle, 1);

    auto fail = [&](int code) {
        reason = oneLine(sqlite3_errmsg(handle));
        // The failed step's statement may still be alive; close_v2 closes once it is finalized.
        sqlite3_close_v2(handle);
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };

    // The integrity check comes first: on a file that is not a database it is the statement that
    // fails, with "file is not a database".
    {
        Statement check(handle, "PRAGMA quick_check");
        if (!check.ok()) return fail(check.prepareResult());
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string verdict = first ? first : "";
        if (verdict != "ok") {
            reason = oneLine("integrity check: " + verdict);
            sqlite3_close_v2(handle);
            return OpenResult::Damaged;
        }
    }

    // Another program's database is never written into: ours holds the one table "kv" and our mark
    // (or no mark, from before the mark was set).
    {
        std::string foreign;
        Statement mark(handle, "PRAGMA application_id");
        if (!mark.ok()) return fail(mark.prepareResult());
        rc = sqlite3_step(mark.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const int id = sqlite3_column_int(mark.get(), 0);
        if (id != 0 && id != kApplicationId) foreign = "another application's mark " + std::to_string(id);
        Statement tables(handle, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        if (!tables.ok()) return fail(tables.prepareResult());
        std::string names;
        while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
            const std::string table = name ? name : "";
            if (table == "kv") continue;
            names += (names.empty() ? "" : ", ") + printableName(table);
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (foreign.empty() && !names.empty()) foreign = "it holds the tables " + names;
        if (foreign.empty()) {
            Statement columns(handle, "SELECT group_concat(name, ',') FROM pragma_table_info('kv')");
            if (!columns.ok()) return fail(columns.prepareResult());
            rc = sqlite3_step(columns.get());
            if (rc != SQLITE_ROW) return fail(rc);
            const auto* list = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
            const std::string found = list ? list : "";
            if (!found.empty() && found != "key,type,value")
                foreign = "its table kv has the columns " + printableName(found);
        }
        if (!foreign.empty()) {
            reason = oneLine(foreign);
            sqlite3_close_v2(handle);
            return OpenResult::NotOurs;
        }
    }
    if (wasEmpty) log().warn("Key-value store \"{}\" was an empty file; a fresh store starts in it", target);

    // WAL keeps the last committed transaction intact when the process dies mid-write; FULL also
    // syncs each commit so a power cut does not lose it.
    {
        Statement journal(handle, "PRAGMA journal_mode=WAL");
        if (!journal.ok()) return fail(journal.prepareResult());
        rc = sqlite3_step(journal.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
        if (!mode || std::string(mode) != "wal") {
            log().warn("Key-value store \"{}\" keeps journal mode {} (WAL not available)", target,
                       mode ? mode : "unknown");
        }
    }
    rc = sqlite3_exec(handle, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(handle,
                      "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                      "value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(handle, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str(), nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    Statement select(handle, "SELECT key, type, value FROM kv");
    if (!select.ok()) return fail(select.prepareResult());
    std::size_t skipped = 0;
    std::string skippedKeys;  // the first few, for the log line
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const int type = sqlite3_column_int(row, 1);
        const int storage = sqlite3_column_type(row, 2);
        if (type == TypeInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(row, 2);
            if (number >= std::numeric_limits<int32_t>::min() &&
                number <= std::numeric_limits<int32_t>::max()) {
                loaded[std::move(key)] = static_cast<int32_t>(number);
                continue;
            }
        } else if (type == TypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            loaded[std::move(key)] = static_cast<float>(sqlite3_column_double(row, 2));
            continue;
        } else if (type == TypeFloat && storage == SQLITE_NULL) {
            // SQLite stores NaN as NULL.
            loaded[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (type == TypeText && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            loaded[std::move(key)] =
                std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
            continue;
        }
        if (++skipped <= 5) {
            static constexpr const char* typeNames[] = {"a whole number", "a number", "a text"};
            const char* expected = type >= TypeInt && type <= TypeText ? typeNames[type] : "an unknown type";
            skippedKeys +=
                (skippedKeys.empty() ? "" : ", ") +
                ("\"" + printableName(key) + "\" (" + expected + " holding " + storageName(storage) + ")");
        }
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (skipped > 0) {
        // Left on disk as they are; only keys the game sets again are rewritten.
        log().warn("Key-value store \"{}\": ignored {} entries with an unknown type or value: {}{}", target,
                   skipped, skippedKeys, skipped > 5 ? ", ..." : "");
    }

    db = handle;
    return OpenResult::Opened;
}

std::string KeyValueStore::moveAside(const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside;
    for (int n = 1;; ++n) {
        aside = target + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::exists(aside + "-wal", ec) &&
            !fs::exists(aside + "-journal", ec)) {
            break;
        }
    }
    fs::rename(target, aside, ec);
    if (ec) return {};
    // A leftover journal belongs to the damaged file: a fresh store must never replay it.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (fs::exists(target + suffix, ec)) fs::rename(target + suffix, aside + suffix, ec);
    }
    fs::remove(target + "-shm", ec);
    return aside;
}

void KeyValueStore::close() {
    if (!db) return;
    flush();
    closeDatabase();
}

void KeyValueStore::closeDatabase() {
    sqlite3_close_v2(db);
    db = nullptr;
    filePath.clear();
}

void KeyValueStore::markDirty(const std::string& key) {
    dirtyKeys.insert(key);
}

void KeyValueStore::setInt(const std::string& key, int32_t value) {
    values[key] = value;
    markDirty(key);
}

int32_t KeyValueStore::getInt(const std::string& key, int32_t defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const auto* value = std::get_if<int32_t>(&found->second);
    return value ? *value : defaultValue;
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    values[key] = value;
    markDirty(key);
}

float KeyValueStore::getFloat(const std::string& key, float defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const auto* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    values[key] = value;
    markDirty(key);
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = findString(key);
    return value ? *value : defaultValue;
}

const std::string* KeyValueStore::findString(const std::string& key) const {
    auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<std::string>(&found->second);
}

bool KeyValueStore::hasKey(const std::string& key) const {
    return values.count(key) > 0;
}

void KeyValueStore::deleteKey(const std::string& key) {
    if (values.erase(key) > 0) markDirty(key);
}

void KeyValueStore::deleteAll() {
    values.clear();
    dirtyKeys.clear();
    wipePending = true;
}

bool KeyValueStore::flush() {
    if (!hasPendingChanges() || !db) return true;
    if (!writePending()) return false;
    dirtyKeys.clear();
    wipePending = false;
    return true;
}

bool KeyValueStore::writePending() {
    auto fail = [&](const char* step) {
        log().error("Could not save key-value store \"{}\" ({}: {}); {} changes kept for the next flush",
                    filePath, step, oneLine(sqlite3_errmsg(db)), dirtyKeys.size() + (wipePending ? 1 : 0));
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };

    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    if (wipePending && sqlite3_exec(db, "DELETE FROM kv", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("clear");
    }
    {
        Statement upsert(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)");
        Statement remove(db, "DELETE FROM kv WHERE key = ?1");
        if (!upsert.ok() || !remove.ok()) return fail("prepare");
        for (const std::string& key : dirtyKeys) {
            auto found = values.find(key);
            sqlite3_stmt* stmt = nullptr;
            if (found == values.end()) {
                stmt = remove.get();
                bindText(stmt, 1, key);
            } else {
                stmt = upsert.get();
                bindText(stmt, 1, key);
                const Value& value = found->second;
                if (const auto* number = std::get_if<int32_t>(&value)) {
                    sqlite3_bind_int(stmt, 2, TypeInt);
                    sqlite3_bind_int(stmt, 3, *number);
                } else if (const auto* real = std::get_if<float>(&value)) {
                    sqlite3_bind_int(stmt, 2, TypeFloat);
                    sqlite3_bind_double(stmt, 3, static_cast<double>(*real));
                } else {
                    sqlite3_bind_int(stmt, 2, TypeText);
                    bindText(stmt, 3, std::get<std::string>(value));
                }
            }
            if (sqlite3_step(stmt) != SQLITE_DONE) return fail("write");
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    return true;
}

}  // namespace engine

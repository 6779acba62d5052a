// The engine's persistent key-value store: typed ints, floats and texts under text keys, read from
// memory and written to an SQLite file in one transaction per flush, so a crash never half-writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

// Every value lives in memory; reads never touch the disk. Changes are remembered until flush(),
// which writes all of them to the file in a single transaction (WAL journal, synchronous FULL): a
// process killed in the middle of a flush leaves the previous contents on disk, never a mix.
//
// A key holds one type at a time: setting a key with another type replaces the old value. A typed
// read of a key that holds another type (getFloat on an int key, etc.) returns the default, just as
// an absent key does; there is no conversion between types.
//
// The process-wide store is reached with KeyValueStore::Instance(). It is in memory only until a
// file is opened on it (the app does `engine::KeyValueStore::Instance().open(path)` at start-up), so
// code that saves progress works in unit tests without any file. Tests may swap in their own store
// with setInstance(&store) and restore the built-in one with setInstance(nullptr).
//
// Main thread only: the store takes no locks.
class KeyValueStore {
public:
    KeyValueStore() = default;
    // Flushes pending changes to the open file, then closes it.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The process-wide store: the one given to setInstance(), else a built-in store that lives as
    // long as the process.
    static KeyValueStore& Instance();
    // Makes `store` the process-wide store (not owned; it must outlive its use). nullptr restores
    // the built-in store.
    static void setInstance(KeyValueStore* store);

    // Opens (or creates) the store file and loads all of it into memory. A file that SQLite opened
    // and found damaged (not a database, failing its integrity check) is renamed aside to
    // "<path>.corrupt-N" (N the first free number), logged in one line, and a fresh store starts.
    // A file open before is flushed and closed first. Changes not yet flushed stay pending and win
    // over the file's values. Returns false (and keeps working in memory) when no file could be
    // opened: the folder does not exist, the path is a folder, the file may not be read or is
    // locked by another program, or it is another program's database; such a file is left as it is
    // and never written. An empty file and entries of a type the store cannot read are said in one
    // line each, naming the file and the keys.
    bool open(const std::string& path);
    // Flushes and closes the file; the values stay in memory and the store goes on in memory only.
    void close();
    bool isOpen() const { return db != nullptr; }
    // The open file's path; empty when in memory only.
    const std::string& path() const { return filePath; }

    void setInt(const std::string& key, int32_t value);
    int32_t getInt(const std::string& key, int32_t defaultValue = 0) const;
    void setFloat(const std::string& key, float value);
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    void setString(const std::string& key, const std::string& value);
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    // The text under `key` without a copy, or nullptr when the key is absent or holds another type;
    // valid until the key is next set or deleted.
    const std::string* findString(const std::string& key) const;

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes every change since the last successful flush to the file in one transaction. On
    // failure (disk full, read-only, locked) it logs one error, keeps the values and the pending
    // changes, and the next flush tries again. Returns true when the file holds the memory's
    // contents afterwards; in memory only it does nothing and returns true.
    bool flush();
    // True while changes are waiting for a flush.
    bool hasPendingChanges() const { return wipePending || !dirtyKeys.empty(); }
    // Number of keys held.
    std::size_t size() const { return values.size(); }

    using Value = std::variant<int32_t, float, std::string>;
    // Every key with its value, in key order (a recording keeps the progress a race started from).
    const std::map<std::string, Value>& entries() const { return values; }

private:
    // Outcome of one attempt to open the file.
    enum class OpenResult {
        Opened,
        Damaged,  // SQLite opened it and found it damaged: moved aside
        NotOurs,  // another program's database: left alone
        Failed,   // could not be opened (folder, permission, lock): left alone
    };

    OpenResult tryOpen(const std::string& target, std::map<std::string, Value>& loaded, std::string& reason);
    bool writePending();
    void closeDatabase();
    void markDirty(const std::string& key);
    static std::string moveAside(const std::string& target);

    std::map<std::string, Value> values;
    // Keys changed (set or deleted) since the last successful flush.
    std::set<std::string> dirtyKeys;
    // deleteAll() ran since the last successful flush: the file's rows go before dirtyKeys apply.
    bool wipePending = false;
    sqlite3* db = nullptr;
    std::string filePath;
};

}  // namespace engine

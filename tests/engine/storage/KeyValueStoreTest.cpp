// The key-value store against real SQLite files: what survives a reopen, typed keys, flush failures
// and damaged files being set aside.
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/LogCapture.h"
#include "engine/storage/TempDir.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// Binary mode keeps the bytes exactly as given, and trunc drops whatever the file held, so the
// result is the given bytes and nothing else. Tests use it to plant files that the store did not
// write.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Copies the whole stream buffer in one go, NUL bytes included. A file that cannot be opened gives
// an empty string rather than an error.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay below dir: members are initialized in the order they are declared, and this one
    // calls dir.file().
    std::string path = dir.file("store.db");
};

}  // namespace

TEST_F(KeyValueStoreTest, ValuesSurviveReopeningTheFile) {
    // The explicit length keeps the NUL and the b after it; built from the bare literal, the
    // string would end at the NUL and be just "a". It serves as both key and value below, so a cut
    // at the NUL in either would show.
    const std::string withNul("a\0b", 3);
    const std::string hostileKey = "x'); DROP TABLE kv; --";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("min", std::numeric_limits<int32_t>::min());
        store.setInt("max", std::numeric_limits<int32_t>::max());
        store.setFloat("pi", 3.14159274f);
        store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.setFloat("inf", -std::numeric_limits<float>::infinity());
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.setString("empty", "");
        store.setString("unicode", "Ünïcødé \xF0\x9F\x8F\x81");
        store.setString(withNul, withNul);
        store.setString(hostileKey, "'; DELETE FROM kv; --");
        store.setString("", "empty key");
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.hasPendingChanges());
    }
    // The first store went out of scope above, so these values can come only from the file. The
    // defaults passed below differ from what was stored, so a lost entry cannot pass for a stored
    // one.
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.size(), 11u);
    EXPECT_EQ(reopened.getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reopened.getInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(reopened.getFloat("pi"), 3.14159274f);
    EXPECT_EQ(reopened.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(reopened.getFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ could not check it. The default of 1.0f makes a
    // missing key fail here.
    EXPECT_TRUE(std::isnan(reopened.getFloat("nan", 1.0f)));
    EXPECT_TRUE(reopened.hasKey("empty"));
    EXPECT_EQ(reopened.getString("empty", "default"), "");
    EXPECT_EQ(reopened.getString("unicode"), "Ünïcødé \xF0\x9F\x8F\x81");
    EXPECT_EQ(reopened.getString(withNul), withNul);
    EXPECT_EQ(reopened.getString(hostileKey), "'; DELETE FROM kv; --");
    EXPECT_EQ(reopened.getString(""), "empty key");
}

TEST_F(KeyValueStoreTest, TypedReadOfAnotherTypeGivesTheDefault) {
    KeyValueStore store;
    store.setInt("int", 5);
    store.setFloat("float", 2.5f);
    store.setString("text", "7");

    // One row gives the expected answer of all three typed reads for one key. The fallbacks -1,
    // -1.0f and "none" match no stored value, so getting one back means the read was refused. The
    // text "7" must give -1 from getInt, not 7: reads do not convert between types. No file is
    // opened, so this is the in-memory behaviour alone.
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        std::string asText;
    };
    const Case cases[] = {
        {"int", 5, -1.0f, "none"},
        {"float", -1, 2.5f, "none"},
        {"text", -1, -1.0f, "7"},
        {"absent", -1, -1.0f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.getFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store.getString(c.key, "none"), c.asText);
        const std::string* text = store.findString(c.key);  // the same, without a copy
        // findString answers null where getString would hand back its default, so null is mapped
        // to "none" to compare both against the same column.
        EXPECT_EQ(text != nullptr ? *text : std::string("none"), c.asText);
    }
}

TEST_F(KeyValueStoreTest, StoringAnotherTypeReplacesTheKeyOnDiskToo) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("key", 1);
        ASSERT_TRUE(store.flush());
        // The first flush has already put the key on disk as an integer, so this one has to
        // replace an existing entry. If the old entry survived, getInt below would still find 1
        // instead of falling back to -1.
        store.setString("key", "now text");
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getInt("key", -1), -1);
    EXPECT_EQ(reopened.getString("key"), "now text");
}

TEST_F(KeyValueStoreTest, OverwriteDeleteAndDeleteAllReachTheFile) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("kept", 1);
        store.setInt("overwritten", 1);
        store.setInt("deleted", 1);
        ASSERT_TRUE(store.flush());
        store.setInt("overwritten", 2);
        store.deleteKey("deleted");
        // Deleting a key that neither memory nor the file holds must be harmless: the flush after
        // it still has to succeed, and the reopened store must count just "kept" and
        // "overwritten".
        store.deleteKey("never there");
        ASSERT_TRUE(store.flush());
    }
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(store.size(), 2u);
        EXPECT_EQ(store.getInt("kept"), 1);
        EXPECT_EQ(store.getInt("overwritten"), 2);
        EXPECT_FALSE(store.hasKey("deleted"));

        // The wipe and the new key go out in the same flush, so their order matters. If the wipe
        // were applied last, "after wipe" would vanish and the final size would be 0; if it were
        // lost, the two old keys would make it 3.
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("kept"));
        store.setInt("after wipe", 3);
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.size(), 1u);
    EXPECT_EQ(reopened.getInt("after wipe"), 3);
}

TEST_F(KeyValueStoreTest, ChangesReachTheFileOnlyWhenFlushed) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    store.setInt("coins", 10);
    EXPECT_TRUE(store.hasPendingChanges());
    {
        // A second store on the same path shows what the file holds, as opposed to what the first
        // store has in memory. It is opened while the first is still open with its change pending.
        KeyValueStore onDisk;
        ASSERT_TRUE(onDisk.open(path));
        EXPECT_FALSE(onDisk.hasKey("coins"));
    }
    ASSERT_TRUE(store.flush());
    KeyValueStore onDisk;
    ASSERT_TRUE(onDisk.open(path));
    EXPECT_EQ(onDisk.getInt("coins"), 10);
}

TEST_F(KeyValueStoreTest, ClosingFlushes) {
    {
        // No flush is called: leaving the scope destroys the store, and that alone has to write
        // the value.
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("coins", 10);
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getInt("coins"), 10);
}

TEST_F(KeyValueStoreTest, ChangesMadeBeforeOpeningWinOverTheFileAndAreKept) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("coins", 1);
        store.setInt("score", 1);
        store.setInt("tutorial", 1);
    }
    KeyValueStore store;
    // These changes are made while the file still says coins = 1. Opening must lay them over the
    // loaded values: coins stays 2, while score, untouched here, comes in as 1 from the file.
    store.setInt("coins", 2);
    store.deleteKey("absent anyway");
    EXPECT_TRUE(store.flush());  // nothing to write to yet; the change waits
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getInt("coins"), 2);
    EXPECT_EQ(store.getInt("score"), 1);
    ASSERT_TRUE(store.flush());
    store.close();

    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getInt("coins"), 2);
    // A key never touched by the second store is still in the file, so flushing the early changes
    // merged them in and did not replace the old contents.
    EXPECT_EQ(reopened.getInt("tutorial"), 1);
}

TEST_F(KeyValueStoreTest, FailedFlushKeepsEverythingAndTheNextFlushRetries) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    store.setInt("coins", 1);
    ASSERT_TRUE(store.flush());

    // Another connection holds the write lock, as a stuck writer or a full disk would stop us.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // The same key is set, deleted and set again while the file cannot be written. The last change
    // has to win, so memory must read 3 after the failed flush and the file must hold 3 after the
    // retry, not 2 and not a missing key.
    store.setInt("coins", 2);
    store.setString("name", "Ada");
    store.deleteKey("coins");
    store.setInt("coins", 3);
    {
        LogCapture log;
        EXPECT_FALSE(store.flush());
        const auto errors = log.errors();
        // One failure makes exactly one error line, and it names the file. The list is copied out
        // first, so the checks all look at the same snapshot.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    }
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(store.getInt("coins"), 3);
    EXPECT_EQ(store.getString("name"), "Ada");

    // The lock has to go before the retry, or the second flush would fail like the first. Nothing
    // is set again in between, so what reaches the file is what the failed flush kept pending.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasPendingChanges());

    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getInt("coins"), 3);
    EXPECT_EQ(reopened.getString("name"), "Ada");
}

TEST_F(KeyValueStoreTest, UnopenableFolderKeepsWorkingInMemory) {
    LogCapture log;
    KeyValueStore store;
    // SQLite creates a missing file but not a missing folder, so the open fails. The store then
    // acts as one that was never opened: flush returns true with nowhere to write, and values stay
    // readable.
    const std::string missing = dir.file("no such folder/store.db");
    EXPECT_FALSE(store.open(missing));
    EXPECT_FALSE(store.isOpen());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(missing), std::string::npos);
    store.setInt("coins", 4);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.getInt("coins"), 4);
}

TEST_F(KeyValueStoreTest, FileLockedByAnotherProgramIsLeftAloneNotMovedAside) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("coins", 9);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The locking mode makes this connection hold on to its file locks, and the transaction takes
    // them at once. The file is healthy but busy, and open must tell that apart from damage.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        LogCapture log;
        KeyValueStore store;
        EXPECT_FALSE(store.open(path));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0].find("damaged"), std::string::npos) << log.errors()[0];
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone the same file opens and still holds 9, so the refused open changed
    // nothing in it.
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getInt("coins"), 9);
}

TEST_F(KeyValueStoreTest, EmptyFileIsAFreshStoreNotADamagedOneAndIsSaidSo) {
    writeBytes(path, "");
    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(log.errors().empty());
    // lines() starts at warning level and errors() is empty, so the single line is a warning: an
    // empty file is worth a mention but is no failure.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("\"" + path + "\" was an empty file"), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

namespace {

// Works on the file through a connection of its own, past the store. sqlite3_open creates a
// missing file, so this also builds whole databases for the tests. It returns void because the
// ASSERT macros need that.
void runSql(const std::string& file, const char* sql) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(other);
}

}  // namespace

// What is not ours, or not ours to open, may hold good progress or another program's data: it stays
// where it is, untouched, and the game goes on in memory.
TEST_F(KeyValueStoreTest, FilesThatAreNotOursOrCannotBeOpenedAreLeftUntouched) {
    // make builds the file at the given path, and said is the part of the error line that must
    // give the reason for refusing it.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"another program's database without our table",
         [](const std::string& p) {
             runSql(p,
                    "CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts VALUES ('a', '1')");
         },
         "is not a store of this game (it holds the tables contacts)"},
        {"our table beside another program's",
         [](const std::string& p) {
             // The kv table here has key, type and value columns, so the extra table is the reason
             // to refuse the file, and the error has to name notes.
             runSql(p,
                    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT "
                    "ROWID;"
                    "CREATE TABLE notes (body TEXT)");
         },
         "it holds the tables notes"},
        {"a kv table of other columns",
         [](const std::string& p) { runSql(p, "CREATE TABLE kv (name TEXT, data BLOB)"); },
         "its table kv has the columns name,data"},
        {"another application's mark",
         [](const std::string& p) {
             // The columns are again key, type and value, which leaves the application mark as the
             // reason the error must report.
             runSql(p, "PRAGMA application_id = 42; CREATE TABLE kv (key, type, value)");
         },
         "another application's mark 42"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "(it is a folder)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string file = caseDir.file("store.db");
        c.make(file);
        // A folder has no bytes to read, so it is recorded as an empty string, and the byte
        // comparison at the end is skipped for it.
        const auto before = fs::is_directory(file) ? std::string() : readBytes(file);

        LogCapture log;
        KeyValueStore store;
        EXPECT_FALSE(store.open(file));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(file), std::string::npos) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.said), std::string::npos) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find("left as it is"), std::string::npos) << log.errors()[0];
        store.setInt("Coins", 5);
        EXPECT_TRUE(store.flush());
        // Closing also flushes, so it comes before the comparison: a write made as late as this
        // would still show up as changed bytes.
        store.close();
        EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
        if (!before.empty()) {
            EXPECT_EQ(readBytes(file), before) << "never written into";
        }
    }
}

TEST_F(KeyValueStoreTest, AFileThisUserMayNotReadIsLeftInPlace) {
    // Permission bits do not stop root, so the open below would succeed and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("Coins", 193);
    }
    fs::permissions(path, fs::perms::none);
    {
        LogCapture log;
        KeyValueStore store;
        EXPECT_FALSE(store.open(path));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("left as it is"), std::string::npos) << log.errors()[0];
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    }
    // Access comes back before the last open, which then finds 193: the refused open neither moved
    // nor replaced the file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getInt("Coins"), 193);
}

TEST_F(KeyValueStoreTest, EntriesOfAnotherTypeAreSkippedNamingTheirKeys) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("Coins", 193);
        store.setInt("HighScore", 5000);
    }
    // Only the value changes; the entry's type still says whole number, so the two disagree.
    // Loading must drop this one entry, keep HighScore, and put the key's name in a single
    // warning.
    runSql(path, "UPDATE kv SET value = 'lots' WHERE key = 'Coins'");
    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_FALSE(store.hasKey("Coins"));
    EXPECT_EQ(store.getInt("HighScore"), 5000);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(
        log.lines()[0].find("ignored 1 entries with an unknown type or value: \"Coins\" (a whole number "
                            "holding a text)"),
        std::string::npos)
        << log.lines()[0];
}

namespace {

// A store of a few hundred pages, closed cleanly so everything is in the main file.
void writeBigStore(const std::string& path) {
    // 4000 values of 200 bytes make 800,000 bytes, which is over 195 pages of 4096 bytes before
    // keys are counted. That leaves plenty to cut off or overwrite. The fill letter follows i %
    // 26, so key 27 holds 200 times 'b'.
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    for (int i = 0; i < 4000; ++i) {
        store.setString("key " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
    ASSERT_TRUE(store.flush());
}

}  // namespace

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    // The first two cases write something that never was a database; the other four build a real
    // store and then break it.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& p) {
             std::string junk;
             // A fixed formula gives the same junk on every run: it starts 7, 138, 18, because 2 *
             // 131 + 7 = 269 and 269 % 251 = 18. The result does not begin with SQLite's file
             // header.
             for (int i = 0; i < 8192; ++i)
                 junk.push_back(static_cast<char>((i * 131 + 7) % 251));
             writeBytes(p, junk);
         }},
        {"text file", [](const std::string& p) { writeBytes(p, "coins=250\nscore=1000\n"); }},
        {"truncated inside the header",
         [](const std::string& p) {
             writeBigStore(p);
             // An SQLite header is 100 bytes long, so 60 bytes end in the middle of it.
             fs::resize_file(p, 60);
         }},
        {"truncated to half",
         [](const std::string& p) {
             writeBigStore(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"truncated to a few pages",
         [](const std::string& p) {
             writeBigStore(p);
             fs::resize_file(p, 3 * 4096);
         }},
        {"pages overwritten",
         [](const std::string& p) {
             writeBigStore(p);
             std::string bytes = readBytes(p);
             // Overwrites bytes 4096 to 32767, the second to eighth pages of 4096 bytes. The first
             // page, with the header, stays intact, so the file still looks like a database until
             // the later pages are read.
             for (std::size_t i = 4096; i < 4096 * 8 && i < bytes.size(); ++i)
                 bytes[i] = '\x5a';
             writeBytes(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string file = caseDir.file("store.db");
        c.damage(file);
        ASSERT_TRUE(fs::exists(file));

        LogCapture log;
        KeyValueStore store;
        // Damage does not make open fail: it returns true with an empty store at the original
        // path. The old file must be found under the first free suffix, 1 in this new folder, and
        // one error line has to name both paths.
        ASSERT_TRUE(store.open(file));
        EXPECT_EQ(store.size(), 0u);
        const std::string aside = file + ".corrupt-1";
        EXPECT_TRUE(fs::exists(aside));
        const auto errors = log.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];

        // The fresh store works and persists.
        store.setInt("coins", 7);
        ASSERT_TRUE(store.flush());
        store.close();
        KeyValueStore reopened;
        ASSERT_TRUE(reopened.open(file));
        EXPECT_EQ(reopened.getInt("coins"), 7);
    }
}

TEST_F(KeyValueStoreTest, EarlierDamagedCopiesAreNeverOverwritten) {
    writeBytes(path + ".corrupt-1", "first damaged copy");
    writeBytes(path, "second damaged file, definitely not SQLite");
    {
        // Copy 1 is taken, so the damaged file must go to suffix 2. The scope closes the store
        // before its fresh file is overwritten below, and that third file then has to land on
        // suffix 3.
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
    }
    EXPECT_EQ(readBytes(path + ".corrupt-1"), "first damaged copy");
    EXPECT_EQ(readBytes(path + ".corrupt-2"), "second damaged file, definitely not SQLite");

    writeBytes(path, "third one");
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(readBytes(path + ".corrupt-3"), "third one");
}

TEST(KeyValueStoreInstance, IsInMemoryUntilOpenedAndCanBeSwapped) {
    KeyValueStore& builtIn = KeyValueStore::Instance();
    // The built-in store is shared by the whole process, so this holds only while no other test in
    // the same program leaves it open.
    EXPECT_FALSE(builtIn.isOpen());
    builtIn.setInt("instance test", 1);
    EXPECT_TRUE(builtIn.flush());
    EXPECT_EQ(builtIn.getInt("instance test"), 1);

    KeyValueStore mine;
    KeyValueStore::setInstance(&mine);
    EXPECT_EQ(&KeyValueStore::Instance(), &mine);
    EXPECT_FALSE(KeyValueStore::Instance().hasKey("instance test"));
    // Null brings back the built-in store, at the same address as before. It has to happen before
    // mine goes out of scope, or Instance() would refer to a destroyed object.
    KeyValueStore::setInstance(nullptr);
    EXPECT_EQ(&KeyValueStore::Instance(), &builtIn);
    // Removes the key again so that later users of the shared store do not find it.
    builtIn.deleteKey("instance test");
}

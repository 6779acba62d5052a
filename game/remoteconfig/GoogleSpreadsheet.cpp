/*
 * Keeps one named data set current for a game that may be offline. GetData() opens a cycle and
 * reads the copy on disk; cycle() lets checkVersion() ask the service about that copy and, when it
 * is outdated or absent, has downloadWithRetries() fetch and cache another. Results leave through
 * deliver() or reportFailure(), which close the cycle, while localTimeout() may close it earlier
 * with the disk copy. obtainingData and cycleNumber tell a late routine that its cycle is over.
 * The remembered version answers and the time of the last check are kept in KeyValueStore, where
 * recheck() looks to decide when the next cycle is due.
 */
#include "game/remoteconfig/GoogleSpreadsheet.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/app/AppPaths.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/net/UrlQuery.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"
#include "game/remoteconfig/NrbfString.h"

namespace Quindar {

namespace {

// Prefixes of stored keys. The data name follows each of them, and for the first two the version
// as well, so clients with different data names do not mix their entries.
constexpr const char* mustUpdateKey = "MustUpdate";
constexpr const char* forceUpdateKey = "ForceUpdate";
constexpr const char* lastCheckKey = "LastCheck";
constexpr const char* appVersionKey = "LastApplicationVersion";
// The top two bits of the stored number hold a kind mark, the lower 62 the ticks; bit 62 alone
// stands for UTC.
constexpr uint64_t utcKindBit = uint64_t{1} << 62u;
constexpr uint64_t kindMask = uint64_t{3} << 62u;

const char* flagText(bool flag) {
    return flag ? "True" : "False";
}

// A data name becomes a file name and a resource path: it must not climb or name a folder.
bool isPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The cast matters where char is signed: a byte of a UTF-8 name such as 0xC3 would be
        // negative there, count as below 0x20 and have the name refused.
        return c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20;
    });
}

// A text from outside as it may stand in one log line: control characters escaped.
std::string printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Two hex digits, high half first: byte 0x1B becomes \x1b. Bytes from 0x80 up are
            // copied unchanged, so UTF-8 text stays readable.
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out.push_back(hex[byte >> 4u]);
            out.push_back(hex[byte & 0xFu]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

GoogleSpreadsheet::GoogleSpreadsheet(const Settings& s)
    : webServiceUrl(s.webServiceUrl),
      dataName(s.dataName),
      checkDataOnStart(s.checkDataOnStart),
      updatingDataTimeout(s.updatingDataTimeout),
      invalidDataRetries(s.invalidDataRetries),
      delayBetweenRetries(s.delayBetweenRetries),
      recheckDataEachSeconds(s.recheckDataEachSeconds),
      recheckTickTime(s.recheckTickTime),
      refreshTemporalDataOnApplicationUpdate(s.refreshTemporalDataOnApplicationUpdate),
      printDebug(s.printDebug),
      useShippedCopy(s.useShippedCopy) {}

// With no callback given, what the start-up request brings reaches onNewVersionEvent, and only
// when its version differs from the copy on disk. The recheck routine may look while that request
// still runs; GetData() then returns without touching it.
void GoogleSpreadsheet::awake() {
    engine::log().info("[GoogleSpreadsheets][{}] Device id  : {}", dataName, printable(GetDeviceId()));
    if (checkDataOnStart) GetData(nullptr, nullptr);
    if (recheckDataEachSeconds != INT_MAX) startRoutine(recheck());
}

// Aborts what is still on the wire before letting go of the requests, since a suspended routine
// may hold its own shared pointer to one.
void GoogleSpreadsheet::onDestroy() {
    for (const auto& request : requests)
        request->abort();
    requests.clear();
}

// Both halves are needed: between two download attempts no transfer exists though the cycle is
// open, and after a local time-out the cycle is closed though a transfer may still run.
bool GoogleSpreadsheet::isBusy() const {
    return obtainingData || isTransferring();
}

bool GoogleSpreadsheet::isTransferring() const {
    return std::any_of(requests.begin(), requests.end(),
                       [](const auto& request) { return !request->isDone(); });
}

// Silent unless printDebug is set, errors included, so a failure has to reach the game through a
// callback and not through the log.
void GoogleSpreadsheet::log(Level level, const std::string& message) const {
    if (!printDebug) return;
    switch (level) {
        case Level::Info:
            engine::log().info("[GoogleSpreadsheets][{}] {}", dataName, message);
            break;
        case Level::Warning:
            engine::log().warn("[GoogleSpreadsheets][{}] {}", dataName, message);
            break;
        case Level::Error:
            engine::log().error("[GoogleSpreadsheets][{}] {}", dataName, message);
            break;
    }
}

// ---- addresses -------------------------------------------------------------------------------

std::string GoogleSpreadsheet::query(const std::string& extra, const std::string& action) const {
    // Every value is encoded: a device id or a version from outside cannot add or change a field.
    return webServiceUrl + "?pass=" + engine::percentEncode(passPhrase) +
           "&device=" + engine::percentEncode(GetDeviceId()) + extra + "&action=" + action;
}

std::string GoogleSpreadsheet::GetDataUrl() const {
    return query("", "GetData");
}

// The version is the one field that varies between calls: version "1 2" is sent with its blank
// encoded, between the device and action fields.
std::string GoogleSpreadsheet::CheckVersionUrl(const std::string& version) const {
    return query("&version=" + engine::percentEncode(version), "CheckVersion");
}

std::string GoogleSpreadsheet::GetSpreadsheetIdUrl() const {
    return query("", "GetSpreadsheetId");
}

std::shared_ptr<engine::WebRequest> GoogleSpreadsheet::send(const std::string& url) {
    // Finished requests are dropped here, at the next send, which keeps the list from growing with
    // each recheck. A routine still reading an answer holds its own shared pointer, so its request
    // outlives the removal.
    std::erase_if(requests, [](const auto& request) { return request->isDone(); });
    if (printDebug)
        engine::log().debug("[GoogleSpreadsheets][{}] GET {}", dataName,
                            printable(engine::maskQueryValue(url, "pass")));
    auto request = engine::WebRequest::get(url, requestOptions);
    requests.push_back(request);
    return request;
}

// A stored id wins over the one of the platform. The platform's id is returned without being
// stored; only the fallback is written, so once a device had no id it keeps answering with the
// fallback even if the platform supplies one later. An exception from the lookup gives an empty
// id.
std::string GoogleSpreadsheet::GetDeviceId() const {
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    if (store.hasKey(userKey)) return store.getString(userKey);
    try {
        std::string serial = engine::Application::deviceUniqueIdentifier();
        if (!serial.empty()) return serial;
        store.setString(userKey, defaultDeviceId);
        return defaultDeviceId;
    } catch (const std::exception&) {
        return {};
    }
}

std::string GoogleSpreadsheet::lastCheckText(int64_t utcTicks) {
    // Clears both mark bits, then sets bit 62: 5 ticks become 4611686018427387909, which is 2^62 +
    // 5. The work is done unsigned to keep bit 63 out of signed arithmetic.
    return std::to_string(static_cast<int64_t>((static_cast<uint64_t>(utcTicks) & ~kindMask) | utcKindBit));
}

std::optional<int64_t> GoogleSpreadsheet::lastCheckTicks(const std::string& text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "12x" stops early and is refused, as is an empty text.
    // recheck() treats a refused text as if no check had been made.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // Drops whatever kind mark is there, so a number stored without bit 62 gives the same ticks as
    // one stored with it.
    return static_cast<int64_t>(static_cast<uint64_t>(value) & ~kindMask);
}

// ---- files -----------------------------------------------------------------------------------

std::filesystem::path GoogleSpreadsheet::temporalDataPath() const {
    // An empty path is the sign for "no such file"; each user of this path tests for it before
    // touching the disk.
    if (!isPlainName(dataName)) return {};
    return engine::AppPaths::cacheDir() / cacheFolder / (dataName + cacheExtension);
}

std::filesystem::path GoogleSpreadsheet::shippedDataPath() const {
    if (!useShippedCopy || !isPlainName(dataName)) return {};
    // A resource lookup that throws counts as having no shipped copy, so the client goes on with
    // its cache or a download.
    try {
        return engine::AppPaths::resource(std::string(cacheFolder) + "/" + dataName + shippedExtension);
    } catch (const std::exception&) {
        return {};
    }
}

bool GoogleSpreadsheet::ExistTempData() const {
    const auto path = temporalDataPath();
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Tests for presence only. A damaged file counts here, while readOfflineCopy() would pass over it.
bool GoogleSpreadsheet::CheckIfOfflineCacheExist() const {
    const auto shipped = shippedDataPath();
    std::error_code error;
    return ExistTempData() || (!shipped.empty() && std::filesystem::is_regular_file(shipped, error));
}

// Stores the text as received, wrapped by NrbfString, so that readStored() can unwrap and parse it
// again. A refused text writes nothing and leaves an earlier cache file as it was.
void GoogleSpreadsheet::SaveTempData(const std::string& text) {
    const auto path = temporalDataPath();
    if (path.empty()) {
        log(Level::Error, "failed to serialize. Reason: the data name is not a plain file name");
        return;
    }
    const NrbfString::Written written = NrbfString::serialize(text);
    if (written.bytes.empty()) {
        log(Level::Error, "failed to serialize. Reason: " + written.reason);
    } else {
        // The folder may not exist on a first run. Its error is not looked at, because the write
        // that follows would fail and give the reason.
        std::error_code folderError;
        std::filesystem::create_directories(path.parent_path(), folderError);
        std::string reason;
        if (!engine::writeFileAtomically(path, written.bytes, reason))
            log(Level::Error, "failed to serialize. Reason: " + reason);
    }
    log(Level::Info, "saved data in Temporal folder");
}

void GoogleSpreadsheet::DeleteData() {
    const auto path = temporalDataPath();
    if (path.empty()) return;
    // A companion file with ".meta" added to the full name, such as data.dat.meta, goes together
    // with the cache file.
    for (const std::filesystem::path& file : {path, std::filesystem::path(path.string() + ".meta")}) {
        std::error_code error;
        if (!std::filesystem::exists(file, error)) continue;
        // remove() also returns false when the file vanished after the exists() test. That is no
        // failure, hence the second test on the error code.
        if (!std::filesystem::remove(file, error) && error)
            log(Level::Error, "failed to delete file " + file.string() + ". Reason: " + error.message());
    }
}

// Turns a stored file back into data in three steps: bytes, text, JSON. A missing file is an
// ordinary case and gives no log line; a file that is there but fails at one of the steps is
// logged. Either way the caller gets an unset value and can try its next source.
std::optional<GoogleSpreadsheet::Data> GoogleSpreadsheet::readStored(const std::filesystem::path& file) {
    if (file.empty()) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    try {
        std::string reason;
        // The limit is 8 << 20, or 8388608 bytes, and applies to the cached and the shipped copy
        // alike.
        const auto bytes = engine::readWholeFile(file, maxFileBytes, reason);
        if (!bytes) {
            log(Level::Error, "failed to deserialize. Reason: " + reason);
            return std::nullopt;
        }
        const NrbfString::Read read = NrbfString::deserialize(*bytes);
        if (!read.text) {
            log(Level::Error, "failed to deserialize. Reason: " + read.reason);
            return std::nullopt;
        }
        auto data = Data::fromJson(*read.text);
        if (!data) log(Level::Error, "bad json format : " + printable(*read.text));
        return data;
    } catch (const std::exception& e) {
        log(Level::Error, std::string("failed to deserialize. Reason: ") + e.what());
        return std::nullopt;
    }
}

std::optional<GoogleSpreadsheet::Data> GoogleSpreadsheet::readOfflineCopy() {
    // The cache comes first since it holds the latest download. If it is missing or does not
    // parse, the shipped copy takes its place.
    if (auto cached = readStored(temporalDataPath())) return cached;
    return readStored(shippedDataPath());
}

// ---- the request cycle -----------------------------------------------------------------------

void GoogleSpreadsheet::GetData(DataCallBack callBack, DataErrorCallBack errorCallBack) {
    if (obtainingData) {
        if (callBack) {
            currentCallBack = std::move(callBack);
            currentErrorCallBack = std::move(errorCallBack);
        }
        return;
    }
    obtainingData = true;
    // The new number is what makes routines left over from earlier cycles fail isCurrent().
    ++cycleNumber;
    currentCallBack = std::move(callBack);
    currentErrorCallBack = std::move(errorCallBack);

    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    const std::string& appVersion = engine::Application::version();
    // Must come before the offline copy is read: otherwise a cache written under the previous game
    // version would win over the copy shipped with this one. The version is remembered per data
    // name, so each data set is cleared once per change.
    if (refreshTemporalDataOnApplicationUpdate && store.getString(appVersionKey + dataName) != appVersion) {
        log(Level::Info,
            "using 'refresh temp data in application update' option. Application version change, removing "
            "temporal data.");
        DeleteData();
        store.setString(appVersionKey + dataName, appVersion);
    }
    startRoutine(cycle(readOfflineCopy(), cycleNumber));
}

// Chooses the way through one cycle. Without an offline copy there is nothing to check and nothing
// a time-out could hand out, so it downloads in force mode and the caller waits for the outcome.
// With one, the time-out runs beside the version check and any download that follows.
engine::Routine GoogleSpreadsheet::cycle(std::optional<Data> offline, uint64_t number) {
    if (!offline) {
        log(Level::Warning, "There is no valid data version to check, downloading in force mode");
        co_await downloadWithRetries(invalidDataRetries, std::nullopt, true, number);
        co_return;
    }
    log(Level::Info, "checking if version " + offline->version + " is updated");
    // A time-out of an earlier cycle must not stay behind once its handle is overwritten below.
    stopRoutine(timeoutRoutine);
    timeoutRoutine = startRoutine(localTimeout(*offline, number));
    enum class Answer { None, Failed, Current, Outdated } answer = Answer::None;
    bool forced = false;
    // The callbacks write into locals of this routine by reference. That holds because the routine
    // is suspended here, with its locals alive, until checkVersion() has finished.
    co_await checkVersion(
        offline->version,
        [&answer, &forced](bool mustUpdate, bool forceUpdate) {
            answer = mustUpdate ? Answer::Outdated : Answer::Current;
            forced = forceUpdate;
        },
        [&answer] { answer = Answer::Failed; });
    switch (answer) {
        case Answer::Current:
            deliver(*offline, "data ok", false, number);
            break;
        // No usable answer is treated like a good one: the game plays with the copy it has.
        case Answer::None:
        case Answer::Failed:
            deliver(*offline, "unable to check data version. Trusting current data state.", false, number);
            break;
        case Answer::Outdated:
            log(Level::Warning,
                std::string("trying to update data (") + (forced ? "forced" : "not forced") + ")");
            co_await downloadWithRetries(invalidDataRetries, offline, forced, number);
            break;
    }
}

void GoogleSpreadsheet::CheckVersionData(const std::string& version, CheckVersionCallBack callBack,
                                         CheckVersionErrorCallBack errorCallBack) {
    startRoutine(checkVersion(version, std::move(callBack), std::move(errorCallBack)));
}

// Takes the version by value, because the routine runs on after CheckVersionData() has returned
// and its caller's string may be gone. Exactly one of the two callbacks is called, if it is set,
// once the request is done.
engine::Routine GoogleSpreadsheet::checkVersion(std::string version, CheckVersionCallBack callBack,
                                                CheckVersionErrorCallBack errorCallBack) {
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    // Written before the request goes out, so a failed check counts too, and recheck() waits its
    // full interval before it asks again.
    store.setString(lastCheckKey + dataName, lastCheckText(engine::WallClock::current().utcTicks()));
    const std::string mustKey = mustUpdateKey + dataName + version;
    const std::string forceKey = forceUpdateKey + dataName + version;
    bool mustUpdate = store.getInt(mustKey, 0) == 1;
    bool forceUpdate = store.getInt(forceKey, 0) == 1;

    auto request = send(CheckVersionUrl(version));
    co_await engine::untilDone(request);

    // Without a connection the last answer remembered for this version decides. If the service
    // once said that version 7 must be updated, an offline start still tries the download; with
    // nothing remembered both flags are false and the copy counts as current.
    if (request->hasError()) {
        log(Level::Error, "check online version connection error " + gameObject().name() + ": " +
                              printable(request->error()));
        log(Level::Info, std::string("checked offline version mustUpdate:") + flagText(mustUpdate) +
                             " forceUpdate:" + flagText(forceUpdate));
        if (callBack) callBack(mustUpdate, forceUpdate);
        co_return;
    }
    const std::string& body = request->text();
    if (body.empty()) {
        log(Level::Error, "the check version response is empty");
        if (errorCallBack) errorCallBack();
        co_return;
    }
    // The last argument turns exceptions off; a malformed body comes back as a discarded value,
    // tested next.
    const auto answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        log(Level::Error, "the check version json format is not correct : " + printable(body));
        if (errorCallBack) errorCallBack();
        co_return;
    }
    // Only a JSON true counts. A missing field, a number or the text "true" reads as false, which
    // means no update.
    const auto flag = [&answer](const char* key) {
        const auto found = answer.find(key);
        return found != answer.end() && found->is_boolean() && found->get<bool>();
    };
    mustUpdate = flag("mustUpdate");
    forceUpdate = flag("forceUpdate");
    store.setInt(mustKey, mustUpdate ? 1 : 0);
    store.setInt(forceKey, forceUpdate ? 1 : 0);
    log(Level::Info, std::string("checked online version mustUpdate:") + flagText(mustUpdate) +
                         " forceUpdate:" + flagText(forceUpdate));
    if (callBack) callBack(mustUpdate, forceUpdate);
}

// Repeats the download until one succeeds or the attempts run out. Unforced, a single failure ends
// it with the offline copy. Forced, 2 retries mean three attempts with two pauses between them,
// and then a failure report, even if an offline copy exists.
engine::Routine GoogleSpreadsheet::downloadWithRetries(int retries, std::optional<Data> offline, bool forced,
                                                       uint64_t cycle) {
    for (;;) {
        std::optional<Data> downloaded;
        co_await downloadOnce(downloaded);
        if (downloaded) {
            // Equal version texts mean the download brought nothing new, so the listeners are not
            // told; without an offline copy any download is new.
            const bool isNew = !offline || offline->version != downloaded->version;
            deliver(*downloaded, "", isNew, cycle);
            co_return;
        }
        if (!forced) {
            if (offline) {
                deliver(*offline, "", false, cycle);
            } else if (isCurrent(cycle)) {
                DataErrorCallBack errorCallBack = std::move(currentErrorCallBack);
                currentCallBack = nullptr;
                currentErrorCallBack = nullptr;
                endCycle();
                if (errorCallBack) errorCallBack();
            }
            co_return;
        }
        // With the default values the pause of 5 seconds outlasts the local time-out of 4, so a
        // caller with an offline copy has been served by then and reportFailure() finds the cycle
        // closed.
        if (retries <= 0) {
            reportFailure("unable to update invalid data", cycle);
            co_return;
        }
        --retries;
        co_await engine::WaitForSecondsRealtime{delayBetweenRetries};
    }
}

// The result refers to a variable of the awaiting routine, which stays suspended and alive
// meanwhile. It is set last, after the text was parsed and handed to the cache; each failure
// leaves it unset.
engine::Routine GoogleSpreadsheet::downloadOnce(std::optional<Data>& result) {
    auto request = send(GetDataUrl());
    co_await engine::untilDone(request);
    if (request->hasError()) {
        log(Level::Error, "Connection error : " + printable(request->error()));
        co_return;
    }
    const std::string& body = request->text();
    if (body.empty()) {
        log(Level::Error, "the data response is empty");
        co_return;
    }
    auto data = Data::fromJson(body);
    if (!data) {
        log(Level::Error, "the data json format is not correct : " + printable(body));
        co_return;
    }
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    // Forgets old answers about the version just received. A remembered "must update" would
    // otherwise make the next check without a connection call this fresh copy outdated.
    store.deleteKey(mustUpdateKey + dataName + data->version);
    store.deleteKey(forceUpdateKey + dataName + data->version);
    SaveTempData(body);
    result = std::move(data);
}

// Stands outside the cycle: it leaves obtainingData and the waiting caller alone and does not tell
// the listeners, but a successful download still replaces the cache file.
void GoogleSpreadsheet::GetOnlineData(DataCallBack callBack, DataErrorCallBack errorCallBack) {
    startRoutine(onlineData(std::move(callBack), std::move(errorCallBack)));
}

engine::Routine GoogleSpreadsheet::onlineData(DataCallBack callBack, DataErrorCallBack errorCallBack) {
    std::optional<Data> downloaded;
    co_await downloadOnce(downloaded);
    if (downloaded) {
        if (callBack) callBack(*downloaded);
    } else if (errorCallBack) {
        errorCallBack();
    }
}

// Hands data to the waiting caller if the cycle is still open, else to the listeners if the
// version is new. Say cycle 1 timed out and cycle 2 has begun: a download of cycle 1 fails
// isCurrent(1), reaches the listeners only, and leaves cycle 2 open.
void GoogleSpreadsheet::deliver(const Data& data, const std::string& message, bool isNewVersion,
                                uint64_t cycle) {
    const bool current = isCurrent(cycle);
    if (current && currentCallBack) {
        if (!message.empty()) log(Level::Info, message);
        // The callback is moved out and the cycle closed before the call, so the callback may
        // itself call GetData() and start a new cycle without its slot being cleared afterwards.
        DataCallBack callBack = std::move(currentCallBack);
        currentCallBack = nullptr;
        currentErrorCallBack = nullptr;
        endCycle();
        callBack(data);
        return;
    }
    if (isNewVersion) {
        // Walks a copy of the list, so a listener may add or remove entries without upsetting the
        // loop.
        for (const auto& listener : std::vector(onNewVersionEvent))
            listener(data);
    }
    if (current) endCycle();
}

// Does nothing for a cycle that is already closed, since its caller has had an answer. Otherwise
// it closes the cycle before calling out, in the same order as deliver().
void GoogleSpreadsheet::reportFailure(const std::string& message, uint64_t cycle) {
    if (!isCurrent(cycle)) return;
    if (currentErrorCallBack) {
        log(Level::Error, message);
        DataErrorCallBack errorCallBack = std::move(currentErrorCallBack);
        currentCallBack = nullptr;
        currentErrorCallBack = nullptr;
        endCycle();
        errorCallBack();
        return;
    }
    endCycle();
}

void GoogleSpreadsheet::endCycle() {
    obtainingData = false;
    // The local time-out belongs to the cycle that just ended; a later cycle starts its own.
    if (timeoutRoutine) stopRoutine(timeoutRoutine);
    timeoutRoutine = {};
}

engine::Routine GoogleSpreadsheet::localTimeout(Data offline, uint64_t cycle) {
    float waited = 0.0f;
    // Adds up unscaled frame times, so a paused game still gets its answer. The limit itself does
    // not end the wait: with 4 seconds and frames of 0.5, the eighth frame reaches 4.0 and the
    // ninth, at 4.5, ends it.
    while (waited <= updatingDataTimeout) {
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
    timeoutRoutine = {};  // this routine ends here; the delivery below must not stop it
    deliver(offline, "connection timed out (local)", false, cycle);
}

// Looks at the clock at once and then every recheckTickTime seconds, for as long as the
// component's routines run. Comparing with a stored time instead of counting seconds lets the
// interval span restarts of the game.
engine::Routine GoogleSpreadsheet::recheck() {
    std::string key;  // made in place each look, so that a look allocates nothing once it has its size
    for (;;) {
        key.assign(lastCheckKey).append(dataName);
        const std::string* stored = engine::KeyValueStore::Instance().findString(key);
        const auto last = stored == nullptr || stored->empty() ? std::nullopt : lastCheckTicks(*stored);
        // No readable time counts as endlessly long ago, which makes a check due at once.
        const double since = last ? static_cast<double>(engine::WallClock::current().utcTicks() - *last) /
                                        static_cast<double>(engine::WallClock::ticksPerSecond)
                                  : std::numeric_limits<double>::max();
        if (since >= static_cast<double>(recheckDataEachSeconds)) GetData(nullptr, nullptr);
        co_await engine::WaitForSecondsRealtime{recheckTickTime};
    }
}

}  // namespace Quindar

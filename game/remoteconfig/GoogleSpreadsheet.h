// The client of one document of the spreadsheet service. It hands its caller the best copy it can
// within a few seconds (the cached download, else the copy shipped with the game), asks the service
// in the background whether that copy is current, downloads a newer one into the cache, and checks
// again every few hours. All waits run on real time, so a frozen game clock does not hold them.
#pragma once

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/net/WebRequest.h"
#include "game/remoteconfig/SpreadsheetData.h"

namespace Quindar {

class GoogleSpreadsheet : public engine::Behaviour {
public:
    using Data = SpreadsheetData;
    using DataCallBack = std::function<void(const Data&)>;
    using DataErrorCallBack = std::function<void()>;
    using CheckVersionCallBack = std::function<void(bool mustUpdate, bool forceUpdate)>;
    using CheckVersionErrorCallBack = std::function<void()>;
    using WaitCallBack = std::function<void()>;

    // The scene's values of one client; the constructor takes them so they are in place when the
    // component wakes (and may start its first request).
    struct Settings {
        std::string webServiceUrl;  // base address of this document's service; empty: offline only
        std::string dataName = "data";
        bool checkDataOnStart = true;
        float updatingDataTimeout =
            4.0f;                    // seconds of real time before a waiting caller gets the offline copy
        int invalidDataRetries = 2;  // extra download attempts when there is no usable offline copy
        float delayBetweenRetries = 5.0f;    // seconds of real time between them
        int recheckDataEachSeconds = 14400;  // INT_MAX turns the automatic checks off
        float recheckTickTime = 60.0f;       // seconds of real time between looks at the schedule
        bool refreshTemporalDataOnApplicationUpdate = true;
        bool printDebug = false;
        bool useShippedCopy = true;  // false: the shipped copy does not match this scene's data
    };

    GoogleSpreadsheet() = default;
    explicit GoogleSpreadsheet(const Settings& settings);

    void awake() override;
    void onDestroy() override;

    // Requests the data; exactly one callback of a cycle is called unless a later caller takes over.
    void GetData(DataCallBack callBack, DataErrorCallBack errorCallBack);
    // Asks the service whether `version` is current.
    void CheckVersionData(const std::string& version, CheckVersionCallBack callBack,
                          CheckVersionErrorCallBack errorCallBack);
    // One download, no fallback.
    void GetOnlineData(DataCallBack callBack, DataErrorCallBack errorCallBack);

    void SaveData(const std::string& text) { SaveTempData(text); }
    void SaveTempData(const std::string& text);
    void DeleteData();
    bool ExistTempData() const;
    bool CheckIfOfflineCacheExist() const;
    std::string GetDeviceId() const;

    std::string GetDataUrl() const;
    std::string CheckVersionUrl(const std::string& version) const;
    std::string GetSpreadsheetIdUrl() const;

    // The cache file and the shipped copy of this data set; empty when dataName is not a plain name.
    std::filesystem::path temporalDataPath() const;
    std::filesystem::path shippedDataPath() const;

    // A cycle runs or a transfer of this client is still under way.
    bool isBusy() const;
    // A transfer of this client is on the wire.
    bool isTransferring() const;

    std::string webServiceUrl;
    std::string dataName = "data";
    bool checkDataOnStart = true;
    float updatingDataTimeout = 4.0f;
    int invalidDataRetries = 2;
    float delayBetweenRetries = 5.0f;
    int recheckDataEachSeconds = 14400;
    float recheckTickTime = 60.0f;
    bool refreshTemporalDataOnApplicationUpdate = true;
    bool printDebug = false;
    // The copy shipped with the game is an offline copy only while it holds the data the scene was
    // built from (a build variant or a test scene with other tuning must not be overwritten by it).
    bool useShippedCopy = true;
    // Receives data of a new version that arrives when no caller waits.
    std::vector<std::function<void(const Data&)>> onNewVersionEvent;
    bool obtainingData = false;
    DataCallBack currentCallBack;
    DataErrorCallBack currentErrorCallBack;

    // Shared by every client: the service's pass phrase (never logged; the address in log lines
    // shows it masked) and the limits of each transfer.
    static inline std::string passPhrase;
    static inline engine::WebRequestOptions requestOptions{};

    static constexpr const char* userKey = "GoogleSpreadsheetsUserId";
    static constexpr const char* cacheFolder = "GoogleSpreadSheets";
    static constexpr const char* defaultDeviceId = "AndroidTestDevice";
    static constexpr const char* shippedExtension = ".bytes";
    static constexpr const char* cacheExtension = ".dat";
    static constexpr std::size_t maxFileBytes = 8u << 20u;

    // The stored "LastCheck" text for a UTC tick count: the ticks with bit 62 set (UTC).
    static std::string lastCheckText(int64_t utcTicks);
    // The UTC ticks of a stored "LastCheck" text; unset when it is none.
    static std::optional<int64_t> lastCheckTicks(const std::string& text);

private:
    enum class Level { Info, Warning, Error };
    void log(Level level, const std::string& message) const;
    std::string query(const std::string& extra, const std::string& action) const;
    std::shared_ptr<engine::WebRequest> send(const std::string& url);

    std::optional<Data> readOfflineCopy();
    std::optional<Data> readStored(const std::filesystem::path& file);

    // The routines of a cycle carry its number: once that cycle has ended (the local time-out, or a
    // later cycle), what they still bring reaches only onNewVersionEvent, never a later caller.
    bool isCurrent(uint64_t cycle) const { return obtainingData && cycle == cycleNumber; }
    void deliver(const Data& data, const std::string& message, bool isNewVersion, uint64_t cycle);
    void reportFailure(const std::string& message, uint64_t cycle);
    void endCycle();

    engine::Routine cycle(std::optional<Data> offline, uint64_t number);
    engine::Routine checkVersion(std::string version, CheckVersionCallBack callBack,
                                 CheckVersionErrorCallBack errorCallBack);
    engine::Routine downloadWithRetries(int retries, std::optional<Data> offline, bool forced,
                                        uint64_t cycle);
    // One download; `result` is set on success.
    engine::Routine downloadOnce(std::optional<Data>& result);
    engine::Routine onlineData(DataCallBack callBack, DataErrorCallBack errorCallBack);
    engine::Routine localTimeout(Data offline, uint64_t cycle);
    engine::Routine recheck();

    std::vector<std::shared_ptr<engine::WebRequest>> requests;  // sent and maybe unfinished
    engine::RoutineHandle timeoutRoutine;
    uint64_t cycleNumber = 0;  // of the latest cycle
};

}  // namespace Quindar

/*
 * Plays bot races for each player entry at three upgrade levels in child processes, then turns the
 * results into charts and a Markdown report. runBalanceReport builds a list of jobs, and a pool of
 * threads takes them by a shared atomic index; runJob starts the child and gathers the races from
 * its standard output through readBalanceRace. The threads share atomic counters and otherwise
 * fill only their own job, so the job list must not be resized until they are joined. After the
 * join the calling thread logs failed runs, lets summarise reduce each job to bars, and writes the
 * report from whatever races arrived.
 */
#include "frontend/balance/BalanceReport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "content/SceneDataLoader.h"
#include "engine/app/AppPaths.h"
#include "engine/core/Log.h"
#include "frontend/balance/BarChart.h"
#include "game/platform/AppEventHandlerData.h"

// POSIX leaves it to the program to declare this variable; posix_spawn needs it to hand the child
// our own environment.
extern char** environ;

namespace frontend {
namespace {

// One child process's work and its result. A single worker fills races and exitCode, and the main
// thread reads them only after joining the pool, so no lock is needed.
struct Job {
    int racer = 0;
    int levelIndex = 0;  // 0, 1, 2: level 0, mid, max
    int level = 0;       // bought levels of each of the four upgrades
    std::vector<BalanceRace> races;
    int exitCode = 0;
};

// Every step here (adding a constant, xor with a right shift, multiplying by an odd number) is
// reversible in 64 bits, so two different inputs never give the same output.
uint64_t splitMix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Runs one child to its end, reading its JSON lines as they come; its log goes to `logFile`.
void runJob(const BalanceOptions& options, Job& job, const std::filesystem::path& logFile,
            std::atomic<int>& racesDone) {
    // The seed comes from the level index, while the child is told the number of bought levels. A
    // change to a racer's upgrade scale therefore leaves the seeds of its runs as they were.
    std::vector<std::string> args{options.executable.string(),
                                  "--headless",
                                  "--json",
                                  "--variant",
                                  options.sceneFile.string(),
                                  "--races",
                                  std::to_string(options.races),
                                  "--seed",
                                  std::to_string(balanceSeed(options.seed, job.racer, job.levelIndex)),
                                  "--balance-racer",
                                  std::to_string(job.racer),
                                  "--balance-level",
                                  std::to_string(job.level)};
    // These pointers lead into the strings of args, so args must stay alive and unchanged until
    // the spawn call has returned.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // The argument array has no length of its own; the null pointer marks its end.
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        // A job that cannot start keeps its empty race list and a non-zero exit code, which is how
        // runBalanceReport later recognises and logs it.
        job.exitCode = 1;
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, so what it prints there
    // arrives in the getline loop below.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Truncating means the log holds only the latest run when the same output folder is used
    // again.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = -1;
    // posix_spawn returns the error number itself instead of setting errno, and takes argv[0] as a
    // path without searching PATH.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end: while it stays open the pipe never reports
    // its end, and the loop below would wait forever after the child has exited.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        job.exitCode = 1;
        return;
    }
    FILE* lines = fdopen(out[0], "r");
    char* text = nullptr;
    size_t capacity = 0;
    // getline allocates and grows one buffer that is reused for each line, hence the single free
    // afterwards. It returns -1 at the end of the pipe, which ends the loop.
    while (lines && getline(&text, &capacity, lines) > 0) {
        BalanceRace race;
        // Output that is not a race line is skipped, so it neither enters the results nor moves
        // the progress count.
        if (readBalanceRace(text, race)) {
            job.races.push_back(race);
            ++racesDone;
        }
    }
    free(text);
    if (lines) fclose(lines);
    int status = 0;
    // Waiting comes after the pipe is drained. The other way round, a child with more output than
    // the pipe holds would block on writing while we block on its exit.
    waitpid(child, &status, 0);
    // A child ended by a signal gets the shell's convention of 128 plus the signal number, for
    // example 137 for signal 9, so it cannot pass for a success.
    job.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reduces one measure to mean, lowest and highest: values 10, 20 and 60 give 30, 10 and 60. With
// no races the bar stays at zero, which also avoids dividing by zero.
BarChart::Bar summarise(const std::vector<BalanceRace>& races, double (*measure)(const BalanceRace&)) {
    BarChart::Bar bar;
    if (races.empty()) return bar;
    bar.low = bar.high = measure(races.front());
    double sum = 0;
    for (const BalanceRace& r : races) {
        const double v = measure(r);
        sum += v;
        bar.low = std::min(bar.low, v);
        bar.high = std::max(bar.high, v);
    }
    bar.mean = sum / static_cast<double>(races.size());
    return bar;
}

struct Measure {
    const char* file;
    const char* title;
    const char* unit;
    double (*of)(const BalanceRace&);
};

// The order matters: the economy section takes the coins as measures[3], and the report table
// reads entries 0 to 5 in the order of its columns. Insert or move an entry only together with
// those uses.
const Measure measures[] = {
    {"score.png", "Score", "meters", [](const BalanceRace& r) { return r.score; }},
    {"race-length.png", "Race length", "seconds of race clock",
     [](const BalanceRace& r) { return r.raceTime; }},
    {"checkpoints.png", "Checkpoints reached", "per race",
     [](const BalanceRace& r) { return double(r.checkpoints); }},
    {"coins.png", "Coins", "per race", [](const BalanceRace& r) { return double(r.coins); }},
    {"hits.png", "Hits taken", "per race", [](const BalanceRace& r) { return double(r.hits); }},
    {"slipstreams.png", "Slipstream steps", "per race",
     [](const BalanceRace& r) { return double(r.slipstreams); }},
};

const char* levelNames[] = {"level 0", "mid", "max"};
const uint32_t levelColours[] = {0x88aacc, 0x3377bb, 0x113366};

// Coins of the next purchase for a racer at `level` bought levels: the four next upgrade levels
// (each price indexed by the levels bought), 0 when all are bought.
int nextUpgradesPrice(const AppEventHandlerData::PlayerData& product, int level) {
    // At level 2 the third entry of each list is added; a list with only two entries has nothing
    // left to sell and adds 0.
    int sum = 0;
    for (const auto* prices : {&product.upgradeSpeedCoins, &product.upgradeTurboCoins,
                               &product.upgradeComboCoins, &product.upgradeHitCoins})
        if (level >= 0 && static_cast<size_t>(level) < prices->size())
            sum += (*prices)[static_cast<size_t>(level)];
    return sum;
}

}  // namespace

uint64_t balanceSeed(uint64_t seed, int racer, int levelIndex) {
    // Racer and level index are packed into one number, for example 2 and 1 into 2 * 256 + 1 =
    // 513. The pairs stay distinct as long as the level index is below 256, and the outer mix then
    // spreads neighbouring pairs far apart.
    return splitMix(splitMix(seed) ^ (static_cast<uint64_t>(racer) << 8 | static_cast<uint64_t>(levelIndex)));
}

bool readBalanceRace(const std::string& line, BalanceRace& race) {
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object and so fails the next test.
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object() || !json.contains("race")) return false;
    // A missing key counts as 0, so a line with "race" but without, say, "hits" is still accepted
    // as a race.
    race.score = json.value("totalMeters", 0.0);
    race.raceTime = json.value("raceTime", 0.0);
    race.checkpoints = json.value("checkpoints", 0);
    race.coins = json.value("coins", 0);
    race.hits = json.value("hits", 0);
    race.slipstreams = json.value("slipstreams", 0);
    return true;
}

int runBalanceReport(const BalanceOptions& options) {
    auto scene = content::SceneDataLoader::loadFile(options.sceneFile);
    if (!scene.ok()) {
        engine::log().error("{}", scene.error);
        return 1;
    }
    const AppEventHandlerData catalogue =
        AppEventHandlerData::loadFrom(engine::AppPaths::resource("AppEventHandlerData.json"));
    std::error_code ec;
    // Creates the output folder and its logs folder in one call; folders that already exist are no
    // error, so a report can be repeated into the same place.
    std::filesystem::create_directories(options.outDir / "logs", ec);
    if (ec) {
        engine::log().error("--out {}: cannot be made ({})", options.outDir.string(), ec.message());
        return 1;
    }

    const auto& players = scene.data->config.players;
    std::vector<Job> jobs;
    for (int racer = 0; racer < static_cast<int>(players.size()); ++racer) {
        // The level scale of the racer's least upgradeable parameter, so that every level is real.
        int most = 1000;
        for (const auto type : {CoreConfig::UpgradeType::Speed, CoreConfig::UpgradeType::Combo,
                                CoreConfig::UpgradeType::Turbo, CoreConfig::UpgradeType::Hit})
            most = std::min(most, players[static_cast<size_t>(racer)].upgradeOf(type).upgradeableLevels);
        // A negative level count is treated as no upgrades, which makes all three levels 0.
        most = std::max(0, most);
        // The halving is integer division: a scale of 5 gives levels 0, 2 and 5.
        const int levels[] = {0, most / 2, most};
        // Exactly three jobs per racer, in level order, are what the index arithmetic of jobOf
        // relies on.
        for (int i = 0; i < 3; ++i)
            jobs.push_back({racer, i, levels[i], {}, 0});
    }

    // hardware_concurrency may return 0 when the core count is unknown, so at least one worker is
    // kept.
    const int workers = options.workers > 0
                            ? options.workers
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int total = static_cast<int>(jobs.size()) * options.races;
    std::atomic<int> next{0}, racesDone{0}, jobsDone{0};
    std::vector<std::thread> pool;
    for (int w = 0; w < std::min(workers, static_cast<int>(jobs.size())); ++w)
        pool.emplace_back([&] {
            // The post-increment is atomic, so each index goes to exactly one thread. A thread
            // that finishes early simply takes the next job, and one that draws an index past the
            // end stops.
            for (int i = next++; i < static_cast<int>(jobs.size()); i = next++) {
                Job& job = jobs[static_cast<size_t>(i)];
                runJob(options, job,
                       options.outDir / "logs" / fmt::format("racer{}-level{}.log", job.racer, job.level),
                       racesDone);
                // Counted for failed jobs too, since runJob returns in those cases as well;
                // otherwise the progress loop below would never end.
                ++jobsDone;
            }
        });
    const auto started = std::chrono::steady_clock::now();
    // On a terminal one line that counts up; into a file a line per finished run.
    const bool terminal = isatty(STDERR_FILENO) != 0;
    int shownRaces = -1, shownJobs = 0;
    // The main thread only polls the counters, five times a second, and prints when a number has
    // changed.
    while (jobsDone < static_cast<int>(jobs.size())) {
        if (terminal && racesDone != shownRaces) {
            shownRaces = racesDone;
            std::fprintf(stderr, "\rBalance: %d of %d races, %d of %zu runs done", shownRaces, total,
                         jobsDone.load(), jobs.size());
        } else if (!terminal && jobsDone != shownJobs) {
            shownJobs = jobsDone;
            std::fprintf(stderr, "Balance: %d of %zu runs done\n", shownJobs, jobs.size());
        }
        std::fflush(stderr);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // Besides ending the threads, the join makes their writes to the jobs visible here, so it must
    // come before the first read of races or exitCode.
    for (auto& t : pool)
        t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "%sBalance: %d of %d races in %.1f s with %d processes at once\n",
                 terminal ? "\r" : "", racesDone.load(), total, seconds, workers);

    int exitCode = 0;
    // The race count is checked as well as the exit code, so a child that exits with 0 but
    // delivers 9 of 10 races is still reported. The report goes on with the races there are; only
    // the exit code changes.
    for (const Job& job : jobs)
        if (job.exitCode != 0 || static_cast<int>(job.races.size()) != options.races) {
            engine::log().error("The runs of racer {} at level {} failed (exit {}, {} of {} races); see {}",
                                job.racer, job.level, job.exitCode, job.races.size(), options.races,
                                (options.outDir / "logs").string());
            exitCode = 1;
        }

    const auto& racers = scene.data->racers;
    const auto jobOf = [&](int racer, int levelIndex) -> const Job& {
        // Racer 2 at mid, index 1, is job 2 * 3 + 1 = 7.
        return jobs[static_cast<size_t>(racer * 3 + levelIndex)];
    };
    for (const Measure& m : measures) {
        BarChart chart;
        chart.title = m.title;
        chart.unit = m.unit;
        for (int s = 0; s < 3; ++s)
            chart.series.push_back({levelNames[s], levelColours[s]});
        for (int r = 0; r < static_cast<int>(racers.size()); ++r) {
            chart.groups.push_back(racers[static_cast<size_t>(r)].name);
            // One row of bars is added per racer name, which keeps groups and bars parallel as the
            // chart expects.
            chart.bars.push_back({});
            for (int s = 0; s < 3; ++s)
                chart.bars.back().push_back(summarise(jobOf(r, s).races, m.of));
        }
        if (!chart.save(options.outDir / m.file)) exitCode = 1;
    }

    // What a race earns against what the next purchase costs, in races of play.
    const auto& products = catalogue.PlayerProducts();
    BarChart economy;
    economy.title = "Races to earn the next purchase";
    economy.unit = "races";
    economy.footnote = "bars: the price over the mean coins a race earns at that level";
    economy.series = {{"4 upgrades, level 0", levelColours[0]},
                      {"4 upgrades, mid", levelColours[1]},
                      {"next racer", 0xcc6633}};
    // The table rows are built along with the chart, so both show the same numbers, and are
    // written further down under their own heading.
    std::string economyRows;
    for (int r = 0; r < static_cast<int>(racers.size()); ++r) {
        economy.groups.push_back(racers[static_cast<size_t>(r)].name);
        std::vector<BarChart::Bar> group;
        std::string row = "| " + racers[static_cast<size_t>(r)].name;
        // Only level 0 and mid are priced; the third bar of each group is used for the next racer
        // instead.
        for (int s = 0; s < 2; ++s) {
            const double coins = summarise(jobOf(r, s).races, measures[3].of).mean;
            const int price = static_cast<size_t>(r) < products.size()
                                  ? nextUpgradesPrice(products[static_cast<size_t>(r)], jobOf(r, s).level)
                                  : 0;
            // A price of 1200 at 300 coins per race gives 4 races. A mean of 0 coins gives 0,
            // which here means no answer, not a free purchase.
            const double racesNeeded = coins > 0 ? price / coins : 0;
            // Low and high equal the mean because this is a ratio of two single numbers, so the
            // whisker shrinks to a flat mark on top of the bar.
            group.push_back({racesNeeded, racesNeeded, racesNeeded});
            row += fmt::format(" | {:.0f} | {} | {:.1f}", coins, price, racesNeeded);
        }
        const double coins0 = summarise(jobOf(r, 0).races, measures[3].of).mean;
        // The last product has no successor, so its price and bar are 0.
        const int nextRacerPrice =
            static_cast<size_t>(r + 1) < products.size() ? products[static_cast<size_t>(r + 1)].coins : 0;
        const double toNextRacer = coins0 > 0 ? nextRacerPrice / coins0 : 0;
        group.push_back({toNextRacer, toNextRacer, toNextRacer});
        row += fmt::format(" | {} | {:.1f} |\n", nextRacerPrice, toNextRacer);
        economy.bars.push_back(group);
        economyRows += row;
    }
    if (!economy.save(options.outDir / "economy.png")) exitCode = 1;

    std::ofstream md(options.outDir / "report.md", std::ios::trunc);
    md << "# Balance report\n\n";
    md << fmt::format(
        "{} bot races per racer and level on `{}`, seed {}, fresh saves without the tutorial. "
        "Levels are bought levels of all four upgrades: 0, mid and max of the racer's scale.\n\n",
        options.races, options.sceneFile.filename().string(), options.seed);
    md << "| racer | level | score | race s | checkpoints | coins | hits | slipstreams |\n";
    md << "| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: |\n";
    for (int r = 0; r < static_cast<int>(racers.size()); ++r)
        for (int s = 0; s < 3; ++s) {
            const Job& job = jobOf(r, s);
            md << fmt::format(
                "| {} | {} ({}) | {:.0f} | {:.1f} | {:.1f} | {:.1f} | {:.1f} | {:.1f} |\n",
                racers[static_cast<size_t>(r)].name, levelNames[s], job.level,
                summarise(job.races, measures[0].of).mean, summarise(job.races, measures[1].of).mean,
                summarise(job.races, measures[2].of).mean, summarise(job.races, measures[3].of).mean,
                summarise(job.races, measures[4].of).mean, summarise(job.races, measures[5].of).mean);
        }
    md << "\n## Coins against prices\n\n";
    md << "| racer | coins/race at 0 | 4 upgrades at 0 cost | races | coins/race at mid | 4 upgrades at mid "
          "cost "
          "| races | next racer costs | races at level 0 |\n";
    md << "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n";
    md << economyRows;
    md << "\n## Plots\n\n";
    for (const Measure& m : measures)
        md << fmt::format("![{}]({})\n", m.title, m.file);
    md << "![Races to earn the next purchase](economy.png)\n";
    // The stream buffers its output, so a full disk may only show once the buffer is flushed;
    // testing the stream before that could miss the failure.
    md.flush();
    if (!md) {
        engine::log().error("Could not write {}", (options.outDir / "report.md").string());
        exitCode = 1;
    }
    if (exitCode == 0) fmt::print("Balance report written to {}\n", (options.outDir / "report.md").string());
    return exitCode;
}

}  // namespace frontend

/*
 * Holds one thread id and a mutex-guarded queue that other threads append to; runPosted swaps the
 * queue into a second vector and works through it there.
 */
#include "engine/core/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

std::atomic<std::thread::id> mainThreadId{std::this_thread::get_id()};
std::mutex postedMutex;
std::vector<std::function<void()>> posted;   // guarded by postedMutex
std::vector<std::function<void()>> running;  // main thread only

}  // namespace

void MainThread::markCurrent() {
    mainThreadId.store(std::this_thread::get_id());
}

bool MainThread::isCurrent() {
    return mainThreadId.load() == std::this_thread::get_id();
}

void MainThread::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(postedMutex);
    posted.push_back(std::move(work));
}

void MainThread::runPosted() {
    {
        std::lock_guard<std::mutex> lock(postedMutex);
        if (posted.empty()) return;
        // The swap lets the calls run without the lock, so work that posts again does not
        // deadlock, and hands the other vector's capacity back to posted.
        running.swap(posted);
    }
    for (auto& work : running)
        work();
    running.clear();
}

size_t MainThread::postedCount() {
    std::lock_guard<std::mutex> lock(postedMutex);
    return posted.size();
}

void MainThread::clearPosted() {
    std::lock_guard<std::mutex> lock(postedMutex);
    posted.clear();
}

}  // namespace engine

// A writer killed at random moments never leaves a damaged store or loses a reported save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/StoreTestSupport.h"

namespace bb {
namespace {

// Shared with the forked writer; lock-free atomics work across processes on shared pages.
struct Progress {
    std::atomic<int64_t> started;  // the value the writer is about to write
    std::atomic<int64_t> saved;    // the last value whose Save() returned true
    std::atomic<int32_t> failures;
};
static_assert(std::atomic<int64_t>::is_always_lock_free);

[[noreturn]] void RunWriter(const std::filesystem::path& file, Progress* progress) {
    Log::SetEchoToStderr(false);
    auto store = PrefsStore::Open(file);
    if (store->IsInMemory()) {
        progress->failures.fetch_add(1);
        _exit(2);
    }
    for (int32_t i = store->GetInt("counter") + 1;; ++i) {
        progress->started.store(i);
        store->SetInt("counter", i);
        store->SetString("text", std::to_string(i));
        if (!store->Save()) {
            progress->failures.fetch_add(1);
            _exit(3);
        }
        progress->saved.store(i);
    }
}

void SleepMicroseconds(int64_t micros) {
    timespec pause{static_cast<time_t>(micros / 1000000),
                   static_cast<long>(micros % 1000000) * 1000};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

// Kills the writer even when an assertion leaves the round early.
class WriterProcess {
  public:
    explicit WriterProcess(pid_t pid) : pid_(pid) {}
    ~WriterProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    // SIGKILLs it and returns its wait status.
    int Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_;
};

TEST(PrefsDurability, KilledWriterLeavesAnIntactStoreWithEverySavedValue) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite3";
    void* shared =
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) Progress{};

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int64_t> delay(0, 2500);  // µs
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int64_t savedBefore = progress->saved.load();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            RunWriter(file, progress);
        }
        WriterProcess writer(pid);
        // Every fourth kill lands wherever it falls, often inside the open; the rest wait for
        // a first save so that they hit the write loop at a random point.
        if (round % 4 != 0) {
            for (int wait = 0; progress->saved.load() == savedBefore; ++wait) {
                ASSERT_EQ(progress->failures.load(), 0);
                ASSERT_LT(wait, 100000) << "the writer saved nothing for 10 s";
                SleepMicroseconds(100);
            }
        }
        SleepMicroseconds(delay(random));
        const int status = writer.Kill();
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
        ASSERT_EQ(progress->failures.load(), 0);

        const int64_t saved = progress->saved.load();
        const int64_t started = progress->started.load();
        LogCapture log;
        Log::SetEchoToStderr(false);
        auto store = PrefsStore::Open(file);
        Log::SetEchoToStderr(true);
        ASSERT_FALSE(store->IsInMemory());
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        const int64_t counter = store->GetInt("counter", 0);
        if (store->HasKey("counter")) {
            EXPECT_EQ(std::to_string(counter), store->GetString("text", "?"));
        } else {
            EXPECT_FALSE(store->HasKey("text"));  // killed before the first save
        }
        ASSERT_GE(counter, saved);
        ASSERT_LE(counter, started);
        // The next writer resumes from the file; align the shared marks with it.
        progress->saved.store(counter);
        progress->started.store(counter);
    }
    EXPECT_GT(progress->saved.load(), 150);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
    munmap(shared, sizeof(Progress));
}

}  // namespace
}  // namespace bb

// Preferences store save cost: one durable commit per Save() on a real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"

namespace {

// A store on a scratch file, removed afterwards.
class ScratchStore {
  public:
    // mkdtemp fills in the trailing XXXXXX in place, which is why the pattern is a mutable string
    // and is copied to dir_ only afterwards.
    ScratchStore() {
        std::string pattern = std::filesystem::temp_directory_path() / "blockbow-bench-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            dir_ = pattern;
        }
        store_ = bb::PrefsStore::Open(dir_ / "prefs.sqlite3");
    }
    ~ScratchStore() {
        // The store is closed first, so its file is no longer in use when the directory goes. Left
        // to member destruction, it would close only after this body.
        store_.reset();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of a
        // destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    bb::PrefsStore& operator*() { return *store_; }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<bb::PrefsStore> store_;
};

void BM_StoreSetAndSaveOneInt(benchmark::State& state) {
    ScratchStore store;
    // A store held in memory would time no file commit, so the run is reported as an error instead
    // of a misleadingly fast result.
    if ((*store).IsInMemory()) {
        state.SkipWithError("could not open a store file");
        return;
    }
    int32_t value = 0;
    for (auto _ : state) {
        (*store).SetInt("coins", ++value);
        benchmark::DoNotOptimize((*store).Save());
    }
}
BENCHMARK(BM_StoreSetAndSaveOneInt);

void BM_StoreTenSetsThenOneSave(benchmark::State& state) {
    ScratchStore store;
    if ((*store).IsInMemory()) {
        state.SkipWithError("could not open a store file");
        return;
    }
    // Keys are built before the timed loop, so string building is not measured.
    std::string keys[10];
    for (int i = 0; i < 10; ++i) {
        keys[i] = "item" + std::to_string(i);
    }
    int32_t value = 0;
    for (auto _ : state) {
        // The first pass writes 1 to all ten keys, the next writes 2, so each Save() has changed
        // values to commit.
        ++value;
        for (const std::string& key : keys) {
            (*store).SetInt(key, value);
        }
        benchmark::DoNotOptimize((*store).Save());
    }
}
BENCHMARK(BM_StoreTenSetsThenOneSave);

}  // namespace

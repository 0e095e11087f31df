// The language service: keeps every open document checked on one worker thread. The API scripts
// are loaded once into an environment that every document shares (again only when the list or a
// file of it changes); each document has a checker of its own, so that its checks stay
// incremental. Jobs carry the document's version: a newer version replaces a job that waits and
// cancels one that runs, after the chunk it is in. Results wait in the service until the owner
// takes them, so they never travel through anything but the service's own lock.
#pragma once

#include "Analysis.h"
#include "Checker.h"
#include "Environment.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace jass {

// One version of a document, to be checked.
struct CheckRequest
{
    std::uint64_t version = 0;
    std::string text;                    // the whole text, its lines joined by LF
    std::string fileName;                // as diagnostics name the file
    std::vector<std::string> apiScripts; // the API scripts it is checked against, in order
};

struct CheckOutcome
{
    std::uint64_t version = 0;
    std::shared_ptr<const Analysis> analysis; // null when the check failed
    std::string apiProblem;                   // an API script that could not be read, or empty
    std::string failure; // why the check itself failed (out of memory), or empty
};

// An API script as the environment holds it: where it is, and its own check (for its
// declarations and the uses of names in it).
struct ApiScript
{
    std::string path;
    std::shared_ptr<const Analysis> analysis; // null when the file could not be read
    std::shared_ptr<const std::string> text;  // what was checked
};

// The environment for one list of API scripts.
struct ApiEnvironment
{
    std::shared_ptr<const Environment> environment;
    std::vector<ApiScript> scripts; // in checking order
    std::string problem;            // the last script that could not be read, or empty
};

class LanguageService
{
public:
    using DocumentId = std::uint64_t;
    // Called on the worker thread once a result is ready: the owner then calls takeResults on
    // its own thread. It must not call back into the service.
    using ResultsReady = std::function<void()>;

    explicit LanguageService(ResultsReady ready = {});
    ~LanguageService();
    LanguageService(const LanguageService&) = delete;
    LanguageService& operator=(const LanguageService&) = delete;

    DocumentId addDocument();
    // Drops the document's job and results; a check of it that runs is cancelled.
    void removeDocument(DocumentId id);

    // Queues a check of this version. A job of the document that still waits is replaced; one
    // that runs for an older version is cancelled at its next chunk.
    void submit(DocumentId id, CheckRequest request);
    // Results of finished checks, oldest first; each document's newest only.
    std::vector<std::pair<DocumentId, CheckOutcome>> takeResults();
    // Checks this version on the calling thread with the document's checker, for a command that
    // needs exact positions now. A background check of the same document is cancelled first, so
    // this waits at most for the chunk that check is in (and for API scripts being loaded);
    // checks of other documents go on beside it. Throws what the check throws.
    CheckOutcome checkNow(DocumentId id, const CheckRequest& request);

    // Whether nothing waits or runs; waits up to `timeout` for that (tests, benchmarks).
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    // Whether a check of the document runs now, and how many checks stopped for a newer version.
    bool checking(DocumentId id) const;
    std::size_t checksCancelled() const { return m_cancelled.load(); }

    // The environment for a list of API scripts: loaded once per list and kept while the files
    // stay as they were (size and time); a changed file is read again with those after it.
    ApiEnvironment apiEnvironment(const std::vector<std::string>& files);
    // How many times an API script was read and checked since the service started.
    std::size_t apiScriptLoads() const { return m_apiLoads.load(); }

private:
    struct Document
    {
        Checker checker;
        std::optional<CheckRequest> pending;
        bool queued = false;
        bool busy = false; // someone holds the checker
        std::uint64_t runningVersion = 0;
        std::atomic<bool> cancel{false};
        std::optional<CheckOutcome> result;
    };
    struct FileStamp
    {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    // One script checked on top of the environment of the scripts before it.
    struct ApiStep
    {
        std::string path;
        FileStamp stamp;
        std::shared_ptr<const Environment> base;
        std::shared_ptr<const Analysis> analysis;
        std::shared_ptr<const std::string> text;
        std::shared_ptr<const Environment> environment; // base with this script's declarations
        std::string problem;
        std::uint64_t lastUse = 0;
    };

    void runWorker();
    CheckOutcome check(Document& document, const CheckRequest& request,
                       const std::atomic<bool>* cancel);
    static FileStamp stampOf(const std::string& path);

    ResultsReady m_ready;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_released; // a document's checker was given back
    std::map<DocumentId, std::shared_ptr<Document>> m_documents;
    std::deque<DocumentId> m_queue;
    std::vector<DocumentId> m_finished; // documents with a result, in the order they finished
    DocumentId m_nextId = 1;
    int m_running = 0;
    bool m_stopping = false;

    std::mutex m_apiMutex; // held while API scripts are looked up or loaded
    std::vector<ApiStep> m_apiSteps;
    std::uint64_t m_apiUses = 0;
    std::atomic<std::size_t> m_apiLoads{0};
    std::atomic<std::size_t> m_cancelled{0};

    std::thread m_worker; // last: it starts once everything above is ready
};

} // namespace jass

// Keeps the open text checked while the user types: re-checks shortly after typing pauses, off
// the window's thread on a copy of the lines, with the game's API scripts loaded once; a newer
// change discards an older result. The results become the editor's marks; the window shows them
// in the Problems panel and the status bar.
#pragma once

#include "Checker.h"
#include "Document.h"
#include "Signal.h"
#include "SynEdit.h"

#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace app {

class TCheckController : public QObject
{
    Q_OBJECT

public:
    // How long typing must pause before a check starts.
    static constexpr int kPauseMs = 200;

    TCheckController(syn::TSynEdit& editor, TDocument& document, QObject* parent = nullptr);
    ~TCheckController() override;

    // The API scripts in checking order, as the user set them (empty: the defaults are used).
    void SetApiScripts(std::vector<std::string> files);
    const std::vector<std::string>& ApiScripts() const { return m_apiScripts; }
    // The scripts the open document is checked against: the user's list, or else common.j with
    // Blizzard.j (map scripts) or common.ai (AI scripts) from the working directory when there.
    std::vector<std::string> EffectiveApiScripts() const;

    // Whether the open text is checked at all: *.j and *.ai files, and untitled text once the
    // user edited it (the start-up sample is prose).
    bool Checks() const;
    // The newest result, which may belong to an older text; null before the first.
    const std::shared_ptr<const jass::Analysis>& Latest() const { return m_latest; }
    // Whether the newest result belongs to the text as it is now.
    bool UpToDate() const { return m_latest && m_resultVersion == m_textVersion; }
    // Checks the text as it is now on this thread and makes that the newest result (for a
    // rename, which must work on exact positions). Null when the text is not checked.
    std::shared_ptr<const jass::Analysis> CheckNow();
    // A problem with the API scripts themselves ("common.j cannot be read"), or empty.
    const std::string& ApiProblem() const { return m_apiProblem; }
    // Starts a check now instead of after the pause (tests, a changed API list).
    void CheckSoon() { schedule(0); }
    // Waits until no check is pending or running (tests and benchmarks).
    bool WaitUntilIdle(int timeoutMs);

signals:
    // A newer result arrived (or checking stopped: the marks were cleared).
    void analysisChanged();

private:
    struct Job
    {
        std::uint64_t version = 0;
        std::string text;
        std::string fileName;
        std::vector<std::string> apiScripts; // of this check, in order
    };
    struct ApiCache
    {
        std::vector<std::string> files;
        std::shared_ptr<const jass::Environment> environment;
        std::string problem;
    };

    void textChanged();
    void schedule(int delayMs);
    void startCheck();
    Job snapshot() const;
    void deliver(std::uint64_t version, std::shared_ptr<const jass::Analysis> analysis,
                 std::string apiProblem);
    void clearResults();
    void runWorker();
    // The check itself, by whoever holds the checker (the worker, or CheckNow's caller).
    std::shared_ptr<const jass::Analysis> check(const Job& job, std::string& apiProblem);
    // The API environment for a list of scripts (worker thread, or the caller of CheckNow).
    static ApiCache loadApi(const std::vector<std::string>& files);

    syn::TSynEdit& m_editor;
    TDocument& m_document;
    std::vector<std::string> m_apiScripts;
    QTimer m_timer;
    syn::TConnection m_statusConnection;
    syn::TConnection m_documentConnection;
    std::uint64_t m_textVersion = 1;
    std::uint64_t m_resultVersion = 0;
    std::uint64_t m_requestedVersion = 0;
    std::shared_ptr<const jass::Analysis> m_latest;
    std::string m_apiProblem;

    // The worker and its one job slot: only the newest job waits; the checker's cache and the
    // loaded API scripts belong to the worker while it runs.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<Job> m_pending;
    bool m_busy = false;
    bool m_stopping = false;
    jass::Checker m_checker;
    ApiCache m_api;
    std::thread m_worker;
};

} // namespace app

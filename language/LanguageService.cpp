// The language service: its worker, the documents' jobs and results, and the API scripts'
// environments.
#include "LanguageService.h"

#include "FileIO.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace jass {

namespace {

// API environments kept for lists no longer asked for, so that switching back costs nothing.
constexpr std::size_t kApiStepsKept = 16;

} // namespace

// One worker thread checks queued documents, and checkNow does the same work on its caller's
// thread. submit stores a request and queues the document's id; runWorker takes it, checks without
// the lock and stores the outcome until takeResults moves it out. Whoever sets a document's busy
// flag under m_mutex has sole use of its checker until the flag is cleared. Both paths go through
// check, which gets the API environment from a chain of cached steps under a lock of its own,
// m_apiMutex.
LanguageService::LanguageService(ResultsReady ready)
    : m_ready(std::move(ready)), m_worker([this] { runWorker(); })
{
}

// Jobs that still wait are dropped, and a running background check is cancelled so that the join
// is short. The flag is set under the lock, or the worker could test it, miss the change and then
// sleep through the notification.
LanguageService::~LanguageService()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (auto& [id, document] : m_documents)
            document->cancel = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

LanguageService::DocumentId LanguageService::addDocument()
{
    const std::lock_guard lock(m_mutex);
    // Ids are not used again, so a stale one finds no document.
    const DocumentId id = m_nextId++;
    m_documents.emplace(id, std::make_shared<Document>());
    return id;
}

void LanguageService::removeDocument(DocumentId id)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_documents.find(id);
    if (it == m_documents.end())
        return;
    // A check that runs keeps the document alive until it stops; its result goes nowhere.
    it->second->cancel = true;
    m_documents.erase(it);
    // The worker looks queued ids up with at(), which throws for an unknown one, so the id must
    // leave the queue together with its document.
    std::erase(m_queue, id);
    std::erase(m_finished, id);
}

void LanguageService::submit(DocumentId id, CheckRequest request)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_documents.find(id);
        if (it == m_documents.end())
            return;
        Document& document = *it->second;
        // The same version sent again does not stop its own running check.
        if (document.busy && document.runningVersion < request.version)
            document.cancel = true;
        document.pending = std::move(request);
        // A document stands in the queue at most once. If versions 3, 4 and 5 arrive while another
        // document is checked, only 5 is checked, at the place 3 took.
        if (!document.queued) {
            document.queued = true;
            m_queue.push_back(id);
        }
    }
    m_wake.notify_one();
}

// Each outcome is moved out, so a second call returns only what finished since.
std::vector<std::pair<LanguageService::DocumentId, CheckOutcome>> LanguageService::takeResults()
{
    std::vector<std::pair<DocumentId, CheckOutcome>> results;
    const std::lock_guard lock(m_mutex);
    for (const DocumentId id : m_finished) {
        const auto it = m_documents.find(id);
        if (it != m_documents.end() && it->second->result) {
            results.emplace_back(id, std::move(*it->second->result));
            it->second->result.reset();
        }
    }
    m_finished.clear();
    return results;
}

void LanguageService::runWorker()
{
    for (;;) {
        std::shared_ptr<Document> document;
        DocumentId id = 0;
        CheckRequest request;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] {
                if (m_stopping)
                    return true;
                // A document whose checker someone else holds waits for it.
                return std::any_of(m_queue.begin(), m_queue.end(), [this](DocumentId queued) {
                    return !m_documents.at(queued)->busy;
                });
            });
            if (m_stopping)
                return;
            // The first idle document is taken, so a busy one keeps its place without holding up
            // those behind it. The wait has just shown, under the same lock, that there is one.
            const auto next = std::find_if(m_queue.begin(), m_queue.end(), [this](DocumentId q) {
                return !m_documents.at(q)->busy;
            });
            id = *next;
            m_queue.erase(next);
            document = m_documents.at(id);
            // Cleared before the check starts, so that a submit during it queues the document
            // again.
            document->queued = false;
            // checkNow may have dropped the request and left the id in the queue.
            if (!document->pending)
                continue;
            request = std::move(*document->pending);
            document->pending.reset();
            document->busy = true;
            document->runningVersion = request.version;
            // Clears a cancellation meant for an earlier check, which would otherwise stop this
            // one too.
            document->cancel = false;
            ++m_running;
        }

        CheckOutcome outcome;
        try {
            outcome = check(*document, request, &document->cancel);
        } catch (const std::exception& e) {
            // Out of memory on a huge script: the reason shows, the next check starts afresh.
            outcome.version = request.version;
            outcome.failure = e.what();
            document->checker.reset();
        }

        // The text goes before the document is given back: once it is idle, nothing of the job
        // is held any more.
        request = CheckRequest{};
        bool delivered = false;
        {
            const std::lock_guard lock(m_mutex);
            document->busy = false;
            --m_running;
            // Read under the lock that submit and checkNow hold when they set it. A check that
            // finished just before it was cancelled is thus not delivered, though it does not
            // count as cancelled either.
            const bool cancelled = document->cancel.load();
            if (cancelled && !outcome.analysis && outcome.failure.empty())
                ++m_cancelled;
            const bool open = m_documents.count(id) != 0 && m_documents.at(id) == document;
            if (open && !cancelled && (outcome.analysis || !outcome.failure.empty())) {
                // An outcome nobody has taken yet is replaced, and its id is already listed.
                if (!document->result)
                    m_finished.push_back(id);
                document->result = std::move(outcome);
                delivered = true;
            }
            // A newer version that came while this ran is still queued: nothing is lost.
        }
        // Callers of checkNow and waitUntilIdle wait here for different conditions, so waking just
        // one could pick the wrong one.
        m_released.notify_all();
        m_wake.notify_one();
        // Called without the lock, so the owner's thread can take the results at once.
        if (delivered && m_ready)
            m_ready();
    }
}

// The outcome goes straight to the caller, not through takeResults. An unknown id gives an empty
// outcome with version 0.
CheckOutcome LanguageService::checkNow(DocumentId id, const CheckRequest& request)
{
    std::shared_ptr<Document> document;
    {
        std::unique_lock lock(m_mutex);
        const auto it = m_documents.find(id);
        if (it == m_documents.end())
            return {};
        document = it->second;
        // This version is the newest: an older job that waits is pointless, one that runs stops.
        if (document->pending && document->pending->version <= request.version)
            document->pending.reset();
        if (document->busy)
            document->cancel = true;
        // The wait gives up the lock, which the worker needs to clear busy.
        m_released.wait(lock, [&] { return !document->busy; });
        document->busy = true;
        document->runningVersion = request.version;
        ++m_running;
    }
    const auto release = [&] {
        {
            const std::lock_guard lock(m_mutex);
            document->busy = false;
            --m_running;
        }
        m_released.notify_all();
        // The worker passes over jobs of a busy document, so it must look at the queue again now.
        m_wake.notify_one();
    };
    CheckOutcome outcome;
    try {
        // Without a cancel flag this check runs to its end, even if a newer version is submitted
        // meanwhile.
        outcome = check(*document, request, nullptr);
    } catch (...) {
        // Must come before release, after which the worker may use the checker.
        document->checker.reset();
        release();
        throw;
    }
    release();
    return outcome;
}

// The caller must have set busy. An unreadable API script does not stop the check; it only fills
// apiProblem.
CheckOutcome LanguageService::check(Document& document, const CheckRequest& request,
                                    const std::atomic<bool>* cancel)
{
    CheckOutcome outcome;
    outcome.version = request.version;
    ApiEnvironment api = apiEnvironment(request.apiScripts);
    outcome.apiProblem = std::move(api.problem);
    // Compares pointers: unchanged scripts give the same environment object again, and the checker
    // is left as it is.
    if (document.checker.environment() != api.environment)
        document.checker.setEnvironment(api.environment);
    outcome.analysis = document.checker.check(request.text, request.fileName, {}, cancel);
    return outcome;
}

bool LanguageService::waitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // A running job has no pending request any more, so both must be tested. Results not yet taken
    // do not count as work.
    return m_released.wait_for(lock, timeout, [this] {
        if (m_running != 0)
            return false;
        return std::none_of(m_documents.begin(), m_documents.end(),
                            [](const auto& entry) { return entry.second->pending.has_value(); });
    });
}

bool LanguageService::checking(DocumentId id) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_documents.find(id);
    return it != m_documents.end() && it->second->busy;
}

// Errors do not throw but leave `exists` false. A missing file therefore keeps an equal stamp and
// is not tried again until it appears.
LanguageService::FileStamp LanguageService::stampOf(const std::string& path)
{
    FileStamp stamp;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error)
        return stamp;
    stamp.time = std::filesystem::last_write_time(path, error);
    stamp.exists = !error;
    return stamp;
}

// Each script is a step on the environment before it. After the list A, B, the list A, C reuses
// A's step and loads only C. When A changes, its new environment no longer matches the base of B's
// step, so B is loaded again too.
ApiEnvironment LanguageService::apiEnvironment(const std::vector<std::string>& files)
{
    const std::lock_guard lock(m_apiMutex);
    const std::uint64_t use = ++m_apiUses;
    ApiEnvironment result;
    result.environment = Environment::Empty();
    for (const std::string& path : files) {
        // Taken before the file is read, so a change in between shows as a different stamp next
        // time.
        const FileStamp stamp = stampOf(path);
        auto step = std::find_if(m_apiSteps.begin(), m_apiSteps.end(), [&](const ApiStep& s) {
            return s.path == path && s.base == result.environment;
        });
        if (step == m_apiSteps.end() || step->stamp != stamp) {
            ApiStep fresh;
            fresh.path = path;
            fresh.stamp = stamp;
            fresh.base = result.environment;
            // If loading fails, the scripts that follow build on the environment before this one.
            fresh.environment = result.environment;
            try {
                auto text = std::make_shared<const std::string>(syn::ReadFileText(path));
                ++m_apiLoads;
                fresh.analysis = CheckScript(*text, std::filesystem::path(path).filename().string(),
                                             result.environment);
                fresh.text = std::move(text);
                fresh.environment = Environment::Extend(result.environment, *fresh.analysis);
            } catch (const std::exception& e) {
                // A script that cannot be read is left out; the status bar says which.
                fresh.problem = e.what();
            }
            if (step == m_apiSteps.end()) {
                m_apiSteps.push_back(std::move(fresh));
                // push_back may move the steps, so the old iterator cannot be used.
                step = std::prev(m_apiSteps.end());
            } else {
                *step = std::move(fresh);
            }
        }
        step->lastUse = use;
        if (!step->problem.empty())
            result.problem = step->problem;
        result.scripts.push_back({path, step->analysis, step->text});
        result.environment = step->environment;
    }
    // Steps of lists not asked for lately go, the least recently used first.
    while (m_apiSteps.size() > kApiStepsKept) {
        const auto oldest = std::min_element(
            m_apiSteps.begin(), m_apiSteps.end(),
            [](const ApiStep& a, const ApiStep& b) { return a.lastUse < b.lastUse; });
        // The oldest step belongs to this call, so the others do too, and they stay even above the
        // limit: a list of 20 scripts keeps 20 steps.
        if (oldest->lastUse == use)
            break;
        // Drops only the cache's hold; a checker or result that shares the environment keeps it
        // alive.
        m_apiSteps.erase(oldest);
    }
    return result;
}

} // namespace jass

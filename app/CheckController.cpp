// The check controller: a pause timer, one worker thread with a one-job slot, and the results
// handed back to the window's thread.
#include "CheckController.h"

#include "FileIO.h"

#include <QMetaObject>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>

namespace app {
namespace {

bool endsWithNoCase(const std::string& name, std::string_view suffix)
{
    if (name.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<long>(suffix.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

std::vector<syn::TSynDecoration> marksOf(const jass::Analysis& analysis)
{
    std::vector<syn::TSynDecoration> marks;
    marks.reserve(analysis.diagnostics().size());
    for (const jass::Diagnostic& d : analysis.diagnostics()) {
        syn::TSynDecoration mark;
        mark.Line = static_cast<int>(d.line);
        mark.StartChar = static_cast<int>(d.column);
        mark.EndChar = static_cast<int>(std::max(d.endColumn, d.column + 1));
        // Optional checks the user switched on are warnings; everything else makes the file fail.
        mark.Kind = d.diagClass() == jass::DiagClass::Opt ? syn::TSynDecorationKind::Warning
                                                          : syn::TSynDecorationKind::Error;
        mark.Message = d.message + " [" + std::string(d.id()) + "]";
        marks.push_back(std::move(mark));
    }
    return marks;
}

} // namespace

TCheckController::TCheckController(syn::TSynEdit& editor, TDocument& document, QObject* parent)
    : QObject(parent), m_editor(editor), m_document(document)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TCheckController::startCheck);
    m_statusConnection = m_editor.OnStatusChange.Connect([this](std::uint16_t changes) {
        // An untitled text is checked from its first edit on.
        if ((changes & syn::scText) ||
            ((changes & syn::scModified) && m_document.FileName().empty()))
            textChanged();
    });
    m_documentConnection = m_document.OnChanged.Connect([this] { textChanged(); });
    m_worker = std::thread([this] { runWorker(); });
}

TCheckController::~TCheckController()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_pending.reset();
    }
    m_wake.notify_all();
    m_worker.join();
}

void TCheckController::SetApiScripts(std::vector<std::string> files)
{
    m_apiScripts = std::move(files);
    ++m_textVersion; // the same text checked against other scripts is another result
    if (Checks())
        schedule(0);
}

std::vector<std::string> TCheckController::EffectiveApiScripts() const
{
    const std::string& name = m_document.FileName();
    std::vector<std::string> files;
    if (!m_apiScripts.empty()) {
        files = m_apiScripts;
    } else {
        const bool ai = endsWithNoCase(name, ".ai");
        for (const char* candidate : {"common.j", ai ? "common.ai" : "Blizzard.j"}) {
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error))
                files.emplace_back(candidate);
        }
    }
    // An API script opened itself is checked against the scripts before it.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!name.empty() && sameFile(files[i], name)) {
            files.resize(i);
            break;
        }
    }
    return files;
}

bool TCheckController::Checks() const
{
    const std::string& name = m_document.FileName();
    if (name.empty())
        return m_editor.Modified();
    return endsWithNoCase(name, ".j") || endsWithNoCase(name, ".ai");
}

void TCheckController::textChanged()
{
    ++m_textVersion;
    if (Checks())
        schedule(kPauseMs);
    else
        clearResults();
}

void TCheckController::schedule(int delayMs)
{
    m_timer.start(delayMs);
}

TCheckController::Job TCheckController::snapshot() const
{
    Job job;
    job.version = m_textVersion;
    job.fileName = m_document.FileName().empty() ? std::string("untitled") : m_document.FileName();
    job.apiScripts = EffectiveApiScripts();
    // The lines joined by LF: every line break the text will be saved with ends a comment there.
    const syn::TSynEditStringList& lines = m_editor.Lines();
    const int count = lines.Count();
    std::size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += lines.Get(i).size() + 1;
    job.text.reserve(size);
    for (int i = 0; i < count; ++i) {
        job.text.append(lines.Get(i));
        if (i + 1 < count)
            job.text.push_back('\n');
    }
    return job;
}

void TCheckController::startCheck()
{
    if (!Checks()) {
        clearResults();
        return;
    }
    if (m_requestedVersion == m_textVersion && m_resultVersion != m_textVersion)
        return; // this very text is being checked already
    m_requestedVersion = m_textVersion;
    Job job = snapshot();
    {
        const std::lock_guard lock(m_mutex);
        m_pending = std::move(job); // an older job still waiting is dropped
    }
    m_wake.notify_one();
}

void TCheckController::runWorker()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_pending.has_value(); });
            if (m_stopping)
                return;
            job = std::move(*m_pending);
            m_pending.reset();
            m_busy = true;
        }
        std::shared_ptr<const jass::Analysis> analysis;
        std::string problem;
        try {
            analysis = check(job, problem);
        } catch (const std::exception& e) {
            // Out of memory on a huge script: the marks stay as they were, the reason shows.
            problem = e.what();
            m_checker.reset();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_busy = false;
        }
        m_idle.notify_all();
        QMetaObject::invokeMethod(
            this,
            [this, version = job.version, analysis = std::move(analysis),
             problem = std::move(problem)]() mutable {
                deliver(version, std::move(analysis), std::move(problem));
            },
            Qt::QueuedConnection);
    }
}

std::shared_ptr<const jass::Analysis> TCheckController::check(const Job& job,
                                                              std::string& apiProblem)
{
    if (m_api.files != job.apiScripts || !m_api.environment) {
        m_api = loadApi(job.apiScripts);
        m_checker.setEnvironment(m_api.environment);
    }
    apiProblem = m_api.problem;
    return m_checker.check(job.text, job.fileName);
}

TCheckController::ApiCache TCheckController::loadApi(const std::vector<std::string>& files)
{
    ApiCache cache;
    cache.files = files;
    std::vector<jass::ScriptSource> sources;
    for (const std::string& file : files) {
        try {
            sources.push_back(
                {std::filesystem::path(file).filename().string(), syn::ReadFileText(file)});
        } catch (const std::exception& e) {
            // A script that cannot be read is left out; the status bar says which.
            cache.problem = e.what();
        }
    }
    cache.environment =
        sources.empty() ? jass::Environment::Empty() : jass::LoadApiScripts(sources).environment;
    return cache;
}

void TCheckController::deliver(std::uint64_t version,
                               std::shared_ptr<const jass::Analysis> analysis,
                               std::string apiProblem)
{
    m_apiProblem = std::move(apiProblem);
    if (!analysis || version <= m_resultVersion || !Checks())
        return;
    m_resultVersion = version;
    m_latest = std::move(analysis);
    m_editor.SetDecorations(syn::TSynDecorationLayer::Diagnostics, marksOf(*m_latest));
    emit analysisChanged();
}

std::shared_ptr<const jass::Analysis> TCheckController::CheckNow()
{
    if (!Checks())
        return nullptr;
    if (UpToDate())
        return m_latest;
    m_timer.stop();
    Job job = snapshot();
    {
        // The checker is the worker's: take it over once it is idle, and drop what waits.
        std::unique_lock lock(m_mutex);
        m_pending.reset();
        m_idle.wait(lock, [this] { return !m_busy; });
        m_busy = true;
    }
    std::shared_ptr<const jass::Analysis> analysis;
    std::string problem;
    try {
        analysis = check(job, problem);
    } catch (...) {
        const std::lock_guard lock(m_mutex);
        m_busy = false;
        m_idle.notify_all();
        throw;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_busy = false;
    }
    m_idle.notify_all();
    m_requestedVersion = job.version;
    deliver(job.version, analysis, std::move(problem));
    return analysis;
}

bool TCheckController::WaitUntilIdle(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        bool idle = false;
        {
            const std::lock_guard lock(m_mutex);
            idle = !m_busy && !m_pending && !m_timer.isActive();
        }
        if (idle)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void TCheckController::clearResults()
{
    m_timer.stop();
    const bool had = m_latest != nullptr ||
                     !m_editor.Decorations().Layer(syn::TSynDecorationLayer::Diagnostics).empty();
    m_latest.reset();
    m_resultVersion = 0;
    m_requestedVersion = 0;
    m_apiProblem.clear();
    m_editor.SetDecorations(syn::TSynDecorationLayer::Diagnostics, {});
    if (had)
        emit analysisChanged();
}

} // namespace app

// The language service's adapter: results handed back to the window's thread, and each
// document's pause timer, versions and marks.
#include "CheckController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <utility>

namespace app {
namespace {

// Keeps each document's marks in step with its text. An edit raises the text version and restarts
// a single-shot timer; when that fires, a snapshot goes to the shared service under the document's
// id. Finished results return through a queued call and are routed by id to their controller,
// which compares versions before it replaces the marks. CheckNow takes the same snapshot but
// checks on the calling thread, then feeds its result through the same delivery. Controllers hold
// a reference to TCheckService and unregister from it when destroyed, so the service object must
// outlive them.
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
    // The names are compared first, so equal names match even when no such file exists. The
    // overload with an error code reports a missing file as no match instead of throwing.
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
        // A mark covers at least one column: a diagnostic at column 5 that also ends at 5 gets
        // EndChar 6.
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

TCheckService::TCheckService(QObject* parent) : QObject(parent)
{
    // The queued call moves the work to the thread this object lives in, because controllers and
    // editors must not be touched from the worker.
    m_service = std::make_unique<jass::LanguageService>(
        [this] { QMetaObject::invokeMethod(this, "deliverResults", Qt::QueuedConnection); });
}

TCheckService::~TCheckService()
{
    // The worker stops before anything it calls back goes.
    m_service.reset();
}

void TCheckService::SetApiScripts(std::vector<std::string> files)
{
    m_apiScripts = std::move(files);
    emit apiScriptsChanged();
}

void TCheckService::deliverResults()
{
    for (auto& [id, outcome] : m_service->takeResults()) {
        // Results are looked up by id, not by a stored pointer: a controller may have been
        // destroyed while its check ran, and its result is then dropped.
        const auto it = m_controllers.find(id);
        if (it != m_controllers.end())
            it->second->deliver(std::move(outcome));
    }
}

bool TCheckService::WaitUntilIdle(int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        // The service knows nothing of a pause timer that has not fired yet, so the controllers
        // are asked as well.
        const bool scheduled = std::any_of(m_controllers.begin(), m_controllers.end(),
                                           [](const auto& c) { return c.second->Scheduled(); });
        if (!scheduled && m_service->waitUntilIdle(std::chrono::milliseconds(0))) {
            // What finished last is handed over before the wait ends.
            deliverResults();
            return true;
        }
        if (elapsed.elapsed() >= timeoutMs)
            return false;
        // Timers and queued deliveries need this thread's event loop, so it has to turn inside the
        // wait. The short wait on the service after it keeps the loop from spinning while the
        // worker is busy.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        m_service->waitUntilIdle(std::chrono::milliseconds(5));
    }
}

TCheckController::TCheckController(syn::TSynEdit& editor, TDocument& document,
                                   TCheckService& service, QObject* parent)
    : QObject(parent), m_editor(editor), m_document(document), m_service(service),
      m_id(service.Service().addDocument())
{
    m_service.m_controllers[m_id] = this;
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TCheckController::startCheck);
    m_statusConnection = m_editor.OnStatusChange.Connect([this](std::uint16_t changes) {
        // An untitled text is checked from its first edit on.
        if ((changes & syn::scText) ||
            ((changes & syn::scModified) && m_document.FileName().empty()))
            textChanged();
    });
    m_documentConnection = m_document.OnChanged.Connect([this] { textChanged(); });
    connect(&m_service, &TCheckService::apiScriptsChanged, this, [this] {
        ++m_textVersion; // the same text checked against other scripts is another result
        if (Checks())
            schedule(0);
    });
}

TCheckController::~TCheckController()
{
    // Unregistered first, so that a delivery still queued finds no controller to call.
    m_service.m_controllers.erase(m_id);
    m_service.Service().removeDocument(m_id);
}

std::vector<std::string> TCheckController::EffectiveApiScripts() const
{
    const std::string& name = m_document.FileName();
    std::vector<std::string> files;
    if (!ApiScripts().empty()) {
        files = ApiScripts();
    } else {
        const bool ai = endsWithNoCase(name, ".ai");
        for (const char* candidate : {"common.j", ai ? "common.ai" : "Blizzard.j"}) {
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error))
                files.push_back(AbsoluteFileName(candidate));
        }
    }
    // An API script opened itself is checked against the scripts before it.
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Cuts the list at the document's own place. With common.j and Blizzard.j listed, an open
        // Blizzard.j is checked against common.j alone, and an open common.j against nothing.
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
    // Raised even when the text is not checked, so that no later text shares a version with an
    // earlier one.
    ++m_textVersion;
    if (Checks())
        schedule(kPauseMs);
    else
        clearResults();
}

void TCheckController::schedule(int delayMs)
{
    // Starting a running timer restarts it, so a check begins only after kPauseMs without a
    // further edit.
    m_timer.start(delayMs);
}

void TCheckController::snapshot(jass::CheckRequest& request) const
{
    request.version = m_textVersion;
    request.fileName =
        m_document.FileName().empty() ? std::string("untitled") : m_document.FileName();
    request.apiScripts = EffectiveApiScripts();
    // The lines joined by LF: every line break the text will be saved with ends a comment there.
    const syn::TSynEditStringList& lines = m_editor.Lines();
    const int count = lines.Count();
    std::size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += lines.Get(i).size() + 1;
    request.text.clear();
    request.text.reserve(size);
    for (int i = 0; i < count; ++i) {
        request.text.append(lines.Get(i));
        // The last line gets no LF: lines "a" and "b" become "a", LF, "b", so the checker sees no
        // extra empty line.
        if (i + 1 < count)
            request.text.push_back('\n');
    }
}

void TCheckController::startCheck()
{
    if (!Checks()) {
        clearResults();
        return;
    }
    // Example: version 7 was requested and the newest result is 5, so a second request for 7 would
    // repeat work already under way.
    if (m_requestedVersion == m_textVersion && m_resultVersion != m_textVersion)
        return; // this very text is being checked already
    m_requestedVersion = m_textVersion;
    jass::CheckRequest request;
    snapshot(request);
    m_service.Service().submit(m_id, std::move(request));
}

void TCheckController::deliver(jass::CheckOutcome outcome)
{
    const std::string previousProblem = std::exchange(m_apiProblem, std::move(outcome.apiProblem));
    // Out of memory on a huge script: the marks stay as they were, the reason shows.
    if (!outcome.failure.empty())
        m_apiProblem = std::move(outcome.failure);
    // Versions must rise. After CheckNow has delivered version 9, a background result for 8 or 9
    // is dropped here, so older marks cannot replace newer ones. A changed API problem is still
    // announced.
    if (!outcome.analysis || outcome.version <= m_resultVersion || !Checks()) {
        if (m_apiProblem != previousProblem)
            emit analysisChanged();
        return;
    }
    m_resultVersion = outcome.version;
    m_latest = std::move(outcome.analysis);
    m_editor.SetDecorations(syn::TSynDecorationLayer::Diagnostics, marksOf(*m_latest));
    emit analysisChanged();
}

std::shared_ptr<const jass::Analysis> TCheckController::CheckNow()
{
    if (!Checks())
        return nullptr;
    if (UpToDate())
        return m_latest;
    // The pending pause would otherwise check the same text a second time.
    m_timer.stop();
    // One copy of the lines serves every document's commands in turn: a map's megabytes are
    // not taken from the system afresh for each.
    jass::CheckRequest& request = m_service.m_nowRequest;
    snapshot(request);
    jass::CheckOutcome outcome = m_service.Service().checkNow(m_id, request);
    m_requestedVersion = outcome.version;
    // Taken before the outcome is moved into deliver, which leaves its pointer empty. It is null
    // when the check produced no analysis.
    std::shared_ptr<const jass::Analysis> analysis = outcome.analysis;
    deliver(std::move(outcome));
    return analysis;
}

void TCheckController::clearResults()
{
    m_timer.stop();
    // Read before anything is cleared, so that listeners hear of the change only when there was a
    // result or a mark to lose.
    const bool had = m_latest != nullptr ||
                     !m_editor.Decorations().Layer(syn::TSynDecorationLayer::Diagnostics).empty();
    m_latest.reset();
    // Zero is below every text version, so the next result is accepted when checking resumes. The
    // text version itself keeps counting.
    m_resultVersion = 0;
    m_requestedVersion = 0;
    m_apiProblem.clear();
    m_editor.SetDecorations(syn::TSynDecorationLayer::Diagnostics, {});
    if (had)
        emit analysisChanged();
}

} // namespace app

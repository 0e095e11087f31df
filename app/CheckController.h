// The window's side of the language service. TCheckService owns the service (one worker, one API
// environment shared by every document) and hands its results back on the window's thread;
// TCheckController keeps one document checked: it waits for typing to pause, sends a copy of the
// lines, and turns the newest result into the editor's marks.
#pragma once

#include "Document.h"
#include "LanguageService.h"
#include "Signal.h"
#include "SynEdit.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app {

class TCheckController;

class TCheckService final : public QObject
{
    Q_OBJECT

public:
    explicit TCheckService(QObject* parent = nullptr);
    ~TCheckService() override;

    jass::LanguageService& Service() { return *m_service; }

    // The API scripts in checking order, as the user set them (empty: the defaults are used).
    void SetApiScripts(std::vector<std::string> files);
    const std::vector<std::string>& ApiScripts() const { return m_apiScripts; }

    // Waits until no document has a check pending, running or undelivered (tests, benchmarks).
    bool WaitUntilIdle(int timeoutMs);

signals:
    // The user's list changed: every document is checked again.
    void apiScriptsChanged();

private:
    friend class TCheckController;
    // Called by name from the worker thread, so nothing but the service's lock carries data.
    Q_INVOKABLE void deliverResults();

    std::vector<std::string> m_apiScripts;
    std::map<jass::LanguageService::DocumentId, TCheckController*> m_controllers;
    jass::CheckRequest m_nowRequest; // the text CheckNow checks, whichever document asks
    std::unique_ptr<jass::LanguageService> m_service;
};

class TCheckController final : public QObject
{
    Q_OBJECT

public:
    // How long typing must pause before a check starts.
    static constexpr int kPauseMs = 200;

    TCheckController(syn::TSynEdit& editor, TDocument& document, TCheckService& service,
                     QObject* parent = nullptr);
    ~TCheckController() override;

    TCheckService& Service() const { return m_service; }
    // The user's list of API scripts (shared by every document).
    const std::vector<std::string>& ApiScripts() const { return m_service.ApiScripts(); }
    // The scripts the document is checked against: the user's list, or else common.j with
    // Blizzard.j (map scripts) or common.ai (AI scripts) from the working directory when there.
    std::vector<std::string> EffectiveApiScripts() const;

    // Whether the text is checked at all: *.j and *.ai files, and untitled text once the user
    // edited it (the start-up sample is prose).
    bool Checks() const;
    // The newest result, which may belong to an older text; null before the first.
    const std::shared_ptr<const jass::Analysis>& Latest() const { return m_latest; }
    // Whether the newest result belongs to the text as it is now.
    bool UpToDate() const { return m_latest && m_resultVersion == m_textVersion; }
    // Checks the text as it is now on this thread and makes that the newest result (for a
    // rename, which must work on exact positions). Null when the text is not checked. A check of
    // this document that runs in the background stops first; other documents' checks go on.
    std::shared_ptr<const jass::Analysis> CheckNow();
    // A problem with the API scripts themselves ("common.j cannot be read"), or empty.
    const std::string& ApiProblem() const { return m_apiProblem; }
    // Starts a check now instead of after the pause (tests, a changed API list).
    void CheckSoon() { schedule(0); }
    // Whether a check waits for typing to pause.
    bool Scheduled() const { return m_timer.isActive(); }

signals:
    // A newer result arrived (or checking stopped: the marks were cleared).
    void analysisChanged();

private:
    friend class TCheckService;

    void textChanged();
    void schedule(int delayMs);
    void startCheck();
    // The document as it is now, into `request` (whose buffer is reused).
    void snapshot(jass::CheckRequest& request) const;
    void deliver(jass::CheckOutcome outcome);
    void clearResults();

    syn::TSynEdit& m_editor;
    TDocument& m_document;
    TCheckService& m_service;
    jass::LanguageService::DocumentId m_id;
    QTimer m_timer;
    syn::TConnection m_statusConnection;
    syn::TConnection m_documentConnection;
    std::uint64_t m_textVersion = 1;
    std::uint64_t m_resultVersion = 0;
    std::uint64_t m_requestedVersion = 0;
    std::shared_ptr<const jass::Analysis> m_latest;
    std::string m_apiProblem;
};

} // namespace app

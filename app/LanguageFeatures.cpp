// The language features of the window, on the check controller's results.
#include "LanguageFeatures.h"

#include "CallTipWindow.h"
#include "ErrorGuard.h"
#include "OutlineDock.h"
#include "ProblemsDock.h"
#include "ReferencesDock.h"
#include "SynCompletionProposal.h"
#include "SynEditError.h"
#include "SynEditKeyCmds.h"
#include "SynEditView.h"
#include "WordRules.h"
#include "uMainStrings.h"

#include <QMainWindow>
#include <QToolTip>

#include <algorithm>
#include <unordered_set>

namespace app {
namespace {

constexpr std::size_t kBackStackDepth = 32;

QString fromBytes(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The colours of names by kind, drawn over the highlighter's own.
constexpr syn::TColor kTypeColour = 0x808000;        // teal
constexpr syn::TColor kNativeColour = 0x000080;      // dark red
constexpr syn::TColor kApiFunctionColour = 0x800080; // purple
constexpr syn::TColor kFunctionColour = 0x006000;    // dark green
constexpr syn::TColor kConstantColour = 0x004080;    // brown

} // namespace

std::optional<LexicalCall> CallAtCaret(std::string_view line, int caretColumn)
{
    struct Frame
    {
        std::string callee; // empty for a plain parenthesis
        int argument = 0;
        int paren = 0;
    };
    std::vector<Frame> frames;
    const std::size_t end =
        std::min(line.size(), static_cast<std::size_t>(std::max(0, caretColumn - 1)));
    for (std::size_t i = 0; i < end; ++i) {
        const char c = line[i];
        if (c == '"' || c == '\'') {
            // A literal: its own brackets and commas do not count. A backslash escapes.
            for (++i; i < end && line[i] != c; ++i)
                if (line[i] == '\\')
                    ++i;
            continue;
        }
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/')
            break; // a comment: nothing after it is code
        if (c == '(') {
            std::size_t nameEnd = i;
            while (nameEnd > 0 && line[nameEnd - 1] == ' ')
                --nameEnd;
            std::size_t nameStart = nameEnd;
            while (nameStart > 0 &&
                   syn::words::IsNameByte(static_cast<unsigned char>(line[nameStart - 1])))
                --nameStart;
            frames.push_back({std::string(line.substr(nameStart, nameEnd - nameStart)), 0,
                              static_cast<int>(i) + 1});
        } else if (c == ')') {
            if (!frames.empty())
                frames.pop_back();
        } else if (c == ',') {
            if (!frames.empty())
                ++frames.back().argument;
        }
    }
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if (!it->callee.empty() && !(it->callee[0] >= '0' && it->callee[0] <= '9'))
            return LexicalCall{it->callee, it->argument, it->paren};
    return std::nullopt;
}

TLanguageFeatures::TLanguageFeatures(QMainWindow& window, ui::SynEditView& view,
                                     TDocument& document, ui::TSynCompletionProposal& completion,
                                     const Seams& seams)
    : QObject(&window), m_window(window), m_view(view), m_document(document), m_seams(seams)
{
    m_checker = std::make_unique<TCheckController>(view.Editor(), document);
    connect(m_checker.get(), &TCheckController::analysisChanged, this,
            &TLanguageFeatures::analysisChanged);

    m_problems = new ui::ProblemsDock(&window);
    m_outline = new ui::OutlineDock(&window);
    m_references = new ui::ReferencesDock(&window);
    window.addDockWidget(Qt::BottomDockWidgetArea, m_problems);
    window.addDockWidget(Qt::BottomDockWidgetArea, m_references);
    window.tabifyDockWidget(m_problems, m_references);
    window.addDockWidget(Qt::RightDockWidgetArea, m_outline);
    m_problems->raise();
    // The window is small as designed: the Problems panel shows at first, low; the outline and
    // the references come when asked for.
    m_references->hide();
    m_outline->hide();
    window.resizeDocks({m_problems}, {90}, Qt::Vertical);
    // The panels count columns in characters, as the status bar does.
    const auto goToRow = [this](int line, int column) {
        ui::Guard(*m_seams.Boxes, [&] {
            goTo(line, m_view.Editor().ByteColumnOfCharacter(std::max(1, line), column));
        });
        m_view.setFocus();
    };
    connect(m_problems, &ui::ProblemsDock::activated, this, goToRow);
    connect(m_outline, &ui::OutlineDock::activated, this, goToRow);
    connect(m_references, &ui::ReferencesDock::activated, this, goToRow);

    m_callTip = new ui::CallTipWindow(&view);
    m_callTip->hide();

    syn::TSynEdit& editor = view.Editor();
    m_statusConnection = editor.OnStatusChange.Connect([this](std::uint16_t changes) {
        if (changes & (syn::scCaretX | syn::scCaretY | syn::scText))
            caretMoved();
    });
    m_keyPressConnection = editor.AddKeyPressHandler([this](char& ch) {
        if (ch == '(')
            m_parenTyped = true;
    });
    // Escape closes the call tip; the key map has no use for it.
    m_keyDownConnection = editor.AddKeyDownHandler([this](std::uint16_t& key, syn::TShiftState) {
        if (key == syn::VK_ESCAPE && m_callTip->isVisible()) {
            m_callTip->hide();
            m_tipParen.reset();
            key = 0;
        }
    });
    connect(&view, &ui::SynEditView::ctrlClicked, this,
            [this](syn::TBufferCoord) { ui::Guard(*m_seams.Boxes, [&] { GoToDefinition(); }); });
    view.HoverText = [this](syn::TBufferCoord pos) { return hoverText(pos); };
    completion.Engine().SetExtraEntries([this] { return scriptNames(); });
}

TLanguageFeatures::~TLanguageFeatures()
{
    m_view.HoverText = nullptr;
    m_view.NameColours = nullptr;
}

// --- Results ---

void TLanguageFeatures::analysisChanged()
{
    const std::shared_ptr<const jass::Analysis>& a = m_checker->Latest();
    std::vector<ui::ProblemRow> rows;
    std::vector<ui::OutlineRow> outline;
    QString note;
    if (a) {
        rows.reserve(a->diagnostics().size());
        for (const jass::Diagnostic& d : a->diagnostics())
            rows.push_back({static_cast<int>(d.line), characterColumn(d.line, d.column),
                            fromBytes(d.id()), QString::fromStdString(d.message),
                            d.diagClass() == jass::DiagClass::Opt});
        for (const jass::OutlineEntry& e : a->outline())
            outline.push_back({fromBytes(jass::SymbolKindName(e.kind)),
                               QString::fromStdString(e.name), static_cast<int>(e.line),
                               characterColumn(e.line, e.column),
                               QString::fromStdString(e.signature)});
        if (a->dialect().extended)
            note = QString::fromLatin1(strings::kNotChecked) +
                   QString::fromStdString(a->dialect().reason);
        else if (!a->apiScriptsSet())
            note = QString::fromLatin1(strings::kNoApiScriptsNote);
    }
    if (!m_checker->ApiProblem().empty())
        note += (note.isEmpty() ? QString() : QStringLiteral("\n")) +
                QString::fromLatin1(strings::kApiScriptProblem) +
                QString::fromStdString(m_checker->ApiProblem());
    m_problems->SetProblems(rows);
    m_problems->SetNote(note);
    m_outline->SetRows(std::move(outline));
    m_outline->FollowCaret(m_view.Editor().CaretY());
    if (m_colourNames)
        m_view.viewport()->update();
    emit statusChanged();
}

QString TLanguageFeatures::StatusText() const
{
    const std::shared_ptr<const jass::Analysis>& a = m_checker->Latest();
    if (!a || !m_checker->Checks())
        return {};
    if (a->dialect().extended)
        return QString::fromLatin1(strings::kNotCheckedShort);
    int errors = 0;
    int warnings = 0;
    for (const jass::Diagnostic& d : a->diagnostics())
        ++(d.diagClass() == jass::DiagClass::Opt ? warnings : errors);
    QString text = errors == 0   ? QString::fromLatin1(strings::kNoErrors)
                   : errors == 1 ? QString::fromLatin1(strings::kOneError)
                                 : QString::fromLatin1(strings::kErrors).arg(errors);
    if (warnings > 0)
        text += QString::fromLatin1(strings::kWarnings).arg(warnings);
    if (!a->apiScriptsSet())
        text += QString::fromLatin1(strings::kNoApiScriptsShort);
    return text;
}

// --- Problems ---

int TLanguageFeatures::characterColumn(std::uint32_t line, std::uint32_t byteColumn) const
{
    return m_view.Editor().CharacterColumn(static_cast<int>(std::max(1u, line)),
                                           static_cast<int>(byteColumn));
}

void TLanguageFeatures::goTo(int line, int column)
{
    m_view.Editor().GotoPosition({std::max(1, column), std::max(1, line)});
}

void TLanguageFeatures::NextProblem()
{
    stepProblem(1);
}

void TLanguageFeatures::PreviousProblem()
{
    stepProblem(-1);
}

void TLanguageFeatures::stepProblem(int direction)
{
    const std::shared_ptr<const jass::Analysis>& a = m_checker->Latest();
    if (!a || a->diagnostics().empty()) {
        m_seams.Beep->MessageBeep(syn::MB_ICONINFORMATION);
        return;
    }
    const std::vector<jass::Diagnostic>& all = a->diagnostics();
    const syn::TBufferCoord caret = m_view.Editor().CaretXY();
    auto before = [&](const jass::Diagnostic& d) {
        return syn::TBufferCoord{static_cast<int>(d.column), static_cast<int>(d.line)} < caret;
    };
    auto after = [&](const jass::Diagnostic& d) {
        return caret < syn::TBufferCoord{static_cast<int>(d.column), static_cast<int>(d.line)};
    };
    // The next one after the caret (or the previous one before it), around the end.
    const jass::Diagnostic* target = nullptr;
    if (direction > 0) {
        const auto it = std::find_if(all.begin(), all.end(), after);
        target = it != all.end() ? &*it : &all.front();
    } else {
        const auto it = std::find_if(all.rbegin(), all.rend(), before);
        target = it != all.rend() ? &*it : &all.back();
    }
    goTo(static_cast<int>(target->line), static_cast<int>(target->column));
}

// --- Navigation ---

std::shared_ptr<const jass::Analysis> TLanguageFeatures::current()
{
    return m_checker->CheckNow();
}

std::optional<jass::SymbolInfo> TLanguageFeatures::symbolAtCaret(const jass::Analysis& analysis,
                                                                 jass::Position* at) const
{
    const syn::TBufferCoord caret = m_view.Editor().CaretXY();
    // On the name, or just after its last letter.
    for (const int column : {caret.Char, caret.Char - 1}) {
        if (column < 1)
            continue;
        const jass::Position p{static_cast<std::uint32_t>(caret.Line),
                               static_cast<std::uint32_t>(column)};
        if (auto info = analysis.symbolAt(p)) {
            if (at != nullptr)
                *at = p;
            return info;
        }
    }
    return std::nullopt;
}

std::optional<jass::SymbolInfo>
TLanguageFeatures::nameAtCaretOrBeep(std::shared_ptr<const jass::Analysis>& analysis,
                                     jass::Position* at)
{
    analysis = current();
    std::optional<jass::SymbolInfo> info = analysis ? symbolAtCaret(*analysis, at) : std::nullopt;
    if (!info)
        m_seams.Beep->MessageBeep(syn::MB_ICONINFORMATION);
    return info;
}

void TLanguageFeatures::GoToDefinition()
{
    std::shared_ptr<const jass::Analysis> a;
    const std::optional<jass::SymbolInfo> info = nameAtCaretOrBeep(a, nullptr);
    if (!info)
        return;
    if (info->inApi) {
        // The declaration is in a script that is not open: it shows beside the caret instead.
        const QString text = QString::fromStdString(info->signature) + QStringLiteral("\n") +
                             QString::fromStdString(info->file) +
                             QStringLiteral(":%1").arg(info->line);
        QToolTip::showText(m_view.mapToGlobal(m_view.CaretPixelPos()), text, &m_view);
        return;
    }
    m_back.push_back(m_view.Editor().CaretXY());
    if (m_back.size() > kBackStackDepth)
        m_back.erase(m_back.begin());
    goTo(static_cast<int>(info->line), static_cast<int>(info->column));
}

void TLanguageFeatures::Back()
{
    if (m_back.empty()) {
        m_seams.Beep->MessageBeep(syn::MB_ICONINFORMATION);
        return;
    }
    const syn::TBufferCoord place = m_back.back();
    m_back.pop_back();
    m_view.Editor().GotoPosition(place);
}

void TLanguageFeatures::FindReferences()
{
    std::shared_ptr<const jass::Analysis> a;
    jass::Position at;
    const std::optional<jass::SymbolInfo> info = nameAtCaretOrBeep(a, &at);
    if (!info)
        return;
    const syn::TSynEditStringList& lines = m_view.Editor().Lines();
    std::vector<ui::ReferenceRow> rows;
    for (const jass::Span& s : a->references(at)) {
        const int line = static_cast<int>(s.line);
        std::string_view text = line <= lines.Count() ? lines.Get(line - 1) : std::string_view{};
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        rows.push_back({line, characterColumn(s.line, s.column), fromBytes(text)});
    }
    const QString title = QString::fromLatin1(strings::kReferencesOf)
                              .arg(QString::fromStdString(info->name))
                              .arg(rows.size());
    m_references->SetReferences(title, rows);
    m_references->show();
    m_references->raise();
}

void TLanguageFeatures::RenameSymbol()
{
    std::shared_ptr<const jass::Analysis> a;
    jass::Position at;
    const std::optional<jass::SymbolInfo> info = nameAtCaretOrBeep(a, &at);
    if (!info)
        return;
    if (info->inApi) {
        m_seams.Boxes->ShowError(syn::ErrorBoxText(
            QString::fromLatin1(strings::kCannotRenameApi)
                .arg(QString::fromStdString(info->name), QString::fromStdString(info->file))
                .toStdString()));
        return;
    }
    const std::optional<std::string> name = m_seams.ToolDialogs->AskNewName(info->name);
    if (!name)
        return;
    const jass::RenamePlan plan = a->planRename(at, *name);
    if (!plan.ok) {
        m_seams.Boxes->ShowError(syn::ErrorBoxText(QString::fromLatin1(strings::kCannotRename)
                                                       .arg(QString::fromStdString(plan.reason))
                                                       .toStdString()));
        return;
    }
    ReplaceSpansOf(m_view.Editor(), plan.spans, *name);
}

void ReplaceSpansOf(syn::TSynEdit& editor, const std::vector<jass::Span>& spans,
                    const std::string& text)
{
    std::vector<std::pair<syn::TBufferCoord, syn::TBufferCoord>> places;
    places.reserve(spans.size());
    for (const jass::Span& s : spans) {
        const int line = static_cast<int>(s.line);
        const int column = static_cast<int>(s.column);
        places.push_back({{column, line}, {column + static_cast<int>(s.length), line}});
    }
    editor.ReplaceSpans(places, text);
}

// --- Call tip ---

void TLanguageFeatures::ShowCallTip()
{
    updateCallTip(true);
}

void TLanguageFeatures::caretMoved()
{
    m_outline->FollowCaret(m_view.Editor().CaretY());
    const bool open = m_parenTyped;
    m_parenTyped = false;
    if (open || m_callTip->isVisible())
        updateCallTip(open);
}

void TLanguageFeatures::updateCallTip(bool open)
{
    const syn::TSynEdit& editor = m_view.Editor();
    const syn::TBufferCoord caret = editor.CaretXY();
    const std::string_view line = caret.Line <= editor.Lines().Count()
                                      ? editor.Lines().Get(caret.Line - 1)
                                      : std::string_view{};
    const std::optional<LexicalCall> call = CallAtCaret(line, caret.Char);
    const std::shared_ptr<const jass::Analysis>& a = m_checker->Latest();
    std::optional<jass::SymbolInfo> callee;
    if (call && a)
        callee = a->lookup(call->Callee);
    const bool callable = callee && (callee->kind == jass::SymbolKind::Function ||
                                     callee->kind == jass::SymbolKind::Native);
    // It opens on '(' or on demand, and follows the caret while it stays in the same call.
    if (!callable || (!open && (!m_tipParen || *m_tipParen != call->ParenColumn))) {
        m_callTip->hide();
        m_tipParen.reset();
        return;
    }
    QStringList parameters;
    for (const jass::Parameter& p : callee->parameters)
        parameters.push_back(QString::fromStdString(p.type + " " + p.name));
    const QString head =
        QString::fromLatin1(callee->isConstant ? "constant " : "") +
        QString::fromLatin1(callee->kind == jass::SymbolKind::Native ? "native " : "function ") +
        QString::fromStdString(callee->name) + QStringLiteral(" takes ") +
        (parameters.isEmpty() ? QStringLiteral("nothing") : QString());
    const QString tail = QStringLiteral(" returns ") + QString::fromStdString(callee->type);
    m_tipParen = call->ParenColumn;
    m_callTip->ShowAt(ui::CallTipHtml(head, parameters, tail, call->Argument),
                      m_view.mapToGlobal(m_view.CaretPixelPos()) - QPoint(0, 2));
}

// --- Hover, completion, colours ---

QString TLanguageFeatures::hoverText(syn::TBufferCoord pos) const
{
    const std::shared_ptr<const jass::Analysis>& a = m_checker->Latest();
    if (!a || !m_checker->UpToDate())
        return {};
    const auto info =
        a->symbolAt({static_cast<std::uint32_t>(pos.Line), static_cast<std::uint32_t>(pos.Char)});
    if (!info)
        return {};
    QString text = QString::fromStdString(info->signature);
    if (info->inApi)
        text += QStringLiteral("\n") + QString::fromStdString(info->file) +
                QStringLiteral(":%1").arg(info->line);
    return text;
}

std::vector<syn::CompletionExtra> TLanguageFeatures::scriptNames() const
{
    std::vector<syn::CompletionExtra> extras;
    const std::shared_ptr<const jass::Analysis>& a = m_checker->Latest();
    // Only with API scripts set: without them the list stays exactly the word lists'.
    if (!a || !a->apiScriptsSet() || !m_checker->Checks())
        return extras;
    const syn::TBufferCoord caret = m_view.Editor().CaretXY();
    std::unordered_set<std::string> seen;
    for (const jass::VisibleName& v : a->visibleNames(
             {static_cast<std::uint32_t>(caret.Line), static_cast<std::uint32_t>(caret.Char)})) {
        if (!seen.insert(v.name).second)
            continue;
        syn::CompletionExtra e;
        if (v.kind == jass::SymbolKind::Function || v.kind == jass::SymbolKind::Native) {
            const std::optional<jass::SymbolInfo> info = a->lookup(v.name);
            std::string params;
            if (info)
                for (const jass::Parameter& p : info->parameters)
                    params += (params.empty() ? "" : ", ") + p.type + " " + p.name;
            e.Item =
                (info ? info->type : std::string("nothing")) + "\t" + v.name + "\t(" + params + ")";
            e.Insert = v.name + (params.empty() ? "()" : "(");
        } else {
            // The kind column: a variable's type ("constant integer C", "local unit u" and
            // "integer x" name it first after their keywords), or "type".
            std::string kind(jass::SymbolKindName(v.kind));
            if (v.kind != jass::SymbolKind::Type) {
                std::string_view s = v.signature;
                for (const std::string_view skip : {"constant ", "local "})
                    if (s.substr(0, skip.size()) == skip)
                        s.remove_prefix(skip.size());
                kind = std::string(s.substr(0, s.find(' ')));
            }
            e.Item = kind + "\t" + v.name + "\t";
            e.Insert = v.name;
        }
        extras.push_back(std::move(e));
    }
    return extras;
}

void TLanguageFeatures::SetColourNamesByKind(bool on)
{
    m_colourNames = on;
    if (!on) {
        m_view.NameColours = nullptr;
    } else {
        m_view.NameColours = [this](int line) {
            std::vector<ui::SynEditView::NameColour> colours;
            const std::shared_ptr<const jass::Analysis>& a = m_checker->Latest();
            if (!a || !m_checker->UpToDate())
                return colours;
            for (const jass::NameUse& use : a->namesOnLines(static_cast<std::uint32_t>(line),
                                                            static_cast<std::uint32_t>(line))) {
                syn::TColor colour = syn::clNone;
                switch (use.kind) {
                case jass::SymbolKind::Type:
                    colour = kTypeColour;
                    break;
                case jass::SymbolKind::Native:
                    colour = kNativeColour;
                    break;
                case jass::SymbolKind::Function:
                    colour = use.inApi ? kApiFunctionColour : kFunctionColour;
                    break;
                case jass::SymbolKind::Global:
                    colour = use.isConstant ? kConstantColour : syn::clNone;
                    break;
                default:
                    break;
                }
                if (colour == syn::clNone)
                    continue;
                const int column = static_cast<int>(use.span.column);
                colours.push_back({column, column + static_cast<int>(use.span.length), colour});
            }
            return colours;
        };
    }
    m_view.viewport()->update();
}

void TLanguageFeatures::EditApiScripts()
{
    const std::optional<std::vector<std::string>> files =
        m_seams.ToolDialogs->EditApiScripts(m_checker->ApiScripts());
    if (!files)
        return;
    m_checker->SetApiScripts(*files);
    emit apiScriptsChanged();
}

} // namespace app

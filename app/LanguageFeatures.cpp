// The language features of the window, on the results of every open document's checks.
#include "LanguageFeatures.h"

#include "CallTipWindow.h"
#include "ErrorGuard.h"
#include "LineCutter.h"
#include "OutlineDock.h"
#include "ProblemsDock.h"
#include "QtTextCodec.h"
#include "ReferencesDock.h"
#include "SynCompletionProposal.h"
#include "SynEditError.h"
#include "SynEditKeyCmds.h"
#include "SynEditView.h"
#include "TextCodec.h"
#include "WordRules.h"
#include "uMainStrings.h"

#include <QMainWindow>
#include <QToolTip>

#include <algorithm>
#include <filesystem>
#include <unordered_set>

namespace app {
namespace {

// Puts the checkers' results to use in the window: panels, status text, call tip, hover text, name
// colours, completion and the navigation commands. Attach wires a tab's signals and callbacks to
// this object, and a new analysis then refreshes the panels. Definition, references and rename
// first check the current text through nameAtCaretOrBeep, because they act on exact positions; the
// displays read the latest finished result instead, and hover and colours stay empty while it is
// out of date. Jumps by name leave their starting place on a shared stack for Back.
constexpr std::size_t kBackStackDepth = 32;

// Scripts are matched by this last part of the path, so two scripts of the same name in different
// folders count as the same one.
std::string baseName(const std::string& fileName)
{
    return std::filesystem::path(fileName).filename().string();
}

// Latin-1 maps each byte to one character, so the conversion cannot fail and keeps the length.
QString fromBytes(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The colours of names by kind, drawn over the highlighter's own.
constexpr syn::TColor kTypeColour = 0x808000;        // teal
// The low byte is red, the middle one green and the high one blue: 0x000080 is red alone, and
// 0x004080 adds half as much green.
constexpr syn::TColor kNativeColour = 0x000080;      // dark red
constexpr syn::TColor kApiFunctionColour = 0x800080; // purple
constexpr syn::TColor kFunctionColour = 0x006000;    // dark green
constexpr syn::TColor kConstantColour = 0x004080;    // brown

} // namespace

// Scans the line from its start to the caret and keeps a stack of the parentheses still open. For
// "call Foo(a, Bar(b, " with the caret at the end, the stack holds Foo and Bar, each at argument
// 1, and the result is Bar, argument 1, parenthesis column 16. Once Bar's ")" is typed its frame
// goes and Foo is found again. Calls that began on an earlier line are not seen.
std::optional<LexicalCall> CallAtCaret(std::string_view line, int caretColumn)
{
    struct Frame
    {
        std::string callee; // empty for a plain parenthesis
        int argument = 0;
        int paren = 0;
    };
    std::vector<Frame> frames;
    // The caret column is 1-based, so column 20 has 19 bytes before it. A caret beyond the end of
    // the line is cut back to the line's length.
    const std::size_t end =
        std::min(line.size(), static_cast<std::size_t>(std::max(0, caretColumn - 1)));
    for (std::size_t i = 0; i < end; ++i) {
        const char c = line[i];
        if (c == '"' || c == '\'') {
            // A literal: its own brackets and commas do not count. A backslash escapes.
            for (++i; i < end && line[i] != c; ++i)
                if (line[i] == '\\')
                    ++i;
            // The inner loop stops on the closing quote, and the outer loop's step passes it. A
            // literal still open at the caret runs to the end of the scan.
            continue;
        }
        // Looks past the caret, up to the line's end, so a caret between the two slashes already
        // counts as being at a comment.
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/')
            break; // a comment: nothing after it is code
        if (c == '(') {
            std::size_t nameEnd = i;
            // Spaces between the name and its parenthesis are allowed: "Foo (" still gives Foo.
            // With no name bytes before them the callee stays empty.
            while (nameEnd > 0 && line[nameEnd - 1] == ' ')
                --nameEnd;
            std::size_t nameStart = nameEnd;
            while (nameStart > 0 &&
                   syn::words::IsNameByte(static_cast<unsigned char>(line[nameStart - 1])))
                --nameStart;
            frames.push_back({std::string(line.substr(nameStart, nameEnd - nameStart)), 0,
                              static_cast<int>(i) + 1});
        } else if (c == ')') {
            // A closing parenthesis without a partner on this line is ignored.
            if (!frames.empty())
                frames.pop_back();
        } else if (c == ',') {
            // A comma counts for the innermost open parenthesis, so commas inside a nested call do
            // not move the outer call's argument.
            if (!frames.empty())
                ++frames.back().argument;
        }
    }
    // From the innermost outwards, passing over plain parentheses and numbers: in "Foo(1, (x" the
    // caret is still in argument 1 of Foo.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if (!it->callee.empty() && !(it->callee[0] >= '0' && it->callee[0] <= '9'))
            return LexicalCall{it->callee, it->argument, it->paren};
    return std::nullopt;
}

void ReplaceSpansOf(syn::TSynEdit& editor, const std::vector<jass::Span>& spans,
                    const std::string& text)
{
    std::vector<std::pair<syn::TBufferCoord, syn::TBufferCoord>> places;
    places.reserve(spans.size());
    for (const jass::Span& s : spans) {
        const int line = static_cast<int>(s.line);
        const int column = static_cast<int>(s.column);
        // The end is one past the last byte: column 5 with length 3 gives 5 to 8. The places refer
        // to the text before any replacement, so they are handed over together, not one after
        // another.
        places.push_back({{column, line}, {column + static_cast<int>(s.length), line}});
    }
    editor.ReplaceSpans(places, text);
}

// Finds the uses of a name in one analysed text, provided the name there means the declaration in
// the script `declaredIn`. `lineAt` takes a 0-based index, while the analysis counts lines and
// columns from 1.
std::vector<jass::Span> UsesOfApiName(const jass::Analysis& analysis, std::uint32_t lineCount,
                                      const std::function<std::string_view(std::uint32_t)>& lineAt,
                                      const std::string& name, const std::string& declaredIn)
{
    const std::optional<jass::SymbolInfo> info = analysis.lookup(name);
    // The same name declared by another file is a different symbol, so its uses are not reported.
    if (!info || baseName(info->file) != declaredIn)
        return {};
    // The text declares it itself (it is that script): its declaration leads to every use.
    if (!info->inApi)
        return analysis.references({info->line, info->column});
    // Otherwise any use the checker resolved to it does; a mention in a comment or a string does
    // not resolve.
    for (std::uint32_t line = 1; line <= lineCount; ++line) {
        const std::string_view text = lineAt(line - 1);
        for (std::size_t at = text.find(name); at != std::string_view::npos;
             at = text.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            // Whole names only: a search for "Foo" passes over "FooBar" and "MyFoo" and goes on
            // one byte further.
            if ((at > 0 && syn::words::IsNameByte(static_cast<unsigned char>(text[at - 1]))) ||
                (end < text.size() &&
                 syn::words::IsNameByte(static_cast<unsigned char>(text[end]))))
                continue;
            const jass::Position p{line, static_cast<std::uint32_t>(at + 1)};
            const std::optional<jass::SymbolInfo> use = analysis.symbolAt(p);
            // One resolved use is enough, as references() then gives the rest. A place that
            // resolves to something else, such as a local of the same name, fails the test and the
            // search continues.
            if (use && use->inApi && use->name == name && baseName(use->file) == declaredIn)
                return analysis.references(p);
        }
    }
    return {};
}

TLanguageFeatures::TLanguageFeatures(QMainWindow& window, TWorkspace& workspace,
                                     ui::TSynCompletionProposal& completion, TCheckService& checks,
                                     const Seams& seams, OpenFileAt openFileAt)
    : QObject(&window), m_window(window), m_workspace(workspace), m_checks(checks), m_seams(seams),
      m_openFileAt(std::move(openFileAt))
{
    m_problems = new ui::ProblemsDock(&window);
    m_outline = new ui::OutlineDock(&window);
    m_references = new ui::ReferencesDock(&window);
    window.addDockWidget(Qt::BottomDockWidgetArea, m_problems);
    window.addDockWidget(Qt::BottomDockWidgetArea, m_references);
    // Both docks must already be in the window before they can share a tab bar.
    window.tabifyDockWidget(m_problems, m_references);
    window.addDockWidget(Qt::RightDockWidgetArea, m_outline);
    m_problems->raise();
    // The window is small as designed: the Problems panel shows at first, low; the outline and
    // the references come when asked for.
    m_references->hide();
    m_outline->hide();
    window.resizeDocks({m_problems}, {90}, Qt::Vertical);
    // Problems and references name their document and byte column; the outline counts columns
    // in characters, as the status bar does.
    const auto goToRow = [this](const QString& key, int line, int column) {
        // The jump may open a file, so errors on the way are handled by the guard and not thrown
        // into Qt's signal code.
        ui::Guard(*m_seams.Boxes, [&] { goToPlace(key, line, column); });
    };
    connect(m_problems, &ui::ProblemsDock::activated, this, goToRow);
    connect(m_references, &ui::ReferencesDock::activated, this, goToRow);
    connect(m_outline, &ui::OutlineDock::activated, this, [this](int line, int column) {
        ui::Guard(*m_seams.Boxes, [&] {
            // The outline's character column is turned back into the byte column that goTo
            // expects; a line below 1 is raised to 1 first.
            goTo(current(), line, editor().ByteColumnOfCharacter(std::max(1, line), column));
        });
        view().setFocus();
    });

    connect(m_outline, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && m_outlineStale)
            updateOutline();
    });

    m_callTip = new ui::CallTipWindow(&window);
    m_callTip->hide();

    connect(&workspace, &TWorkspace::currentChanged, this, [this] { currentChanged(); });
    // The engine is given a callback and not a list, so the names are gathered from the result and
    // caret of the moment it asks.
    completion.Engine().SetExtraEntries([this] { return scriptNames(); });
    // Covers the tabs that exist already; a tab opened later needs its own call to Attach.
    for (int i = 0; i < workspace.Count(); ++i)
        Attach(*workspace.At(i));
}

TLanguageFeatures::~TLanguageFeatures()
{
    // These callbacks hold a pointer to this object but belong to the views, which may live
    // longer. The workspace must therefore still exist when this destructor runs.
    for (int i = 0; i < m_workspace.Count(); ++i) {
        m_workspace.At(i)->View().HoverText = nullptr;
        m_workspace.At(i)->View().NameColours = nullptr;
    }
}

// To be called once for a tab, as a second call would connect its signals and handlers again. The
// Qt connections use the tab as their context and end with it; the editor's own connections are
// kept in the tab's list.
void TLanguageFeatures::Attach(TDocumentTab& tab)
{
    TDocumentTab* const t = &tab;
    connect(&tab.Checker(), &TCheckController::analysisChanged, t,
            [this, t] { analysisChanged(t); });
    syn::TSynEdit& ed = tab.Editor();
    tab.Connections.push_back(ed.OnStatusChange.Connect([this, t](std::uint16_t changes) {
        // caretMoved works on the current editor, so changes in background tabs must not reach it.
        if (t == m_workspace.Current() && (changes & (syn::scCaretX | syn::scCaretY | syn::scText)))
            caretMoved();
    }));
    tab.Connections.push_back(ed.AddKeyPressHandler([this](char& ch) {
        // Only noted here: the next caret or text change of the current tab reads the flag and
        // opens the tip.
        if (ch == '(')
            m_parenTyped = true;
    }));
    // Escape closes the call tip; the key map has no use for it.
    tab.Connections.push_back(ed.AddKeyDownHandler([this](std::uint16_t& key, syn::TShiftState) {
        // The key is swallowed only while a tip shows; otherwise Escape passes on unchanged.
        if (key == syn::VK_ESCAPE && m_callTip->isVisible()) {
            m_callTip->hide();
            m_tipParen.reset();
            key = 0;
        }
    }));
    // The clicked position is not used: the command works from the caret.
    connect(&tab.View(), &ui::SynEditView::ctrlClicked, t,
            [this](syn::TBufferCoord) { ui::Guard(*m_seams.Boxes, [&] { GoToDefinition(); }); });
    tab.View().HoverText = [this, t](syn::TBufferCoord pos) { return hoverText(*t, pos); };
    if (m_colourNames)
        tab.View().NameColours = [this, t](int line) { return nameColours(*t, line); };
    // A second document groups the panel's rows by file.
    updateProblems();
}

// Stale places are recognised by their tab pointer having become null, so this must be called
// after the tab object is gone. Called earlier, it would keep them.
void TLanguageFeatures::TabRemoved()
{
    m_back.erase(std::remove_if(m_back.begin(), m_back.end(),
                                [](const BackPlace& place) { return place.Tab.isNull(); }),
                 m_back.end());
    updateProblems();
}

TDocumentTab& TLanguageFeatures::current() const
{
    // Needs a workspace with a current tab; the helpers below that go through here share this
    // condition.
    return *m_workspace.Current();
}

ui::SynEditView& TLanguageFeatures::view() const
{
    return current().View();
}

syn::TSynEdit& TLanguageFeatures::editor() const
{
    return current().Editor();
}

TCheckController& TLanguageFeatures::Checker() const
{
    return current().Checker();
}

// --- Results ---

namespace {

// A checker's byte column as the panels show it: in characters, as the status bar counts.
int characterColumn(const syn::TSynEdit& editor, std::uint32_t line, std::uint32_t byteColumn)
{
    return editor.CharacterColumn(static_cast<int>(std::max(1u, line)),
                                  static_cast<int>(byteColumn));
}

ui::ProblemGroup problemsOf(const TWorkspace& workspace, const TDocumentTab& tab)
{
    ui::ProblemGroup group;
    group.File = ui::FromLocalBytes(tab.Key());
    group.Title = workspace.TitleOf(&tab);
    const std::shared_ptr<const jass::Analysis>& a = tab.Checker().Latest();
    // The group keeps its file and title but has no rows, so the panel drops old problems once a
    // text is no longer checked.
    if (!a || !tab.Checker().Checks())
        return group;
    group.Rows.reserve(a->diagnostics().size());
    for (const jass::Diagnostic& d : a->diagnostics())
        group.Rows.push_back(
            {static_cast<int>(d.line), characterColumn(tab.Editor(), d.line, d.column),
             static_cast<int>(d.column), fromBytes(d.id()), QString::fromStdString(d.message),
             d.diagClass() == jass::DiagClass::Opt});
    return group;
}

} // namespace

void TLanguageFeatures::analysisChanged(TDocumentTab* tab)
{
    // With several documents, only the group of the tab that changed is replaced, at the tab's
    // position. A single document is rebuilt as a whole, without grouping.
    if (m_workspace.Count() > 1)
        m_problems->UpdateGroup(problemsOf(m_workspace, *tab), m_workspace.IndexOf(tab));
    else
        updateProblems();
    // The outline, the note and the status text describe the current document, so a background
    // result ends here.
    if (tab != m_workspace.Current())
        return;
    updateOutline();
    // The colours are fetched while the view paints, so a new result shows only after a repaint.
    if (m_colourNames)
        view().viewport()->update();
    emit statusChanged();
}

void TLanguageFeatures::updateProblems()
{
    // The workspace can be without a tab for a moment, and then there is nothing to list.
    if (m_workspace.Current() == nullptr)
        return;
    std::vector<ui::ProblemGroup> groups;
    for (int i = 0; i < m_workspace.Count(); ++i)
        groups.push_back(problemsOf(m_workspace, *m_workspace.At(i)));
    m_problems->SetProblems(groups, m_workspace.Count() > 1);
}

void TLanguageFeatures::updateOutline()
{
    // The note and the outline speak of the current document.
    const TCheckController& checker = Checker();
    const std::shared_ptr<const jass::Analysis>& a = checker.Latest();
    QString note;
    if (a && checker.Checks()) {
        // The reason a text is not checked takes precedence over the note on missing API scripts;
        // a problem with the scripts themselves is added on a line of its own in either case.
        if (a->dialect().extended)
            note = QString::fromLatin1(strings::kNotChecked) +
                   QString::fromStdString(a->dialect().reason);
        else if (!a->apiScriptsSet())
            note = QString::fromLatin1(strings::kNoApiScriptsNote);
    }
    if (!checker.ApiProblem().empty())
        note += (note.isEmpty() ? QString() : QStringLiteral("\n")) +
                QString::fromLatin1(strings::kApiScriptProblem) +
                QString::fromStdString(checker.ApiProblem());
    m_problems->SetNote(note);
    // A hidden outline is filled when it shows: a map's ten thousand entries are not made again
    // after every check for nobody.
    m_outlineStale = m_outline->isHidden();
    if (m_outlineStale)
        return;
    std::vector<ui::OutlineRow> outline;
    if (a && checker.Checks())
        for (const jass::OutlineEntry& e : a->outline())
            outline.push_back({fromBytes(jass::SymbolKindName(e.kind)),
                               QString::fromStdString(e.name), static_cast<int>(e.line),
                               characterColumn(editor(), e.line, e.column),
                               QString::fromStdString(e.signature)});
    m_outline->SetRows(std::move(outline));
    // After SetRows, because the new rows have no current entry until the caret's line is looked
    // up among them.
    m_outline->FollowCaret(editor().CaretY());
}

void TLanguageFeatures::currentChanged()
{
    m_callTip->hide();
    // The stored column belongs to the previous tab's line; kept, it could match a parenthesis at
    // the same column here and leave a tip following the wrong call.
    m_tipParen.reset();
    updateOutline();
    emit statusChanged();
}

QString TLanguageFeatures::StatusText() const
{
    const std::shared_ptr<const jass::Analysis>& a = Checker().Latest();
    if (!a || !Checker().Checks())
        return {};
    // Returned before counting, so a text that was not checked does not claim to have no errors.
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

// --- Going places ---

void TLanguageFeatures::goTo(TDocumentTab& tab, int line, int column)
{
    // The tab changes first, so that the caret move that follows belongs to the current tab and
    // reaches the outline.
    if (&tab != m_workspace.Current())
        m_workspace.SetCurrent(&tab);
    tab.Editor().GotoPosition({std::max(1, column), std::max(1, line)});
}

void TLanguageFeatures::goToPlace(const QString& key, int line, int column)
{
    // The key went to the panel through FromLocalBytes; this is the way back to the bytes the
    // workspace searches by.
    const std::string name = key.toLocal8Bit().toStdString();
    if (TDocumentTab* tab = m_workspace.FindKey(name)) {
        goTo(*tab, line, column);
        tab->View().setFocus();
        return;
    }
    // A file that is not open (an API script's uses): it opens in a tab of its own.
    m_openFileAt(name, line, column);
}

// Must run before the jump, since it records the tab and caret that are current now.
void TLanguageFeatures::rememberPlace()
{
    m_back.push_back({&current(), editor().CaretXY()});
    // The oldest place goes: the 33rd entry pushes out the first.
    if (m_back.size() > kBackStackDepth)
        m_back.erase(m_back.begin());
}

void TLanguageFeatures::NextProblem()
{
    stepProblem(1);
}

void TLanguageFeatures::PreviousProblem()
{
    stepProblem(-1);
}

// Takes each document's diagnostics as sorted by position, since the searches below stop at the
// first match and front() and back() stand for the first and last problem.
void TLanguageFeatures::stepProblem(int direction)
{
    const auto problemsIn = [](const TDocumentTab& tab) -> const std::vector<jass::Diagnostic>* {
        const std::shared_ptr<const jass::Analysis>& a = tab.Checker().Latest();
        if (!a || !tab.Checker().Checks() || a->diagnostics().empty())
            return nullptr;
        return &a->diagnostics();
    };
    const auto place = [](const jass::Diagnostic& d) {
        return syn::TBufferCoord{static_cast<int>(d.column), static_cast<int>(d.line)};
    };
    TDocumentTab& here = current();
    const syn::TBufferCoord caret = editor().CaretXY();
    // The next one after the caret (or the previous one before it) in this document, then the
    // first (or last) of the next document that has any, round the tabs back to this one.
    if (const std::vector<jass::Diagnostic>* all = problemsIn(here)) {
        const jass::Diagnostic* target = nullptr;
        if (direction > 0) {
            const auto it = std::find_if(all->begin(), all->end(), [&](const jass::Diagnostic& d) {
                // Strictly after the caret: a problem exactly at the caret, where the last step
                // left it, is passed over. Otherwise repeated steps would stay in place.
                return caret < place(d);
            });
            target = it != all->end() ? &*it : nullptr;
        } else {
            const auto it =
                std::find_if(all->rbegin(), all->rend(),
                             [&](const jass::Diagnostic& d) { return place(d) < caret; });
            target = it != all->rend() ? &*it : nullptr;
        }
        if (target != nullptr) {
            goTo(here, static_cast<int>(target->line), static_cast<int>(target->column));
            return;
        }
    }
    const int count = m_workspace.Count();
    const int from = m_workspace.IndexOf(&here);
    // Runs up to and including `count`, so the last tab tried is this one again and stepping wraps
    // round within a single document.
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative, hence the added count. With 3 tabs, from
        // 0 backwards, step 1 gives -1, then 2, the last tab; step 3 gives 0, this tab.
        TDocumentTab& tab = *m_workspace.At(((from + direction * step) % count + count) % count);
        if (const std::vector<jass::Diagnostic>* all = problemsIn(tab)) {
            const jass::Diagnostic& target = direction > 0 ? all->front() : all->back();
            goTo(tab, static_cast<int>(target.line), static_cast<int>(target.column));
            return;
        }
    }
    m_seams.Beep->MessageBeep(syn::MB_ICONINFORMATION);
}

// --- Navigation ---

std::shared_ptr<const jass::Analysis> TLanguageFeatures::currentAnalysis()
{
    // May run a whole check on this thread before it returns, and gives null when the document is
    // not checked.
    return Checker().CheckNow();
}

std::optional<jass::SymbolInfo> TLanguageFeatures::symbolAtCaret(const jass::Analysis& analysis,
                                                                 jass::Position* at) const
{
    const syn::TBufferCoord caret = editor().CaretXY();
    // On the name, or just after its last letter.
    for (const int column : {caret.Char, caret.Char - 1}) {
        if (column < 1)
            continue;
        const jass::Position p{static_cast<std::uint32_t>(caret.Line),
                               static_cast<std::uint32_t>(column)};
        if (auto info = analysis.symbolAt(p)) {
            // The column that hit, not the caret's: references() and planRename() are asked about
            // this position and would miss the name at the other one.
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
    // Handed out along with the symbol, because the symbol's positions are valid for this analysis
    // alone. The caller keeps using it and does not fetch another.
    analysis = currentAnalysis();
    std::optional<jass::SymbolInfo> info = analysis ? symbolAtCaret(*analysis, at) : std::nullopt;
    if (!info)
        m_seams.Beep->MessageBeep(syn::MB_ICONINFORMATION);
    return info;
}

std::string TLanguageFeatures::apiScriptPath(const std::string& file) const
{
    // The symbol names its script without a folder, so the first listed script with the same base
    // name is taken. Empty means that the list no longer holds one.
    for (const std::string& path : Checker().EffectiveApiScripts())
        if (baseName(path) == file)
            return path;
    return {};
}

void TLanguageFeatures::GoToDefinition()
{
    std::shared_ptr<const jass::Analysis> a;
    const std::optional<jass::SymbolInfo> info = nameAtCaretOrBeep(a, nullptr);
    if (!info)
        return;
    if (info->inApi) {
        // The API script that declares it opens in a tab of its own, at the declaration.
        const std::string path = apiScriptPath(info->file);
        if (!path.empty()) {
            // Remembered before the file opens, because opening it changes the current tab and
            // caret. If it does not open, the entry is taken off again, so Back does not lead to
            // where the user already is.
            rememberPlace();
            if (!m_openFileAt(path, static_cast<int>(info->line), static_cast<int>(info->column)))
                m_back.pop_back();
            return;
        }
        // A script the checker no longer names: the declaration shows beside the caret.
        const QString text = QString::fromStdString(info->signature) + QStringLiteral("\n") +
                             QString::fromStdString(info->file) +
                             QStringLiteral(":%1").arg(info->line);
        QToolTip::showText(view().mapToGlobal(view().CaretPixelPos()), text, &view());
        return;
    }
    rememberPlace();
    goTo(current(), static_cast<int>(info->line), static_cast<int>(info->column));
}

void TLanguageFeatures::Back()
{
    // Places whose tab has been closed are discarded on the way until one with a live tab is
    // found. An entry is removed as it is used, so each call goes one step further back.
    while (!m_back.empty()) {
        const BackPlace place = m_back.back();
        m_back.pop_back();
        if (place.Tab) {
            goTo(*place.Tab, place.Pos.Line, place.Pos.Char);
            place.Tab->View().setFocus();
            return;
        }
    }
    m_seams.Beep->MessageBeep(syn::MB_ICONINFORMATION);
}

namespace {

bool isGlobalKind(jass::SymbolKind kind)
{
    // Locals and parameters are left out: another document cannot refer to them, so their uses end
    // with this text.
    return kind == jass::SymbolKind::Type || kind == jass::SymbolKind::Global ||
           kind == jass::SymbolKind::Native || kind == jass::SymbolKind::Function;
}

// A line as its document shows it: in the document's encoding.
QString trimmedLine(const syn::TTextCodec& codec, std::string_view text)
{
    // Trims the shown text alone; the row's columns still count from the start of the full line.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return ui::ToQString(codec, text);
}

// The rows of spans in an open document.
ui::ReferenceGroup referencesIn(const TWorkspace& workspace, const TDocumentTab& tab,
                                const std::vector<jass::Span>& spans)
{
    ui::ReferenceGroup group;
    group.File = ui::FromLocalBytes(tab.Key());
    group.Title = workspace.TitleOf(&tab);
    const syn::TSynEditStringList& lines = tab.Editor().Lines();
    for (const jass::Span& s : spans) {
        const int line = static_cast<int>(s.line);
        group.Rows.push_back(
            {line, characterColumn(tab.Editor(), s.line, s.column), static_cast<int>(s.column),
             trimmedLine(tab.Editor().Codec(),
                         line <= lines.Count() ? lines.Get(line - 1) : std::string_view{})});
    }
    return group;
}

} // namespace

// Builds one group per text: this document, the other open documents, then the API scripts that
// are not open. The last two are searched just for global names. A group may end up without rows.
void TLanguageFeatures::FindReferences()
{
    std::shared_ptr<const jass::Analysis> a;
    jass::Position at;
    const std::optional<jass::SymbolInfo> info = nameAtCaretOrBeep(a, &at);
    if (!info)
        return;
    TDocumentTab& here = current();
    std::vector<ui::ReferenceGroup> groups{referencesIn(m_workspace, here, a->references(at))};
    if (isGlobalKind(info->kind)) {
        // A name of the API scripts (or of a script open here that others use as one) is used in
        // the other open documents and in the API scripts too: where the checker resolved it to
        // the same declaration.
        const std::string declaredIn = baseName(info->inApi ? info->file : a->fileName());
        std::vector<std::string> scripts;
        for (int i = 0; i < m_workspace.Count(); ++i) {
            TDocumentTab& tab = *m_workspace.At(i);
            // Collected before the current tab is skipped, so that its own scripts are searched
            // too. Scripts shared by several tabs are listed once.
            for (const std::string& path : tab.Checker().EffectiveApiScripts())
                if (std::find(scripts.begin(), scripts.end(), path) == scripts.end())
                    scripts.push_back(path);
            if (&tab == &here)
                continue;
            // The other text is checked as it is now, so the spans fit the lines read below. With
            // many tabs open this can take several checks in a row.
            const std::shared_ptr<const jass::Analysis> other = tab.Checker().CheckNow();
            if (!other)
                continue;
            const syn::TSynEditStringList& lines = tab.Editor().Lines();
            groups.push_back(referencesIn(
                m_workspace, tab,
                UsesOfApiName(
                    *other, static_cast<std::uint32_t>(lines.Count()),
                    [&](std::uint32_t line) { return lines.Get(static_cast<int>(line)); },
                    info->name, declaredIn)));
        }
        for (const std::string& path : scripts) {
            if (m_workspace.FindFile(path) != nullptr)
                continue; // open: its tab's text was searched
            // Each script as the documents check it: after the scripts before it in their list.
            jass::ApiScript script;
            // The first document that lists the script and yields an analysis of it decides; the
            // others are not asked.
            for (int i = 0; i < m_workspace.Count() && !script.analysis; ++i) {
                const std::vector<std::string> list =
                    m_workspace.At(i)->Checker().EffectiveApiScripts();
                const auto it = std::find(list.begin(), list.end(), path);
                if (it == list.end())
                    continue;
                // The list is cut right after this script. For Blizzard.j in common.j, Blizzard.j
                // both are requested; for common.j just the first. The wanted script is therefore
                // the last one loaded.
                const jass::ApiEnvironment loaded = m_checks.Service().apiEnvironment(
                    std::vector<std::string>(list.begin(), it + 1));
                script = loaded.scripts.back();
            }
            if (!script.analysis || !script.text)
                continue;
            std::vector<std::string_view> lines;
            // The lines are views into the script's text, so `script` has to stay alive until the
            // rows are built.
            syn::ForEachLine(*script.text, [&](std::string_view line) { lines.push_back(line); });
            // Read in the encoding Open would choose for it.
            const syn::TTextCodec codec(syn::TEncodingGuess::OfText(*script.text));
            ui::ReferenceGroup group;
            group.File = ui::FromLocalBytes(path);
            group.Title = ui::FromLocalBytes(baseName(path));
            for (const jass::Span& s : UsesOfApiName(
                     *script.analysis, static_cast<std::uint32_t>(lines.size()),
                     [&](std::uint32_t line) {
                         return line < lines.size() ? lines[line] : std::string_view{};
                     },
                     info->name, declaredIn)) {
                // A script that is not open counts its columns in bytes.
                const std::string_view text =
                    s.line >= 1 && s.line <= lines.size() ? lines[s.line - 1] : std::string_view{};
                group.Rows.push_back({static_cast<int>(s.line), static_cast<int>(s.column),
                                      static_cast<int>(s.column), trimmedLine(codec, text)});
            }
            groups.push_back(std::move(group));
        }
    }
    int count = 0;
    for (const ui::ReferenceGroup& group : groups)
        count += static_cast<int>(group.Rows.size());
    const QString title = QString::fromLatin1(strings::kReferencesOf)
                              .arg(QString::fromStdString(info->name))
                              .arg(count);
    m_references->SetReferences(title, groups);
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
    // The declaration lies in another file, so changing the uses here would leave them without it.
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
    // The plan rests on the analysis taken before the question, so the text must be the same when
    // the spans are replaced. A refused plan changes nothing and its reason is shown.
    const jass::RenamePlan plan = a->planRename(at, *name);
    if (!plan.ok) {
        m_seams.Boxes->ShowError(syn::ErrorBoxText(QString::fromLatin1(strings::kCannotRename)
                                                       .arg(QString::fromStdString(plan.reason))
                                                       .toStdString()));
        return;
    }
    ReplaceSpansOf(editor(), plan.spans, *name);
}

// --- Call tip ---

void TLanguageFeatures::ShowCallTip()
{
    updateCallTip(true);
}

void TLanguageFeatures::caretMoved()
{
    m_outline->FollowCaret(editor().CaretY());
    // The flag is taken and cleared in one go, so a typed parenthesis opens the tip once; later
    // moves merely update a tip that is showing.
    const bool open = m_parenTyped;
    m_parenTyped = false;
    if (open || m_callTip->isVisible())
        updateCallTip(open);
}

// `open` allows a tip for a new call; without it, an existing tip may only follow its own. The
// call is found by the line's text and the signature by name, so a slightly older analysis still
// serves while the user types.
void TLanguageFeatures::updateCallTip(bool open)
{
    const syn::TSynEdit& ed = editor();
    const syn::TBufferCoord caret = ed.CaretXY();
    // The caret may stand below the last line; that counts as an empty line, and no call is found.
    const std::string_view line =
        caret.Line <= ed.Lines().Count() ? ed.Lines().Get(caret.Line - 1) : std::string_view{};
    const std::optional<LexicalCall> call = CallAtCaret(line, caret.Char);
    const std::shared_ptr<const jass::Analysis>& a = Checker().Latest();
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
    // For a function without parameters the head reads "function Foo takes nothing"; otherwise it
    // ends after "takes " and the parameters are passed separately with the index of the current
    // one.
    const QString head =
        QString::fromLatin1(callee->isConstant ? "constant " : "") +
        QString::fromLatin1(callee->kind == jass::SymbolKind::Native ? "native " : "function ") +
        QString::fromStdString(callee->name) + QStringLiteral(" takes ") +
        (parameters.isEmpty() ? QStringLiteral("nothing") : QString());
    const QString tail = QStringLiteral(" returns ") + QString::fromStdString(callee->type);
    m_tipParen = call->ParenColumn;
    // Lifted two pixels above the caret's position.
    m_callTip->ShowAt(ui::CallTipHtml(head, parameters, tail, call->Argument),
                      view().mapToGlobal(view().CaretPixelPos()) - QPoint(0, 2));
}

// --- Hover, completion, colours ---

QString TLanguageFeatures::hoverText(TDocumentTab& tab, syn::TBufferCoord pos) const
{
    const std::shared_ptr<const jass::Analysis>& a = tab.Checker().Latest();
    // Hover looks a symbol up by position, and after an edit the old positions may point at other
    // text. Nothing is shown until the new result is in.
    if (!a || !tab.Checker().UpToDate())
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

// Offers the names visible at the caret to the completion list. It accepts a result older than the
// text, because the user is typing when the list opens and a current one would rarely be there.
std::vector<syn::CompletionExtra> TLanguageFeatures::scriptNames() const
{
    std::vector<syn::CompletionExtra> extras;
    const std::shared_ptr<const jass::Analysis>& a = Checker().Latest();
    // Only with API scripts set: without them the list stays exactly the word lists'.
    if (!a || !a->apiScriptsSet() || !Checker().Checks())
        return extras;
    const syn::TBufferCoord caret = editor().CaretXY();
    std::unordered_set<std::string> seen;
    for (const jass::VisibleName& v : a->visibleNames(
             {static_cast<std::uint32_t>(caret.Line), static_cast<std::uint32_t>(caret.Char)})) {
        // A name that occurs twice is offered once, in the form that comes first.
        if (!seen.insert(v.name).second)
            continue;
        syn::CompletionExtra e;
        if (v.kind == jass::SymbolKind::Function || v.kind == jass::SymbolKind::Native) {
            const std::optional<jass::SymbolInfo> info = a->lookup(v.name);
            std::string params;
            if (info)
                for (const jass::Parameter& p : info->parameters)
                    params += (params.empty() ? "" : ", ") + p.type + " " + p.name;
            // Three columns separated by tabs. For Add with integer a and integer b, returning
            // integer, they are "integer", "Add" and "(integer a, integer b)".
            e.Item =
                (info ? info->type : std::string("nothing")) + "\t" + v.name + "\t(" + params + ")";
            // Without parameters the call is inserted complete, as "Foo()"; with some it stops at
            // "Foo(" for the arguments to follow.
            e.Insert = v.name + (params.empty() ? "()" : "(");
        } else {
            // The kind column: a variable's type ("constant integer C", "local unit u" and
            // "integer x" name it first after their keywords), or "type".
            std::string kind(jass::SymbolKindName(v.kind));
            if (v.kind != jass::SymbolKind::Type) {
                std::string_view s = v.signature;
                // Example: "constant integer C" loses "constant ", and the text up to the next
                // space gives "integer". "local unit u" gives "unit" in the same way.
                for (const std::string_view skip : {"constant ", "local "})
                    if (s.substr(0, skip.size()) == skip)
                        s.remove_prefix(skip.size());
                kind = std::string(s.substr(0, s.find(' ')));
            }
            // The closing tab leaves the third column empty, so these entries have as many columns
            // as the functions.
            e.Item = kind + "\t" + v.name + "\t";
            e.Insert = v.name;
        }
        extras.push_back(std::move(e));
    }
    return extras;
}

std::vector<ui::SynEditView::NameColour> TLanguageFeatures::nameColours(TDocumentTab& tab,
                                                                        int line) const
{
    std::vector<ui::SynEditView::NameColour> colours;
    const std::shared_ptr<const jass::Analysis>& a = tab.Checker().Latest();
    // Colours are placed by column, so an outdated result would tint the wrong letters; until the
    // next one arrives the highlighter's own colours show.
    if (!a || !tab.Checker().UpToDate())
        return colours;
    for (const jass::NameUse& use :
         a->namesOnLines(static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(line))) {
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
            // An ordinary global keeps the highlighter's colour; just the constants are set apart.
            colour = use.isConstant ? kConstantColour : syn::clNone;
            break;
        default:
            break;
        }
        if (colour == syn::clNone)
            continue;
        const int column = static_cast<int>(use.span.column);
        // The second number is one past the name's last byte: column 5 with length 3 gives 5 and
        // 8.
        colours.push_back({column, column + static_cast<int>(use.span.length), colour});
    }
    return colours;
}

void TLanguageFeatures::SetColourNamesByKind(bool on)
{
    // Remembered as well as applied, because Attach reads it for tabs opened later.
    m_colourNames = on;
    for (int i = 0; i < m_workspace.Count(); ++i) {
        TDocumentTab* tab = m_workspace.At(i);
        if (on)
            tab->View().NameColours = [this, tab](int line) { return nameColours(*tab, line); };
        else
            tab->View().NameColours = nullptr;
        tab->View().viewport()->update();
    }
}

void TLanguageFeatures::EditApiScripts()
{
    const std::optional<std::vector<std::string>> files =
        m_seams.ToolDialogs->EditApiScripts(m_checks.ApiScripts());
    // No value means the dialog was cancelled. An empty list is a real answer and brings the
    // default scripts back.
    if (!files)
        return;
    // This alone makes the controllers check again; the signal after it is this object's own, for
    // its listeners.
    m_checks.SetApiScripts(*files);
    emit apiScriptsChanged();
}

} // namespace app

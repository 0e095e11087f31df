// What the window does with its understanding of the scripts: live problems of every open
// document (marks, the Problems panel, F8 across the tabs), the outline of the current one, go to
// definition (into an API script's own tab) and back, call tips, references in every open
// document and the API scripts, rename within the current file, completion of the script's names
// and names coloured by kind. All of it reads the checker's results; the one edit it makes
// (rename) goes through the editor as one undo step.
#pragma once

#include "CheckController.h"
#include "CompletionEngine.h"
#include "MessageBoxes.h"
#include "Signal.h"
#include "SynEditPlatform.h"
#include "ToolDialogs.h"
#include "Workspace.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMainWindow;

namespace ui {
class CallTipWindow;
class OutlineDock;
class ProblemsDock;
class ReferencesDock;
class SynEditView;
class TSynCompletionProposal;
} // namespace ui

namespace app {

// Where the caret is inside a call on its line: found from the text alone, so that it follows
// typing at once; the callee's declaration then comes from the checker's names.
struct LexicalCall
{
    std::string Callee;
    int Argument = 0;    // 0-based
    int ParenColumn = 0; // byte column of the '('
};
std::optional<LexicalCall> CallAtCaret(std::string_view line, int caretColumn);

// Replaces every span of the checker's (a rename's uses) with `text`, as one undo step.
void ReplaceSpansOf(syn::TSynEdit& editor, const std::vector<jass::Span>& spans,
                    const std::string& text);

// The uses of a name that an API script declares (`declaredIn` is that script's file name as the
// checker gives it) in one checked text, whose lines `lineAt` hands out (0-based): found through
// a use the checker resolved to that declaration. Empty when the text does not use it.
std::vector<jass::Span> UsesOfApiName(const jass::Analysis& analysis, std::uint32_t lineCount,
                                      const std::function<std::string_view(std::uint32_t)>& lineAt,
                                      const std::string& name, const std::string& declaredIn);

class TLanguageFeatures final : public QObject
{
    Q_OBJECT

public:
    struct Seams
    {
        ui::IToolDialogs* ToolDialogs = nullptr;
        ui::IMessageBoxes* Boxes = nullptr;
        syn::IBeep* Beep = nullptr;
    };
    // Opens a file in a tab (its own when it is open) at a line and byte column; false when it
    // could not be opened (the error box has said why).
    using OpenFileAt = std::function<bool(const std::string& fileName, int line, int column)>;

    TLanguageFeatures(QMainWindow& window, TWorkspace& workspace,
                      ui::TSynCompletionProposal& completion, TCheckService& checks,
                      const Seams& seams, OpenFileAt openFileAt);
    ~TLanguageFeatures() override;

    // Hooks the features into a new tab's view and document.
    void Attach(TDocumentTab& tab);
    // A tab was closed: its problems leave the panel.
    void TabRemoved();

    // The current document's checks.
    TCheckController& Checker() const;
    TCheckService& Checks() const { return m_checks; }
    ui::ProblemsDock* Problems() const { return m_problems; }
    ui::OutlineDock* Outline() const { return m_outline; }
    ui::ReferencesDock* References() const { return m_references; }
    ui::CallTipWindow* CallTip() const { return m_callTip; }
    // The status bar's words on the current document's check: "3 errors", "No errors", why
    // nothing was checked.
    QString StatusText() const;

    // --- Commands of the menus ---
    void NextProblem();
    void PreviousProblem();
    void GoToDefinition();
    void Back();
    void FindReferences();
    void RenameSymbol();
    void ShowCallTip();
    void EditApiScripts();
    void SetColourNamesByKind(bool on);
    bool ColourNamesByKind() const { return m_colourNames; }

signals:
    // The status text changed.
    void statusChanged();
    // The user set another list of API scripts (to keep in the settings).
    void apiScriptsChanged();

private:
    // A place to come back to with Back: a document (while it is open) and a position.
    struct BackPlace
    {
        QPointer<TDocumentTab> Tab;
        syn::TBufferCoord Pos;
    };

    TDocumentTab& current() const;
    ui::SynEditView& view() const;
    syn::TSynEdit& editor() const;
    void analysisChanged(TDocumentTab* tab);
    void currentChanged();
    void caretMoved();
    void updateProblems();
    void updateOutline();
    // Goes to a byte position of a document, and makes it the current one.
    void goTo(TDocumentTab& tab, int line, int column);
    // A panel's row: the document of that key (or the file, opened), at the line and byte column.
    void goToPlace(const QString& key, int line, int column);
    void stepProblem(int direction);
    void rememberPlace();
    // The newest result for exact positions: the text as it is now, checked if need be.
    std::shared_ptr<const jass::Analysis> currentAnalysis();
    // The name at or just before the caret, as the checker resolved it.
    std::optional<jass::SymbolInfo> symbolAtCaret(const jass::Analysis& analysis,
                                                  jass::Position* at) const;
    // Checks the text now (into `analysis`) and finds the name at the caret; beeps for none.
    std::optional<jass::SymbolInfo>
    nameAtCaretOrBeep(std::shared_ptr<const jass::Analysis>& analysis, jass::Position* at);
    // The API script that declares a name the checker placed in `file` (its base name).
    std::string apiScriptPath(const std::string& file) const;
    void updateCallTip(bool open);
    QString hoverText(TDocumentTab& tab, syn::TBufferCoord pos) const;
    std::vector<syn::CompletionExtra> scriptNames() const;
    std::vector<ui::SynEditView::NameColour> nameColours(TDocumentTab& tab, int line) const;

    QMainWindow& m_window;
    TWorkspace& m_workspace;
    TCheckService& m_checks;
    Seams m_seams;
    OpenFileAt m_openFileAt;
    // Children of the window.
    ui::ProblemsDock* m_problems = nullptr;
    ui::OutlineDock* m_outline = nullptr;
    ui::ReferencesDock* m_references = nullptr;
    ui::CallTipWindow* m_callTip = nullptr;
    std::vector<BackPlace> m_back; // places left by go to definition, newest last
    bool m_colourNames = false;
    bool m_parenTyped = false;
    bool m_outlineStale = false;   // the outline was hidden when the current result came
    std::optional<int> m_tipParen; // the '(' column of the call the tip shows
};

} // namespace app

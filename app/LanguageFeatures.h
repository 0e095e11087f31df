// What the window does with its understanding of the script: live problems (marks, the Problems
// panel, F8), the outline, go to definition and back, call tips, references, rename, completion
// of the script's names and names coloured by kind. All of it reads the checker's results; the
// one edit it makes (rename) goes through the editor as one undo step.
#pragma once

#include "CheckController.h"
#include "CompletionEngine.h"
#include "Document.h"
#include "MessageBoxes.h"
#include "Signal.h"
#include "SynEditPlatform.h"
#include "ToolDialogs.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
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

    TLanguageFeatures(QMainWindow& window, ui::SynEditView& view, TDocument& document,
                      ui::TSynCompletionProposal& completion, const Seams& seams);
    ~TLanguageFeatures() override;

    TCheckController& Checker() { return *m_checker; }
    ui::ProblemsDock* Problems() const { return m_problems; }
    ui::OutlineDock* Outline() const { return m_outline; }
    ui::ReferencesDock* References() const { return m_references; }
    ui::CallTipWindow* CallTip() const { return m_callTip; }
    // The status bar's words on the check: "3 errors", "No errors", why nothing was checked.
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
    void analysisChanged();
    void caretMoved();
    void goTo(int line, int column);
    void stepProblem(int direction);
    // The newest result for exact positions: the text as it is now, checked if need be.
    std::shared_ptr<const jass::Analysis> current();
    // A checker's byte column as the panels show it: in characters, as the status bar counts.
    int characterColumn(std::uint32_t line, std::uint32_t byteColumn) const;
    // The name at or just before the caret, as the checker resolved it.
    std::optional<jass::SymbolInfo> symbolAtCaret(const jass::Analysis& analysis,
                                                  jass::Position* at) const;
    // Checks the text now (into `analysis`) and finds the name at the caret; beeps for none.
    std::optional<jass::SymbolInfo>
    nameAtCaretOrBeep(std::shared_ptr<const jass::Analysis>& analysis, jass::Position* at);
    void updateCallTip(bool open);
    QString hoverText(syn::TBufferCoord pos) const;
    std::vector<syn::CompletionExtra> scriptNames() const;

    QMainWindow& m_window;
    ui::SynEditView& m_view;
    TDocument& m_document;
    Seams m_seams;
    std::unique_ptr<TCheckController> m_checker;
    // Children of the window, as the call tip is of the view.
    ui::ProblemsDock* m_problems = nullptr;
    ui::OutlineDock* m_outline = nullptr;
    ui::ReferencesDock* m_references = nullptr;
    ui::CallTipWindow* m_callTip = nullptr;
    std::vector<syn::TBufferCoord> m_back; // places left by go to definition, newest last
    bool m_colourNames = false;
    bool m_parenTyped = false;
    std::optional<int> m_tipParen; // the '(' column of the call the tip shows
    syn::TConnection m_statusConnection;
    syn::TConnection m_keyPressConnection;
    syn::TConnection m_keyDownConnection;
};

} // namespace app

// Wiring the completion engine to the editor view and to its list window.
#include "SynCompletionProposal.h"

#include "CompletionListWindow.h"
#include "QtBeep.h"
#include "SynEditView.h"

namespace ui {

TSynCompletionProposal::TSynCompletionProposal(QObject* owner)
    : QObject(owner), m_ownBeep(std::make_unique<QtBeep>())
{
    m_engine.SetBeep(m_ownBeep.get());
}

TSynCompletionProposal::~TSynCompletionProposal()
{
    // The window is a child of the main window and may outlive this object by a moment.
    m_engine.SetWindow(nullptr);
    delete m_window.data();
}

void TSynCompletionProposal::SetEditor(SynEditView* editor)
{
    if (editor == m_editor)
        return;
    m_engine.SetWindow(nullptr);
    delete m_window.data();
    m_editor = editor;
    m_engine.SetEditor(editor != nullptr ? &editor->Editor() : nullptr);
    ListWindow();
}

void TSynCompletionProposal::SetBeep(syn::IBeep* beep)
{
    m_engine.SetBeep(beep != nullptr ? beep : m_ownBeep.get());
}

CompletionListWindow* TSynCompletionProposal::ListWindow()
{
    if (!m_window && m_editor) {
        m_window = new CompletionListWindow(m_engine, m_editor, m_editor->window());
        m_engine.SetWindow(m_window.data());
    }
    return m_window.data();
}

} // namespace ui

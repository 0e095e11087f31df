// The completion pop-up of the editor, SynCmpPrp on the main window: its switches, its two word
// lists, the Ctrl+Space shortcut in the editor and the list window.
#pragma once

#include "CompletionEngine.h"
#include "WordList.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace ui {

class CompletionListWindow;
class SynEditView;

class TSynCompletionProposal : public QObject
{
    Q_OBJECT

public:
    explicit TSynCompletionProposal(QObject* owner = nullptr);
    ~TSynCompletionProposal() override;

    void SetCaseSensitive(bool value) { m_engine.SetCaseSensitive(value); }
    bool CaseSensitive() const { return m_engine.CaseSensitive(); }
    void SetUsePrettyText(bool value) { m_engine.SetUsePrettyText(value); }
    bool UsePrettyText() const { return m_engine.UsePrettyText(); }
    void SetUseInsertList(bool value) { m_engine.SetUseInsertList(value); }
    bool UseInsertList() const { return m_engine.UseInsertList(); }

    // Watches the editor's keys for Ctrl+Space and inserts into it. The list window becomes a
    // tool window of the editor's main window.
    void SetEditor(SynEditView* editor);
    SynEditView* Editor() const { return m_editor; }

    // Each loads with LoadFromFile: throws ESynError "Cannot open file %s" when the file cannot
    // be opened, the list then unchanged.
    syn::WordList& InsertList() { return m_engine.InsertList(); }
    syn::WordList& ItemList() { return m_engine.ItemList(); }

    // The beep of an accept with nothing to take; the desktop's when none is set.
    void SetBeep(syn::IBeep* beep);

    syn::CompletionEngine& Engine() { return m_engine; }
    // The list window, created with the first call once an editor is set; nullptr before.
    CompletionListWindow* ListWindow();

private:
    syn::CompletionEngine m_engine;
    QPointer<SynEditView> m_editor;
    QPointer<CompletionListWindow> m_window;
    std::unique_ptr<syn::IBeep> m_ownBeep;
};

} // namespace ui

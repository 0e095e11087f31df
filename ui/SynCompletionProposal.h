// The completion pop-up of the editor: its switches and its two word lists.
#pragma once

#include <QObject>

#include <string>
#include <vector>

namespace ui {

class SynEditView;

// Lines of a word-list file.
class TCompletionList
{
public:
    // Reads the whole file and cuts it into lines at CR LF, lone CR and lone LF; a NUL byte ends
    // the text. Throws ESynError "Cannot open file %s" with the name as given when the file
    // cannot be opened; the list is then unchanged.
    void LoadFromFile(const std::string& name);
    int Count() const { return static_cast<int>(m_lines.size()); }
    const std::string& Get(int index) const { return m_lines.at(static_cast<std::size_t>(index)); }
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

class TSynCompletionProposal : public QObject
{
    Q_OBJECT

public:
    explicit TSynCompletionProposal(QObject* owner = nullptr);

    void SetCaseSensitive(bool value) { m_caseSensitive = value; }
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetUsePrettyText(bool value) { m_usePrettyText = value; }
    bool UsePrettyText() const { return m_usePrettyText; }
    void SetUseInsertList(bool value) { m_useInsertList = value; }
    bool UseInsertList() const { return m_useInsertList; }

    void SetEditor(SynEditView* editor) { m_editor = editor; }
    SynEditView* Editor() const { return m_editor; }

    TCompletionList& InsertList() { return m_insertList; }
    TCompletionList& ItemList() { return m_itemList; }

private:
    bool m_caseSensitive = false;
    bool m_usePrettyText = false;
    bool m_useInsertList = false;
    SynEditView* m_editor = nullptr;
    TCompletionList m_insertList;
    TCompletionList m_itemList;
};

} // namespace ui

// The modeless find and replace dialogs: they keep their texts, options and place between uses,
// and report each button press with the options it carries.
#pragma once

#include "SynEditSearchDialogs.h"
#include "TextCodec.h"

#include <QDialog>
#include <QPoint>

#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class SynEditView;

class TFindReplaceDialogBase : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxTextLength = 255;

    // Shows the dialog without blocking the window: where the user last left it, with what it
    // held; a dialog that is showing comes to the front.
    void Execute();
    // The same, with `findText` in Find what when it is not empty.
    void Execute(const std::string& findText);

    // When the dialog shows over the view's selection (a match), scrolls the view so that the
    // selection is clear of it, or moves the dialog off it where scrolling cannot.
    void KeepSelectionClear(SynEditView& view);

    // What the typed texts become in the script's bytes: the document's encoding.
    void SetCodec(const syn::TTextCodec& codec) { m_codec = codec; }
    const syn::TTextCodec& Codec() const { return m_codec; }
    // The text to look for, in the script's bytes; empty when it holds a character the encoding
    // cannot hold, since no such text can be in the script.
    std::string FindText() const;
    void SetFindText(const std::string& text);
    // The options of the last press (frDown, frMatchCase, frWholeWord, frReplace, frReplaceAll).
    syn::TFindOptions Options() const { return m_options; }
    void SetOptions(syn::TFindOptions options);

    QLineEdit* FindEdit() const { return m_findEdit; }
    QCheckBox* WholeWordBox() const { return m_wholeWord; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QPushButton* FindNextButton() const { return m_findNext; }
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    // Find Next was pressed.
    void OnFind();

protected:
    explicit TFindReplaceDialogBase(QWidget* parent);
    // Rebuilds the options from the controls, with the press's own flags.
    void press(syn::TFindOptions pressFlags);
    virtual syn::TFindOptions directionFromControls() const { return syn::frDown; }
    virtual syn::TFindOptions scopeFromControls() const { return 0; }
    virtual void showScope(bool /*wholeFile*/) {}
    virtual void showDirection(bool /*down*/) {}
    void hideEvent(QHideEvent* event) override;
    void updateButtons();

    QLineEdit* m_findEdit = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_cancel = nullptr;

private:
    syn::TTextCodec m_codec;
    syn::TFindOptions m_options = syn::frDown;
    std::optional<QPoint> m_lastPos;
};

class TFindDialog final : public TFindReplaceDialogBase
{
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* parent);

    QRadioButton* UpButton() const { return m_up; }
    QRadioButton* DownButton() const { return m_down; }

protected:
    syn::TFindOptions directionFromControls() const override;
    void showDirection(bool down) override;

private:
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
};

class TReplaceDialog final : public TFindReplaceDialogBase
{
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget* parent);

    // The replacement in the script's bytes, without the characters the encoding cannot hold: the
    // window admits the text through the view first.
    std::string ReplaceText() const;
    void SetReplaceText(const std::string& text);

    QLineEdit* ReplaceEdit() const { return m_replaceEdit; }
    QPushButton* ReplaceButton() const { return m_replace; }
    QPushButton* ReplaceAllButton() const { return m_replaceAll; }
    QCheckBox* WholeFileBox() const { return m_wholeFile; }

signals:
    // Replace or Replace All was pressed; Options() tells which.
    void OnReplace();

protected:
    syn::TFindOptions scopeFromControls() const override;
    void showScope(bool wholeFile) override;

private:
    QLineEdit* m_replaceEdit = nullptr;
    QCheckBox* m_wholeFile = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_replaceAll = nullptr;
};

} // namespace ui

// The one path for commands: key routing through the handler chains and the key map, and the
// dispatch of every editor command.
#include "SynEditImpl.h"

#include <algorithm>

namespace syn {

// Dispatches editor commands and feeds them from the keyboard. A command is offered to
// executeMovement first, then matched against the two marker ranges, then against the switch; one
// that matches nowhere does nothing. Key codes become commands in keyDown through m_keystrokes,
// while typed characters come through keyPress or keyPressText. Both routes ask their handlers
// first, and these can change the key or character through its reference before it is used.
void TSynEdit::Impl::executeCommand(TSynEditorCommand command, char ch)
{
    if (executeMovement(command))
        return;
    // The offset in the range is the bookmark index, so the ten codes must stay consecutive:
    // ecGotoMarker0 + 3 goes to marker 3.
    if (command >= ecGotoMarker0 && command <= ecGotoMarker9) {
        gotoMarker(command - ecGotoMarker0);
        return;
    }
    if (command >= ecSetMarker0 && command <= ecSetMarker9) {
        setMarkerCommand(command - ecSetMarker0);
        return;
    }
    switch (command) {
    case ecSelectAll:
        selectAll();
        break;
    case ecScrollUp:
    case ecScrollDown: {
        // The view moves one line; the caret only as far as it must to stay in view.
        setTopLine(m_topLine + (command == ecScrollUp ? -1 : 1));
        const int rows = std::max(1, m_linesInWindow);
        const int line = std::clamp(m_caret.Line, m_topLine, m_topLine + rows - 1);
        // Moving with false collapses the selection, so a caret still in view is left alone and
        // its selection survives the scroll.
        if (line != m_caret.Line)
            moveCaretTo(verticalTarget(m_caret, line - m_caret.Line), false);
        break;
    }
    case ecScrollLeft:
        setLeftChar(m_leftChar - 1);
        break;
    case ecScrollRight:
        setLeftChar(m_leftChar + 1);
        break;
    case ecInsertMode:
        m_insertMode = true;
        break;
    case ecOverwriteMode:
        m_insertMode = false;
        break;
    case ecToggleMode:
        m_insertMode = !m_insertMode;
        break;
    case ecNormalSelect:
        // The same two selection ends cover different text in another mode, hence the full
        // repaint.
        m_selectionMode = smNormal;
        invalidateAll();
        break;
    case ecColumnSelect:
        m_selectionMode = smColumn;
        invalidateAll();
        break;
    case ecLineSelect:
        m_selectionMode = smLine;
        invalidateAll();
        break;
    case ecMatchBracket:
        matchBracket();
        break;
    case ecDeleteLastChar:
        deleteLastChar();
        break;
    case ecDeleteChar:
        deleteChar();
        break;
    case ecDeleteWord:
        deleteWord();
        break;
    case ecDeleteLastWord:
        deleteLastWord();
        break;
    case ecDeleteBOL:
        deleteToLineStart();
        break;
    case ecDeleteEOL:
        deleteToLineEnd();
        break;
    case ecDeleteLine:
        deleteLine();
        break;
    case ecClearAll:
        clearAllUndoable();
        break;
    case ecLineBreak:
        lineBreak();
        break;
    case ecInsertLine:
        insertLine();
        break;
    case ecChar:
        typeChar(ch);
        break;
    case ecUndo:
        undo();
        break;
    case ecRedo:
        redo();
        break;
    case ecCut:
        cutToClipboard();
        break;
    case ecCopy:
        copyToClipboard();
        break;
    case ecPaste:
        pasteFromClipboard();
        break;
    case ecBlockIndent:
        blockIndent();
        break;
    case ecBlockUnindent:
        blockUnindent();
        break;
    case ecTab:
        tab();
        break;
    case ecShiftTab:
        shiftTab();
        break;
    case ecContextHelp:
        m_owner.OnContextHelp(wordAt(m_caret));
        break;
    default:
        // ecGotoXY and ecSelGotoXY carry a position: a view calls MoveCaretAndSelection instead.
        break;
    }
}

// Text for ecString and ecImeStr is typed as one edit. Other commands get just its first byte, or
// '\0' when it is empty, which typeChar ignores.
void TSynEdit::Impl::executeTextCommand(TSynEditorCommand command, std::string_view text)
{
    if (command == ecString || command == ecImeStr) {
        typeText(text);
        return;
    }
    executeCommand(command, text.empty() ? '\0' : text.front());
}

// Returns true when a handler consumed the key or a command was mapped to it, even if that command
// changed nothing.
bool TSynEdit::Impl::keyDown(std::uint16_t key, TShiftState shift)
{
    // The handlers added last are asked first; one that zeroes the key consumes it.
    m_keyDownHandlers.CallInReverse(key, shift);
    if (key == 0)
        return true;
    const TSynEditorCommand command = m_keystrokes.FindKeycode(key, shift);
    if (command == ecNone)
        return false;
    executeCommand(command, 0);
    return true;
}

void TSynEdit::Impl::keyPress(char ch)
{
    m_keyPressHandlers.CallInReverse(ch);
    if (ch == 0)
        return;
    executeCommand(ecChar, ch);
}

// Types text character by character, so handlers can veto each one. In UTF-8 a one-byte character
// goes through keyPress, a longer one whole through typeText.
void TSynEdit::Impl::keyPressText(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t next = std::min(m_codec.NextBoundary(text, pos), text.size());
        if (next - pos == 1) {
            keyPress(text[pos]);
        } else {
            // Handlers take a single char, so they see a copy of the lead byte: zeroing it drops
            // the whole character, while any other change is ignored.
            char first = text[pos];
            m_keyPressHandlers.CallInReverse(first);
            if (first != 0)
                typeText(text.substr(pos, next - pos));
        }
        pos = next;
    }
}

} // namespace syn

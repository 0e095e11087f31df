// The window understands the script: an error typed is marked and listed and goes when fixed;
// Problems, F8 and the outline move the caret; F12 (into an API script's tab too) and Alt+Left,
// the call tip, Shift+F12, rename, completion of the script's names and names coloured by kind.
#include "CallTipWindow.h"
#include "FakeDesktop.h"
#include "OutlineDock.h"
#include "ProblemsDock.h"
#include "ReferencesDock.h"
#include "uMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace {

constexpr const char* kApi = "type agent extends handle\n"
                             "type unit extends agent\n"
                             "native KillUnit takes unit whichUnit returns nothing\n"
                             "native Say takes string message, integer times returns nothing\n";

constexpr const char* kMap = "globals\n"                                           // 1
                             "    unit hero = null\n"                              // 2
                             "    integer total = 0\n"                             // 3
                             "endglobals\n"                                        // 4
                             "function Add takes integer amount returns integer\n" // 5
                             "    local integer total = amount\n"                  // 6
                             "    return total + 1\n"                              // 7
                             "endfunction\n"                                       // 8
                             "function Run takes nothing returns nothing\n"        // 9
                             "    set total = Add(total)\n"                        // 10
                             "    call KillUnit(hero)\n"                           // 11
                             "    call Say(\"hi\", total)\n"                       // 12
                             "endfunction\n";                                      // 13

// One editor window with its fakes. The form receives pointers to the fakes and is declared after
// them, so it is destroyed first and they outlive it; keep that order when adding a member.
struct Window
{
    WorkingDirectory cwd;
    FakeFileDialogs dialogs;
    FakeBoxes boxes;
    FakeBeep beep;
    FakeClipboard clipboard;
    FakeToolDialogs tools;
    std::unique_ptr<TForm1> form;
    bool shown = false;

    explicit Window(bool withApi = true)
    {
        // The settings are empty at this point, so the presence of common.j in the working
        // directory decides whether unit, KillUnit and Say are known. It is written before the
        // form exists.
        if (withApi)
            WriteFile(cwd.Path("common.j"), kApi);
        WriteFile(cwd.Path("map.j"), kMap);
        form = std::make_unique<TForm1>(TDesktop{&dialogs, &boxes, &beep, &clipboard, &tools});
        form->resize(900, 700);
        form->show();
        shown = QTest::qWaitForWindowExposed(form.get());
        // The fake dialog needs its answer before the command asks for a file; the two lines can't
        // change places.
        dialogs.Confirm(cwd.Path("map.j"));
        form->Open1Click();
    }

    // Goes through the form on each call, so after F12 has opened common.j in a tab the same call
    // gives the caret there. A reference kept across a tab change has no such promise.
    syn::TSynEdit& editor() { return form->SynEdit1->Editor(); }
    app::TLanguageFeatures& language() { return form->Language(); }
    // Runs the event loop until the checker has caught up with the text, and gives false if the
    // wait times out. Call it after an edit and before reading problems, marks or status, which
    // otherwise may still describe the earlier text.
    bool checked()
    {
        return QTest::qWaitFor([this] { return language().Checker().UpToDate(); });
    }
    QString status() { return form->findChild<QLabel*>(QStringLiteral("CheckStatus"))->text(); }
    int problems() { return language().Problems()->List()->topLevelItemCount(); }
    // Takes the line first, while TBufferCoord holds the column first: caretAt(7, 12) sets {12,
    // 7}, the form in which the expected carets are written.
    void caretAt(int line, int column) { editor().SetCaretXY({column, line}); }
    // Hands each char straight to the editor, with no Qt key event, so neither focus nor an active
    // window is needed. A character of several bytes would arrive as several presses.
    void type(const std::string& text)
    {
        for (const char c : text)
            editor().KeyPress(c);
    }
};

} // namespace

class LanguageTests : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test and init() before each one, so the test mode is
    // on by the time settings are cleared.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The settings of the test mode outlive a run: each test starts with no API scripts set.
    void init() { QSettings(QStringLiteral("Valdrenn"), QStringLiteral("jass-edit")).clear(); }

    void anErrorTypedIsMarkedListedAndGoesWhenFixed()
    {
        Window w;
        QVERIFY(w.checked());
        QCOMPARE(w.problems(), 0);
        QCOMPARE(w.status(), QStringLiteral("No errors"));
        QVERIFY(w.editor().Decorations().Empty());

        w.caretAt(11, 18); // inside "KillUnit"
        w.type("x");       // KilxlUnit: undeclared
        QVERIFY(w.checked());
        QCOMPARE(w.problems(), 1);
        QCOMPARE(w.status(), QStringLiteral("1 error"));
        const auto marks = w.editor().Decorations().OnLine(11);
        QCOMPARE(marks.size(), std::size_t{1});
        // Column 18 is the place between the name and its "(", so the typed x makes a name of nine
        // characters in columns 10 to 18. EndChar is one past the last of them, 19.
        QCOMPARE(marks[0]->StartChar, 10);
        QCOMPARE(marks[0]->EndChar, 19);
        QVERIFY(QString::fromStdString(marks[0]->Message).endsWith(QStringLiteral("[N2]")));
        // The message shows where the mouse rests on the mark.
        ui::SynEditView* view = w.form->SynEdit1;
        const QPoint over(view->TextOffset() + 12 * view->CharWidth(),
                          10 * view->LineHeight() + view->LineHeight() / 2);
        QVERIFY(view->ToolTipAt(over).contains(QStringLiteral("[N2]")));
        // Painting the mark leaves the token colours as the highlighter gave them.
        const auto runs = view->LineRuns(11);
        for (const ui::TextRun& run : runs)
            QVERIFY(!run.Style.contains(syn::fsUnderline));

        // One undo takes the typed x out again. The mark and the list entry go only with the next
        // finished check, hence the wait that follows.
        w.editor().Undo();
        QVERIFY(w.checked());
        QCOMPARE(w.problems(), 0);
        QVERIFY(w.editor().Decorations().Empty());
        QCOMPARE(w.status(), QStringLiteral("No errors"));
    }

    void problemsPanelAndF8MoveTheCaret()
    {
        Window w;
        w.caretAt(7, 12);
        w.type("z"); // return totalz: N1 on line 7
        w.caretAt(12, 10);
        w.type("q"); // call qSay: N2 on line 12
        QVERIFY(w.checked());
        QCOMPARE(w.problems(), 2);
        QTreeWidget* list = w.language().Problems()->List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(1)).center());
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{10, 12}));
        w.caretAt(1, 1);
        w.form->NextProblem1->trigger();
        QCOMPARE(w.editor().CaretY(), 7);
        w.form->NextProblem1->trigger();
        QCOMPARE(w.editor().CaretY(), 12);
        w.form->NextProblem1->trigger(); // round to the first again
        QCOMPARE(w.editor().CaretY(), 7);
        // From the first finding, going back wraps round to the last, as going forward wrapped
        // from the last to the first.
        w.form->PreviousProblem1->trigger();
        QCOMPARE(w.editor().CaretY(), 12);
    }

    // In UTF-8 the panel counts columns in characters, as the status bar does, and a click
    // still lands on the name.
    void problemColumnsCountCharacters()
    {
        Window w;
        // Set before the Cyrillic bytes go in, so that each pair of them counts as one character
        // when the panel works out its column.
        w.editor().SetEncoding(syn::TTextEncoding::Utf8);
        w.caretAt(12, 15); // the h of "hi"
        w.editor().ExecuteCommand(syn::ecDeleteChar);
        w.editor().ExecuteCommand(syn::ecDeleteChar);
        w.editor().ExecuteCommand(syn::ecString,
                                  "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
        // The six letters take twelve bytes, columns 15 to 26, so total moves from column 20 to 30
        // and ends before 35. Counted in characters the same name starts six earlier, at 24. The
        // panel shows 24 while the caret works with 30, so the click must not use the shown number
        // as a caret column.
        w.caretAt(12, 35); // after total
        w.type("z");       // call Say("Привет", totalz): N1 at byte 30, character 24
        QVERIFY(w.checked());
        QCOMPARE(w.problems(), 1);
        QTreeWidget* list = w.language().Problems()->List();
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("24"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(0)).center());
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{30, 12}));
    }

    void outlineListsDeclarationsFiltersAndMovesTheCaret()
    {
        Window w;
        QVERIFY(w.checked());
        w.form->ShowOutline1->trigger(); // a hidden outline is filled when it shows
        ui::OutlineDock* outline = w.language().Outline();
        // The parameter amount and the local total are not listed, only what is declared at the
        // top level, in the order of the text.
        QCOMPARE(outline->Model().ShownCount(), 4); // hero, total, Add, Run
        QCOMPARE(outline->Model().RowAt(2).Name, QStringLiteral("Add"));
        QCOMPARE(outline->Model().RowAt(2).Kind, QStringLiteral("function"));
        QCOMPARE(outline->Model().RowAt(2).Line, 5);
        QTest::keyClicks(outline->Filter(), QStringLiteral("RU"));
        QCOMPARE(outline->Model().ShownCount(), 1);
        QTest::keyClick(outline->Filter(), Qt::Key_Return);
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{10, 9}));
        // With the filter still set, Add would have no shown row, and the lookup below works on
        // shown rows.
        outline->Filter()->clear();
        // The function that holds the caret is the marked one.
        w.caretAt(6, 5);
        const int marked = outline->Model().ShownRowOfFunctionAt(6);
        QCOMPARE(outline->Model().RowAt(marked).Name, QStringLiteral("Add"));
        QVERIFY(outline->Model()
                    .data(outline->Model().index(marked, 0), Qt::FontRole)
                    .value<QFont>()
                    .bold());
    }

    void goToDefinitionAndBack()
    {
        Window w;
        QVERIFY(w.checked());
        w.caretAt(10, 19); // on "Add" in "set total = Add(total)"
        w.form->GoToDefinition1->trigger();
        // The jump lands on the first letter of the declared name, wherever in the used name the
        // caret stood.
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{10, 5}));
        // The local total of Add is not the global one.
        w.caretAt(7, 13);
        w.form->GoToDefinition1->trigger();
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{19, 6}));
        w.form->Back1->trigger();
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{13, 7}));
        w.form->Back1->trigger();
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{19, 10}));
        // A native of the API scripts: its script opens in a tab at the declaration.
        w.caretAt(11, 12);
        w.form->GoToDefinition1->trigger();
        QCOMPARE(w.form->CurrentFileName(), w.cwd.Path("common.j"));
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{8, 3}));
        // The history spans tabs: this step brings back both the file and the caret in it.
        w.form->Back1->trigger();
        QCOMPARE(w.form->CurrentFileName(), w.cwd.Path("map.j"));
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{12, 11}));
        QVERIFY(w.beep.Beeps.empty());
    }

    void ctrlClickGoesToTheDeclaration()
    {
        Window w;
        QVERIFY(w.checked());
        ui::SynEditView* view = w.form->SynEdit1;
        // Line 10, column 18: the "d" of "Add" in "    set total = Add(total)".
        const QPoint on(view->TextOffset() + 17 * view->CharWidth() + view->CharWidth() / 2,
                        9 * view->LineHeight() + view->LineHeight() / 2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, on);
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{10, 5}));
        w.form->Back1->trigger();
        QCOMPARE(w.editor().CaretY(), 10);
    }

    void anExtendedDialectFileIsNotCheckedAndSaysWhy()
    {
        Window w;
        QVERIFY(w.checked());
        // Nowhere is declared nowhere, so a check of this text as plain JASS would report it. No
        // problems and no marks therefore show that checking was given up, and checked() turns
        // true in that case as well.
        w.editor().SetText("library Tools\nfunction F takes nothing returns nothing\n"
                           "    call Nowhere()\nendfunction\nendlibrary\n");
        QVERIFY(w.checked());
        QCOMPARE(w.problems(), 0);
        QVERIFY(w.editor().Decorations().Empty());
        QVERIFY(w.status().startsWith(QStringLiteral("Not checked")));
        QCOMPARE(w.language().Problems()->Note()->text(),
                 QStringLiteral("Not checked: 'library' on line 1 belongs to a preprocessed "
                                "dialect, not plain JASS"));
    }

    void callTipShowsTheCurrentParameterAndFollowsTheCaret()
    {
        Window w;
        QVERIFY(w.checked());
        ui::CallTipWindow* tip = w.language().CallTip();
        w.caretAt(12, 21); // call Say("hi", |total)
        w.form->CallTip1->trigger();
        QVERIFY(tip->isVisible());
        QVERIFY(tip->text().contains(QStringLiteral("<b>integer times</b>")));
        QVERIFY(tip->text().contains(QStringLiteral("native Say takes string message")));
        // Three steps take the caret from column 21 to 18, between the closing quote and the
        // comma. An argument lasts up to its comma, so the first parameter is the bold one again.
        w.editor().ExecuteCommand(syn::ecLeft);
        w.editor().ExecuteCommand(syn::ecLeft);
        w.editor().ExecuteCommand(syn::ecLeft); // back into "hi"
        QVERIFY(tip->text().contains(QStringLiteral("<b>string message</b>")));
        w.editor().ExecuteCommand(syn::ecLineEnd); // out of the call
        QVERIFY(!tip->isVisible());

        // Typing "(" after a name opens it; Escape closes it.
        w.caretAt(13, 1);
        w.editor().ExecuteCommand(syn::ecLineBreak);
        w.caretAt(13, 1);
        // There is no wait for the checker after this: the tip must be up as soon as "(" is typed,
        // while the line is still an unfinished call.
        w.type("call KillUnit(");
        QVERIFY(tip->isVisible());
        QVERIFY(tip->text().contains(QStringLiteral("<b>unit whichUnit</b>")));
        w.editor().KeyDown(syn::VK_ESCAPE, syn::TShiftState::None);
        QVERIFY(!tip->isVisible());
    }

    void findReferencesListsEveryUseDeclarationFirst()
    {
        Window w;
        QVERIFY(w.checked());
        w.caretAt(3, 14); // the global total
        w.form->FindReferences1->trigger();
        ui::ReferencesDock* refs = w.language().References();
        QVERIFY(!refs->isHidden());
        QTreeWidget* list = refs->List();
        QStringList places;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            places.push_back(list->topLevelItem(i)->text(0));
        QCOMPARE(places, (QStringList{"3:13", "10:9", "10:21", "12:20"}));
        // The dock has only just been shown, so its list may not be laid out yet. Waiting until
        // the fourth row lies inside the viewport keeps the click from going to a stale place.
        QTRY_VERIFY(list->isVisible() && list->viewport()->rect().contains(
                                             list->visualItemRect(list->topLevelItem(3)).center()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(3)).center());
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{20, 12}));
    }

    void findReferencesShowsLinesInTheDocumentsEncoding()
    {
        Window w;
        QVERIFY(w.checked());
        // UTF-8 (a character beyond ASCII on a valid line), and bytes 0x80-0x9F of Windows-1252.
        WriteFile(w.cwd.Path("utf8.j"), "globals\n    integer total = 0\nendglobals\n"
                                        "function F takes nothing returns nothing\n"
                                        "    call Say(\"h\xC3\xA9llo \xE2\x82\xAC\", total)\n"
                                        "endfunction\n");
        WriteFile(w.cwd.Path("cp1252.j"), "globals\n    integer total = 0\nendglobals\n"
                                          "function F takes nothing returns nothing\n"
                                          "    call Say(\"\x80 \x93x\x94\", total)\n"
                                          "endfunction\n");
        // No test step picks an encoding, so opening each file must settle it from the bytes: a
        // lone 0x80 can't start a UTF-8 character. In utf8.j the five bytes of the two special
        // characters count as two, which gives column 25, not 28. The expected text lacks the four
        // spaces of indentation, as the list shows the line trimmed.
        const struct
        {
            const char* file;
            const char* place; // line:column, in characters
            QString text;
        } files[] = {
            {"utf8.j", "5:25", QString::fromUtf8("call Say(\"h\u00e9llo \u20ac\", total)")},
            {"cp1252.j", "5:23", QString::fromUtf8("call Say(\"\u20ac \u201cx\u201d\", total)")},
        };
        for (const auto& [file, place, text] : files) {
            w.dialogs.Confirm(w.cwd.Path(file));
            w.form->Open1Click();
            QVERIFY(w.checked());
            w.caretAt(2, 14); // the global total
            w.form->FindReferences1->trigger();
            QTreeWidget* list = w.language().References()->List();
            QCOMPARE(list->topLevelItemCount(), 2);
            QCOMPARE(list->topLevelItem(1)->text(0), QString::fromLatin1(place));
            QCOMPARE(list->topLevelItem(1)->text(1), text);
        }
    }

    void renameReplacesEveryUseAsOneUndoStepAndRefusesCollisions()
    {
        Window w;
        QVERIFY(w.checked());
        w.caretAt(6, 20); // the local total of Add
        // The fake rename box takes its answer from here while trigger() runs, so it must be
        // filled first.
        w.tools.NewNames = {std::string("hero")};
        w.form->RenameSymbol1->trigger();
        // The function reads no global hero, so the local may take the name.
        QCOMPARE(w.editor().Lines().Get(5), "    local integer hero = amount");
        QCOMPARE(w.editor().Lines().Get(6), "    return hero + 1");
        QCOMPARE(w.editor().Lines().Get(9), "    set total = Add(total)"); // the global stays
        // A single undo must bring back both changed lines, which shows that the rename is one
        // step and not one per use.
        w.editor().Undo();
        QCOMPARE(w.editor().Lines().Get(5), "    local integer total = amount");
        QCOMPARE(w.editor().Lines().Get(6), "    return total + 1");

        QVERIFY(w.checked());
        w.caretAt(3, 14); // the global total
        // One answer for each of the two renames below: the first collides with a function of the
        // script, the second is no name at all. Both leave the text as it was, so no new check is
        // needed afterwards.
        w.tools.NewNames = {std::string("Add"), std::string("2x")};
        w.form->RenameSymbol1->trigger();
        w.form->RenameSymbol1->trigger();
        QCOMPARE(w.boxes.Errors.size(), std::size_t{2});
        QVERIFY(QString::fromStdString(w.boxes.Errors[0]).contains(QStringLiteral("function")));
        QVERIFY(QString::fromStdString(w.boxes.Errors[1]).contains(QStringLiteral("valid name")));
        QCOMPARE(w.editor().Lines().Get(2), "    integer total = 0");

        w.caretAt(11, 12); // KillUnit, a native of the API scripts
        w.form->RenameSymbol1->trigger();
        QCOMPARE(w.boxes.Errors.size(), std::size_t{3});
        QVERIFY(QString::fromStdString(w.boxes.Errors[2]).contains(QStringLiteral("common.j")));
        // Hero, Add and 2x were asked for. The native is refused before the box would open, so the
        // count stays at three.
        QCOMPARE(w.tools.RenamesAsked.size(), std::size_t{3}); // not asked for the native
    }

    void withoutApiScriptsTheStatusSaysSoAndUnknownNamesAreReportedOnce()
    {
        Window w(false);
        QVERIFY(w.checked());
        QVERIFY(w.status().contains(QStringLiteral("no API scripts set")));
        // unit, KillUnit and Say: one finding per name, however often it is used.
        QCOMPARE(w.problems(), 3);
        // Asks whether the note would show if the panel did, so the answer does not depend on the
        // dock being open.
        QVERIFY(w.language().Problems()->Note()->isVisibleTo(w.language().Problems()));

        // Setting the scripts checks again against them.
        w.tools.ApiScriptsAnswer = std::vector<std::string>{w.cwd.Path("api.j")};
        WriteFile(w.cwd.Path("api.j"), kApi);
        w.form->ApiScripts1->trigger();
        QVERIFY(w.checked());
        QCOMPARE(w.problems(), 0);
        QCOMPARE(w.status(), QStringLiteral("No errors"));
    }

    void completionOffersTheScriptsNamesAfterTheWordLists()
    {
        Window w;
        QVERIFY(w.checked());
        syn::CompletionEngine& engine = w.form->SynCmpPrp->Engine();
        w.caretAt(13, 1);
        w.editor().ExecuteCommand(syn::ecLineBreak);
        w.caretAt(13, 1);
        w.type("call Ki");
        // Typing changed the script, and the names offered from it come from a check. The
        // half-typed call must not cost the script its names.
        QVERIFY(w.checked());
        engine.Execute();
        std::vector<std::string> shown;
        for (int i = 0; i < engine.List().Count(); ++i)
            shown.emplace_back(engine.ShownEntry(i));
        // The word list's own KillUnit, then the API's native with its parameters.
        QCOMPARE(shown.size(), std::size_t{2});
        QCOMPARE(shown[0], std::string("KillUnit"));
        // Tabs part the return type, the name and the parameters of an entry taken from the script
        // or its API.
        QCOMPARE(shown[1], std::string("nothing\tKillUnit\t(unit whichUnit)"));
        engine.Close();
    }

    void namesColouredByKindOnlyWhenSwitchedOn()
    {
        Window w;
        QVERIFY(w.checked());
        ui::SynEditView* view = w.form->SynEdit1;
        // Finds the run that covers a column, from Column up to but not including EndColumn. The
        // runs are fetched again on each call, so colours after a switch are the new ones.
        auto colourAt = [&](int line, int column) {
            for (const ui::TextRun& run : view->LineRuns(line))
                if (column >= run.Column && column < run.EndColumn())
                    return run.Foreground;
            return syn::TColor(0xFFFFFFFF);
        };
        const syn::TColor plain = colourAt(11, 10); // KillUnit, an identifier
        QCOMPARE(plain, syn::clNone);
        QVERIFY(!w.form->ColourNames1->isChecked());
        // The same action turns the colours on here and off at the end. Both take effect at once,
        // with no wait for a check.
        w.form->ColourNames1->trigger();
        QVERIFY(colourAt(11, 10) != plain);     // a native
        QVERIFY(colourAt(10, 17) != plain);     // Add, a function of the file
        QCOMPARE(colourAt(11, 5), syn::clBlue); // "call" keeps the highlighter's colour
        QVERIFY(colourAt(11, 10) != colourAt(10, 17));
        w.form->ColourNames1->trigger();
        QCOMPARE(colourAt(11, 10), plain);
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so the moc output has to
// be included after it.
QTEST_MAIN(LanguageTests)
#include "language_tests.moc"

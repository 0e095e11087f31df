// The main window over fake dialogs, boxes, beep and clipboard, started in a scratch working
// directory: what most window tests begin with.
#pragma once

#include "FakeDesktop.h"
#include "uMain.h"

struct FakeWindow
{
    WorkingDirectory cwd;
    FakeFileDialogs dialogs;
    FakeBoxes boxes;
    FakeBeep beep;
    FakeClipboard clipboard;
    TForm1 form{TDesktop{&dialogs, &boxes, &beep, &clipboard}};

    syn::TSynEdit& editor() { return form.SynEdit1->Editor(); }
};

// The same window with Qt's own clipboard: no fake is given for it.
struct QtClipboardWindow
{
    WorkingDirectory cwd;
    FakeFileDialogs dialogs;
    FakeBoxes boxes;
    FakeBeep beep;
    TForm1 form{TDesktop{&dialogs, &boxes, &beep, nullptr}};

    syn::TSynEdit& editor() { return form.SynEdit1->Editor(); }
};

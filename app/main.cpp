// Program start: the command line, the application, its title and its one window.
#include "CommandLine.h"
#include "GuardedApplication.h"
#include "uMain.h"
#include "uMainStrings.h"

#include <QIcon>

#include <iostream>

int main(int argc, char** argv)
{
    // Read before Qt starts, so --help and --version need no display.
    const app::TCommandLine commandLine = app::ParseCommandLine(argc, argv);
    switch (commandLine.action) {
    case app::TCommandLine::Action::Help:
        std::cout << app::UsageText();
        return 0;
    case app::TCommandLine::Action::Version:
        std::cout << app::VersionText();
        return 0;
    case app::TCommandLine::Action::Error:
        std::cerr << "jass-edit: " << commandLine.error
                  << "\nUsage: jass-edit [FILE]...; jass-edit --help tells more\n";
        return 2;
    case app::TCommandLine::Action::Run:
        break;
    }

    // Qt's own options (-platform, -qwindowtitle, ...) must not act on the window: Qt is given
    // only the program's name. The platform is still chosen by QT_QPA_PLATFORM.
    static char fallbackName[] = "jass-edit";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    ui::GuardedApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QString::fromLatin1(app::strings::kApplicationTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/jass-edit.png")));

    // FormCreate and StartUp run here, so their boxes come before the window.
    TForm1 form;
    application.SetErrorBox(&form.MessageBoxes());
    form.StartUp(commandLine.fileNames);
    form.show();
    QApplication::exec();
    return 0;
}

// Program start: the application, its title and its one window.
#include "GuardedApplication.h"
#include "uMain.h"
#include "uMainStrings.h"

#include <QIcon>

int main(int argc, char** argv)
{
    // Qt's own options (-platform, -qwindowtitle, ...) must not act on the window: Qt is given
    // only the program's name. The platform is still chosen by QT_QPA_PLATFORM.
    static char fallbackName[] = "jass-edit";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    ui::GuardedApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QString::fromLatin1(app::strings::kApplicationTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/jass-edit.png")));

    // FormCreate runs here, so its boxes come before the window.
    TForm1 form;
    application.SetErrorBox(&form.MessageBoxes());
    form.show();
    QApplication::exec();
    return 0;
}

// Program start: the application, its title and its one window. The command line is ignored.
#include "GuardedApplication.h"
#include "uMain.h"
#include "uMainStrings.h"

#include <QIcon>

int main(int argc, char** argv)
{
    ui::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(app::strings::kApplicationTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/jass-edit.png")));

    // FormCreate runs here, so its boxes come before the window.
    TForm1 form;
    application.SetErrorBox(&form.MessageBoxes());
    form.show();
    QApplication::exec();
    return 0;
}

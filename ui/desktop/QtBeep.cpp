// QApplication's beep stands for every kind of system sound.
#include "QtBeep.h"

#include <QApplication>

namespace ui {

void QtBeep::MessageBeep(unsigned /*type*/)
{
    QApplication::beep();
}

} // namespace ui

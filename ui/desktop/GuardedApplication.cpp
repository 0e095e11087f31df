// Errors that escape an event handler end in the error box, not in Qt's event loop.
#include "GuardedApplication.h"

#include "ErrorGuard.h"

namespace ui {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv), m_defaultBox(std::make_unique<QtMessageBoxes>(nullptr, QString())),
      m_box(m_defaultBox.get())
{
}

GuardedApplication::~GuardedApplication() = default;

void GuardedApplication::SetErrorBox(IErrorBox* box)
{
    m_box = box ? box : m_defaultBox.get();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    Guard(*m_box, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace ui

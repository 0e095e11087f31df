// The application object: every event Qt delivers passes the error guard.
#pragma once

#include "MessageBoxes.h"

#include <QApplication>

#include <memory>

namespace ui {

class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);
    ~GuardedApplication() override;

    // The box that reports errors escaping an event handler; a Qt box until one is set.
    void SetErrorBox(IErrorBox* box);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<IErrorBox> m_defaultBox;
    IErrorBox* m_box;
};

} // namespace ui

// The call tip: a small window above the caret with a function's declaration, the parameter the
// caret is in shown in bold. It does not take the focus.
#pragma once

#include <QLabel>

namespace ui {

class CallTipWindow final : public QLabel
{
    Q_OBJECT

public:
    explicit CallTipWindow(QWidget* parent);

    // Shows `html` with its bottom-left corner at `aboveCaret` (global coordinates).
    void ShowAt(const QString& html, QPoint aboveCaret);
};

// "function Foo takes integer a, real b returns nothing" with the parameter `current` in bold,
// as rich text.
QString CallTipHtml(const QString& head, const QStringList& parameters, const QString& tail,
                    int current);

} // namespace ui

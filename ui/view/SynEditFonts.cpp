// Font choice with stand-ins: Liberation Mono has the metrics of Courier New, Liberation Sans
// those of Arial, the usual stand-in for MS Sans Serif.
#include "SynEditFonts.h"

#include <QFontDatabase>

namespace ui {

namespace {

const QStringList kEditorFamilies{"Courier New", "Liberation Mono", "DejaVu Sans Mono",
                                  "Monospace"};
const QStringList kGutterFamilies{"Terminal", "Liberation Mono", "DejaVu Sans Mono", "Monospace"};
const QStringList kWindowFamilies{"MS Sans Serif", "Liberation Sans", "DejaVu Sans", "Sans Serif"};

QFont makeFont(const QStringList& families, QFont::StyleHint hint)
{
    QFont font(FirstInstalledFamily(families));
    font.setStyleHint(hint);
    // Kerning would pull some letter pairs together, which text laid out in equal cells cannot
    // bear.
    font.setKerning(false);
    return font;
}

} // namespace

QString FirstInstalledFamily(const QStringList& families)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        // Case is ignored in the match, but the caller gets the spelling of its own list.
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    // With none installed, Qt picks a substitute for the preferred name, guided by makeFont's
    // style hint.
    return families.isEmpty() ? QString() : families.front();
}

QFont EditorFont()
{
    QFont font = makeFont(kEditorFamilies, QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

QFont GutterFont()
{
    QFont font = makeFont(kGutterFamilies, QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    return font;
}

QFont WindowFont()
{
    QFont font = makeFont(kWindowFamilies, QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

} // namespace ui

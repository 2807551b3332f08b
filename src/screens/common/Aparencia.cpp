/*
 * Gives each program the same Qt texts and the same face. prepararAplicacao needs an application
 * object; without one it returns unmarked, so a later call still does the work. It marks the
 * object, loads the translation and, in a GUI program only, registers and sets the font.
 */
#include "screens/common/Aparencia.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace screens {

const QString FaceTelas = QStringLiteral("Tahoma");

namespace {

// Where the distribution installs its Tahoma (fonts-wine), outside
// fontconfig's folders.
const char *const ArquivosTahoma[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

void carregarTraducoes(QCoreApplication *app)
{
    // The application owns the translator, because installing it does not transfer ownership and
    // it must outlive this function.
    auto *qt = new QTranslator(app);
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    if (qt->load(portugues, QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

void carregarFaces()
{
    if (!QFontDatabase::families().contains(FaceTelas)) {
        for (const char *arquivo : ArquivosTahoma) {
            if (QFile::exists(QString::fromLatin1(arquivo)))
                QFontDatabase::addApplicationFont(QString::fromLatin1(arquivo));
        }
    }
    QFont fonte = QGuiApplication::font();
    // Asked again because the files registered above may have added the face. The point size
    // applies even to the fallback face.
    if (QFontDatabase::families().contains(FaceTelas))
        fonte.setFamily(FaceTelas);
    fonte.setPointSize(PontosTelas);
    QGuiApplication::setFont(fonte);
}

} // namespace

void prepararAplicacao()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->property("q_aparencia").toBool())
        return;
    // The mark sits on the object and not in a static, so another application object would be
    // prepared afresh.
    app->setProperty("q_aparencia", true);
    carregarTraducoes(app);
    if (qobject_cast<QGuiApplication *>(app))
        carregarFaces();
}

} // namespace screens

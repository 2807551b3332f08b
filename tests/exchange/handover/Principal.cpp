// Stands where the main program will, installed as "Quillotra" beside the
// importer. A start without arguments runs the start-up step of the
// hand-over and then, when the file "conectar" lies in its folder (it is
// removed), the processing after a connection. A start by the importer
// ("<mode> <code>") runs the restart step. Each run appends one line to
// relatorio.txt in its folder, e.g. "inicio 0 | carga 1 encerrar".
#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "exchange/importexport/ImportarExportar.h"
#include "foundation/config/Configuracao.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFile>

namespace {

struct Mensagens : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &) override
    {
        textos << kind + u':' + text.section(QStringLiteral("\r\n"), 0, 0);
    }
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList textos;
};

void relatar(const QString &linha)
{
    QFile f(platform::programFolder() + QStringLiteral("relatorio.txt"));
    if (f.open(QIODevice::Append))
        f.write(linha.toUtf8() + '\n');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments().mid(1);
    Mensagens mensagens;
    Utils::setMessageSink(&mensagens);
    Utils::prepareCompanyStr();
    const QString secao = Utils::CompanyStr;
    core::IniFile ini(Utils::arquivoFerroloIni());
    const auto decifrado = [&](const char *chave) {
        return Criptografa().Decifrar(ini.readString(secao, QString::fromLatin1(chave)), secao);
    };
    DmQuillotra::instance().configure(decifrado("DATABASE"), decifrado("DBANAME"), decifrado("DATABASEPASSWORD"));
    if (!DmQuillotra::instance().connect()) {
        relatar(QStringLiteral("sem banco: ") + DmQuillotra::instance().errorText());
        return 2;
    }

    QString linha = argumentos.isEmpty() ? QStringLiteral("inicio") : QStringLiteral("reinicio");
    try {
        Configuracao::Ref configuracao;
        configuracao->tipoCarga = 1;
        bool encerrar = false;
        Importar::setPrograma({argumentos, [&] { encerrar = true; }});
        try {
            Importar importar;
            int reiniciado = 0;
            linha += u' ' + QString::number(importar.retorno_ModuloImportacao(reiniciado));
        } catch (const Utils::Erro &e) {
            linha += QStringLiteral(" falha: ") + e.message().section(QStringLiteral("\r\n"), 2, 2);
        }
        const QString conectar = platform::programFolder() + QStringLiteral("conectar");
        if (argumentos.isEmpty() && QFile::exists(conectar)) {
            QFile::remove(conectar);
            Importar importar;
            linha += QStringLiteral(" | carga ") + QString::number(importar.call_importar_carga());
            if (encerrar)
                linha += QStringLiteral(" encerrar");
        }
    } catch (const Configuracao::Encerramento &e) {
        linha += QStringLiteral(" encerramento: ") + e.motivo();
    }
    for (const QString &m : mensagens.textos)
        linha += QStringLiteral(" | ") + m;
    relatar(linha);
    DmQuillotra::instance().closeAllDataSets();
    DmQuillotra::instance().disconnect();
    Utils::setMessageSink(nullptr);
    return 0;
}

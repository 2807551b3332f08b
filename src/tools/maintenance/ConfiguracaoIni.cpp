/*
 * Maps a fixed table of INI keys onto fields of Configuracao, so reading and writing work from the
 * same rows. The constructor opens the file, settles the edition section and calls Ler; Gravar
 * goes through gravarChave, and every value written ends in escrever. secaoEdicao is shared by
 * both directions: it names the section of the edition keys and is also passed to the cipher, so
 * it must be set before either runs. A null m_ini means that no file was found.
 */
#include "tools/maintenance/ConfiguracaoIni.h"

#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "foundation/utils/Edition.h"

#include <QFileInfo>

namespace maintenance {

namespace {

const QString Quillotra = QStringLiteral("QUILLOTRA");
const QString Atualizar = QStringLiteral("ATUALIZAR");

using C = Configuracao;

// Gravar's order (it differs from the reading order for the pending dates).
const char *const OrdemGravacao[] = {
    "DATABASE", "DATABASEPASSWORD", "DBANAME", "DATAATUCARGATMP", "DATAATUPEDIDOTMP", "DATAATUCARGA",
    "DATAATUPEDIDO", "GRAVARARQUIVOVERSOES", "ATUALIZACAOAUTOMATICA",
    "VERSAO", "BANCO", "BRANCH", "ATUALIZADOR", "RESTAURADOR", "SCHEMAUPDATER", "FLAGATAULIZACAOBANCO",
    "TENTATIVASDEATUALIZACAO", "DATAATUALIZADOR", "DATARESTAURADOR", "DATASCHEMAUPDATER", "DATAUNINSTALL",
};

} // namespace

const QList<Configuracao::Chave> &Configuracao::chaves()
{
    using S = Secao;
    // Each row sets exactly one member pointer, and Ler and gravarChave test inteiro first to tell
    // the two kinds apart. The row order decides which fields are already filled when Ler stops
    // early.
    static const QList<Chave> rows = {
        {"DATABASE", S::Edicao, &C::DATABASE, nullptr, Cifrada},
        {"DATABASEPASSWORD", S::Edicao, &C::DATABASEPASSWORD, nullptr, Cifrada},
        {"DBANAME", S::Edicao, &C::DBANAME, nullptr, Cifrada},
        {"DIRETORIOBPL", S::Edicao, &C::DIRETORIOBPL, nullptr, SomenteLeitura},
        {"NEWDATABASEPASSWORD", S::Edicao, &C::NEWDATABASEPASSWORD, nullptr, Cifrada | SomenteLeitura},
        {"NEWDBANAME", S::Edicao, &C::NEWDBANAME, nullptr, Cifrada | SomenteLeitura},
        {"DATAATUCARGA", S::Edicao, &C::DATAATUCARGA, nullptr, 0},
        {"DATAATUPEDIDO", S::Edicao, &C::DATAATUPEDIDO, nullptr, 0},
        {"DATAATUCARGATMP", S::Edicao, &C::DATAATUCARGATMP, nullptr, 0},
        {"DATAATUPEDIDOTMP", S::Edicao, &C::DATAATUPEDIDOTMP, nullptr, 0},
        {"GRAVARARQUIVOVERSOES", S::Edicao, &C::GRAVARARQUIVOVERSOES, nullptr, Maiusculas, "SIM"},
        {"ATUALIZACAOAUTOMATICA", S::Edicao, nullptr, &C::ATUALIZACAOAUTOMATICA, 0},
        {"VERSAO", S::Quillotra, &C::VERSAO, nullptr, 0},
        {"BANCO", S::Quillotra, &C::BANCO, nullptr, 0},
        {"BRANCH", S::Quillotra, &C::BRANCH, nullptr, 0},
        {"ATUALIZADOR", S::Quillotra, &C::ATUALIZADOR, nullptr, 0},
        {"RESTAURADOR", S::Quillotra, &C::RESTAURADOR, nullptr, 0},
        {"SCHEMAUPDATER", S::Quillotra, &C::SCHEMAUPDATER, nullptr, 0},
        {"FLAGATAULIZACAOBANCO", S::Quillotra, &C::FLAGATAULIZACAOBANCO, nullptr, 0, "NAO"},
        {"TENTATIVASDEATUALIZACAO", S::Quillotra, nullptr, &C::TENTATIVASDEATUALIZACAO, 0},
        {"DATAATUALIZADOR", S::Quillotra, &C::DATAATUALIZADOR, nullptr, 0},
        {"DATARESTAURADOR", S::Quillotra, &C::DATARESTAURADOR, nullptr, 0},
        {"DATASCHEMAUPDATER", S::Quillotra, &C::DATASCHEMAUPDATER, nullptr, 0},
        {"DATAUNINSTALL", S::Quillotra, &C::DATAUNINSTALL, nullptr, 0},
    };
    return rows;
}

QString secaoDaEdicao(const QString &subModel)
{
    // The two lists run in parallel: the position of the code in the first selects the section
    // name in the second, so both must keep the same order.
    const int i = Utils::CSubModelStr().indexOf(subModel);
    return i >= 0 ? Utils::CCompanyStr().at(i) : QString();
}

Configuracao::Configuracao(const QString &arquivo)
    : m_arquivo(arquivo)
{
    if (!QFileInfo(arquivo).isFile())
        return;
    m_ini = std::make_unique<core::IniFile>(arquivo);
    if (!m_ini->sectionExists(Quillotra))
        m_ini->addSection(Quillotra);
    // This has to come before Ler, which looks up the edition keys in this section and deciphers
    // with its name.
    secaoEdicao = secaoDaEdicao(m_ini->readString(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL"),
                                                  QStringLiteral("-")));
    Ler();
}

// Defined here because the header only forward-declares core::IniFile, and unique_ptr needs the
// complete type to delete it.
Configuracao::~Configuracao() = default;

bool Configuracao::VerificaIni() const
{
    return m_ini != nullptr;
}

int Configuracao::Ler()
{
    if (!m_ini)
        return -1;
    const core::IniFile::Snapshot ini = m_ini->snapshot();
    const Criptografa cifra;
    // Decifrar reports a bad value by throwing, which becomes -1 below. Fields of earlier rows
    // keep what was just read; nothing is rolled back.
    try {
        for (const Chave &c : chaves()) {
            const QString secao = c.secao == Secao::Edicao ? secaoEdicao : Quillotra;
            const QString nome = QString::fromLatin1(c.nome);
            if (c.inteiro) {
                // A missing, empty or blank integer takes padrao, and the integer rows leave that
                // at "", which toInt turns into 0. So " 3 " gives 3 and a blank gives 0, while
                // "abc" ends the reading with -1 and leaves this field and the later ones as they
                // were.
                const QString texto = ini.readString(secao, nome).trimmed();
                if (texto.isEmpty()) {
                    this->*c.inteiro = QByteArray(c.padrao).toInt();
                    continue;
                }
                bool ok = false;
                const int valor = texto.toInt(&ok);
                if (!ok)
                    return -1;
                this->*c.inteiro = valor;
                continue;
            }
            // The default is put in before the flags are applied, so it passes through the same
            // steps as a stored value: both "sim" and a missing GRAVARARQUIVOVERSOES end as "SIM".
            QString valor = ini.readString(secao, nome, QString::fromLatin1(c.padrao));
            if (c.flags & Cifrada)
                valor = cifra.Decifrar(valor, secaoEdicao);
            if (c.flags & Maiusculas)
                valor = valor.toUpper();
            this->*c.texto = valor;
        }
    } catch (const Criptografa::ConversionError &) {
        return -1;
    }
    return 0;
}

// The null test comes first, so writers that call this without a check of their own still get -1
// when there is no file.
int Configuracao::escrever(const QString &secao, const QString &chave, const QString &valor)
{
    return m_ini && m_ini->writeString(secao, chave, valor) ? 0 : -1;
}

int Configuracao::Gravar()
{
    if (!m_ini)
        return -1;
    // Without an edition section its keys cannot be written: [QUILLOTRA]
    // still is, and the result says the write was incomplete.
    int resultado = 0;
    // A key added to chaves() is written here only if it is also named in OrdemGravacao. Read-only
    // rows are left out of that list because gravarChave refuses them, which would turn every
    // result into -1.
    for (const char *nome : OrdemGravacao) {
        if (gravarChave(QString::fromLatin1(nome)) != 0)
            resultado = -1;
    }
    return resultado;
}

int Configuracao::gravarChave(const QString &nome)
{
    if (!m_ini)
        return -1;
    // The name is matched in any case, but the key is written with the table's spelling.
    // Maiusculas plays no part here: the field is written as it stands.
    for (const Chave &c : chaves()) {
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) != 0)
            continue;
        if (c.flags & SomenteLeitura)
            return -1;
        const QString secao = c.secao == Secao::Edicao ? secaoEdicao : Quillotra;
        QString valor = c.inteiro ? QString::number(this->*c.inteiro) : this->*c.texto;
        // Uses the same section name that Ler gives to Decifrar, so that the stored value can be
        // read back.
        if (c.flags & Cifrada)
            valor = Criptografa().Cifrar(valor, secaoEdicao);
        return escrever(secao, QString::fromLatin1(c.nome), valor);
    }
    return -1;
}

// This key has no row in chaves(), so no field holds it and neither Ler nor Gravar touches it; the
// same goes for the keys of the writers below.
int Configuracao::gravarDescontoPrazoUnico()
{
    return escrever(secaoEdicao, QStringLiteral("DESCONTOPRAZOUNICO"), QStringLiteral("1"));
}

int Configuracao::gravarCargaFdb()
{
    return escrever(secaoEdicao, QStringLiteral("CARGAFDB"), QStringLiteral("1"));
}

int Configuracao::gravarRetornoAutomatico()
{
    const std::pair<const char *, const char *> valores[] = {
        {"RETORNOAUTOMATICO", "NAO"},
        {"INTERVALORETORNOAUTOMATICO", "60"},
        {"MINIMORETORNOAUTOMATICO", "60"},
        {"MAXIMORETORNOAUTOMATICO", "1440"},
    };
    // Stops at the first failure and keeps what was already written: if the third key fails, the
    // first two stay in the file.
    for (const auto &[k, v] : valores) {
        if (escrever(secaoEdicao, QString::fromLatin1(k), QString::fromLatin1(v)) != 0)
            return -1;
    }
    return 0;
}

int Configuracao::gravarAtualizar()
{
    if (!m_ini)
        return -1;
    // The section is added only when missing, and if that fails no key is attempted.
    if (!m_ini->sectionExists(Atualizar) && !m_ini->addSection(Atualizar))
        return -1;
    const std::pair<const char *, const char *> valores[] = {
        {"CORMENSAGEMIMPORTARPEDIDO", "$0054711A"},
        {"CORPROGRESSSOIMPORTARPEDIDO", "clGreen"},
        {"ATUALIZARINI", "SIM"},
    };
    for (const auto &[k, v] : valores) {
        if (escrever(Atualizar, QString::fromLatin1(k), QString::fromLatin1(v)) != 0)
            return -1;
    }
    return 0;
}

int Configuracao::ajustarConfiguracaoEdicao()
{
    // Compares the section name, not the SUBMODEL code; an empty section also returns 0 here.
    if (secaoEdicao != QLatin1String("VANTORIM"))
        return 0;
    // runtime_error carries a std::string, so the message travels as UTF-8.
    const auto falha = [](const QString &motivo) {
        return AjusteFalhou(
            (QStringLiteral("Não foi possível ajustar o arquivo de configuração do Quillotra!\r\nMotivo: ") + motivo)
                .toStdString());
    };
    try {
        gravarDescontoPrazoUnico();
        gravarCargaFdb();
        gravarRetornoAutomatico();
        return gravarAtualizar();
    } catch (const std::exception &e) {
        throw falha(QString::fromUtf8(e.what()));
    }
}

} // namespace maintenance

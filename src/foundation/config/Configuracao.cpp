/*
 * Keeps one shared, reference-counted set of settings in memory and moves it between a database
 * table, an INI file and an XML dump. Creation finds the file, derives the edition section from
 * the submodel, may import a dump, fills an empty table from the file, applies pushed settings and
 * only then reads the values into the fields. Reading and saving walk the same key list, which
 * says where a value lives and how it is converted. Rows changed through upsert gather in one data
 * set and reach the database when aplicar runs, while file values are written one by one. Without
 * the file or a recognised edition, reading and saving refuse with a message.
 */
#include "foundation/config/Configuracao.h"

#include "cipher/Criptografa.h"
#include "foundation/config/ChavesConfiguracao.h"
#include "foundation/config/DmConfiguracao.h"
#include "foundation/config/DumpConfiguracao.h"
#include "core/ErrorText.h"
#include "core/IniFile.h"
#include "core/Win1252.h"
#include "foundation/db/Db.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/connection/Erro.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/Regional.h"
#include "platform/Paths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdlib>

using config::Armazem;
using config::Chave;
using config::Tipo;

namespace {

// The single shared object, or null before the first Create, after the last Free and after a
// creation that threw.
Configuracao *g_instancia = nullptr;

const QString QL = QStringLiteral("\r\n");
const QString Atencao = QStringLiteral("Atenção");
const QString Verifique = QStringLiteral("Verifique a instalação do sistema ou entre em contato com o suporte técnico.");
const QString SemArquivo =
    QStringLiteral("Motivo: Arquivo Ferrolo.ini não encontrado ou não foi possível abrir em modo de gravação!");

QString naoFoiPossivel(const QString &acao)
{
    return QStringLiteral("Não foi possível %1 as informações do Quillotra de Pedido").arg(acao);
}

const QString NaoLer = naoFoiPossivel(QStringLiteral("ler")) + QStringLiteral(" no arquivo de configuração!");
const QString NaoGravar = naoFoiPossivel(QStringLiteral("gravar")) + QStringLiteral(" no arquivo de configuração!");

void aviso(const QString &texto, const QString &titulo = Atencao)
{
    Utils::ExibeMsg(QStringLiteral("AVIS"), texto, titulo);
}

// Linear search by exact, case-sensitive name. An unknown name throws instead of returning a
// default, so a mistyped key shows up at the first call.
const Chave &chave(const char *nome)
{
    for (const Chave &c : config::chaves()) {
        if (qstrcmp(c.nome, nome) == 0)
            return c;
    }
    throw entity::Erro(QStringLiteral("Chave desconhecida: %1").arg(QLatin1String(nome)));
}

// Works on its own copy of the list. Names that differ only in case compare equal and keep their
// original order, because the sort is stable.
QStringList ordenadas(QStringList nomes)
{
    std::stable_sort(nomes.begin(), nomes.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return nomes;
}

// Finds the folder whatever the case of its name on disk. The fallback is joined directly to the
// program folder, with no separator added here, and the folder may not exist yet.
QString pastaBackup()
{
    const QString programa = platform::programFolder();
    const QString achada = platform::findFileCaseInsensitive(programa, QStringLiteral("Backup"));
    return achada.isEmpty() ? programa + QStringLiteral("Backup") : achada;
}

// The value of a key as a message or a log may show it: log-ins and
// passwords (plain or enciphered) are hidden.
QString valorVisivel(const QString &chave, const QString &valor)
{
    // The test looks for the word anywhere in the key name and in any case, so a longer name
    // containing LOGIN is masked too. An empty value stays visible as empty, which tells the
    // reader that nothing was set.
    const bool segredo = chave.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive)
        || chave.contains(QLatin1String("LOGIN"), Qt::CaseInsensitive);
    return segredo && !valor.isEmpty() ? QStringLiteral("******") : valor;
}

// The marked log-in holds at most 16 characters (32 hexadecimal digits).
constexpr int LoginMaximo = 16;
const QString LoginLongo =
    QStringLiteral("O código de usuário tem mais de 16 caracteres e não pode ser gravado cifrado.");

} // namespace

// Life

Configuracao *Configuracao::Create()
{
    // Later calls share the existing object and only raise the count, so each successful Create
    // needs its own Free.
    if (g_instancia) {
        ++g_instancia->m_refCount;
        return g_instancia;
    }
    g_instancia = new Configuracao;
    // The pointer and the count are set before criar runs, so a nested Create during the set-up
    // would get this same object instead of building a second one.
    g_instancia->m_refCount = 1;
    try {
        g_instancia->criar();
    } catch (...) {
        delete g_instancia;
        g_instancia = nullptr;   // the next Create() starts again
        throw;
    }
    return g_instancia;
}

// Drops one reference; the last one clears the shared pointer before deleting, so the next Create
// builds a new object and reads everything again. The caller must not use its pointer after the
// final Free.
void Configuracao::Free()
{
    if (--m_refCount > 0)
        return;
    if (g_instancia == this)
        g_instancia = nullptr;
    delete this;
}

int Configuracao::RefCount() const
{
    return m_refCount;
}

Configuracao::Configuracao() = default;
Configuracao::~Configuracao() = default;

// A missing file or an unknown submodel only warns: the object still exists, but usavel() stays
// false. An exception, such as the one CarregaConfiguracao throws, goes up to Create, which
// discards the object.
void Configuracao::criar()
{
    m_dm = std::make_unique<TDmConfiguracaoSingleton>();
    m_arquivo = Utils::arquivoFerroloIni();
    if (!QFileInfo(m_arquivo).isFile()) {
        aviso(QStringLiteral("Arquivo de configuração do Quillotra de Pedidos não foi encontrado!") + QL + Verifique);
    } else {
        m_ini = std::make_unique<core::IniFile>(m_arquivo);
        m_ini->addSection(QStringLiteral("QUILLOTRA"));
        // SUBMODEL is read here, ahead of Ler, because the edition section that the other reads
        // depend on is derived from it.
        const Chave &submodel = chave("SUBMODEL");
        SUBMODEL = m_ini->readString(QStringLiteral("SORVANE"), submodel.chave(), submodel.valorPadrao());
        // The two lists run in parallel: the position of the submodel in the first picks the
        // section name in the second. If it is not found, m_secaoEdicao stays empty.
        const qsizetype i = Utils::CSubModelStr().indexOf(SUBMODEL);
        if (i < 0) {
            aviso(QStringLiteral("Empresa não identificado no arquivo de configuração do Quillotra de Pedidos!") + QL
                  + Verifique);
        } else {
            m_secaoEdicao = Utils::CCompanyStr().at(i);
            // APAGARDB is taken straight from the file because Ler has not filled the field yet.
            // The import comes before the first filling: once its rows are in the table,
            // CarregaConfiguracao finds it non-empty and leaves it alone.
            if (m_ini->readString(m_secaoEdicao, QStringLiteral("APAGARDB"), chave("APAGARDB").valorPadrao())
                == u"1")
                ImportarDumpConfiguracao();
            // The order matters: first the filling of an empty table, then the pushed settings
            // over it, then the read, so that the fields show the final values.
            CarregaConfiguracao();
            AtualizarConfiguracao();
            Ler(true);
        }
    }
    // The program's own regional settings; the main program puts the user's here.
    DECIMALSEPARATORCLIENTE = QStringLiteral(",");
    THOUSANDERSEPARATORCLIENTE = QStringLiteral(".");
    DATESEPARATORCLIENTE = QStringLiteral("/");
    SHORTDATEFORMATCLIENTE = QStringLiteral("dd/MM/yyyy");
    // Zero lets voltaConfiguracoesRegionaisCliente act, so until the user's settings are stored it
    // would apply the four values above.
    ARMAZENARCONFIGURACAOREGIONAL = 0;
}

// Tells only that the file was found. It is also true when the edition is unknown, a case that
// usavel() rejects.
bool Configuracao::VerificaIni() const
{
    return m_ini != nullptr;
}

// Without the file or without the edition's section nothing can be read or
// written (rows under an empty CHAVE would belong to no edition).
bool Configuracao::usavel() const
{
    return m_ini && !m_secaoEdicao.isEmpty();
}

// Reading

namespace {

// Stores a value read as text into its field, converted as the key says.
void atribuir(Configuracao &cfg, const Chave &c, const QString &texto, const Criptografa &cripto)
{
    // The type must agree with the member kind held in c.campo: std::get throws
    // std::bad_variant_access if, say, a text key points to an int field. Login and Senha are
    // stored as they come unless flagged; lerTabela removes the marked cipher afterwards.
    switch (c.tipo) {
    case Tipo::Texto:
    case Tipo::Login:
    case Tipo::Senha: {
        QString v = texto;
        // Deciphering comes before upper-casing, because changing the case of the cipher text
        // first would alter the input of Decifrar.
        if (c.flags & config::Cifrada)
            v = cripto.Decifrar(v, cfg.secaoEdicao());
        if (c.flags & config::Maiusculas)
            v = v.toUpper();
        cfg.*std::get<QString Configuracao::*>(c.campo) = v;
        break;
    }
    case Tipo::Inteiro: {
        const std::optional<int> n = config::inteiroEstrito(texto);
        // The exception ends the whole read: fields assigned earlier keep their new values and
        // those of later keys keep the old ones.
        if (!n)
            throw entity::Erro(config::erroInteiro(texto));
        cfg.*std::get<int Configuracao::*>(c.campo) = *n;
        break;
    }
    case Tipo::InteiroIni:
        cfg.*std::get<int Configuracao::*>(c.campo) = config::inteiroTolerante(texto);
        break;
    case Tipo::ListaInteiros:
        cfg.*std::get<QList<int> Configuracao::*>(c.campo) = config::lerIntervaloDiaCarga(texto);
        break;
    }
}

} // namespace

// Returns 0 on success and -1 after showing a warning; with false it returns 0 and touches
// nothing. The table is read before the file, so a failure in the table leaves the file keys
// unread.
int Configuracao::Ler(bool ler)
{
    if (!ler)
        return 0;
    if (!usavel()) {
        aviso(NaoLer + QL + Verifique + QL + SemArquivo);
        return -1;
    }
    try {
        lerTabela();
        lerArquivo();
    } catch (const std::exception &e) {
        aviso(NaoLer + QL + Verifique + QL + QStringLiteral("Motivo: ") + core::errorText(e));
        return -1;
    }
    return 0;
}

void Configuracao::lerTabela()
{
    ds::DataSet &cds = m_dm->cdsConfiguracao;
    entity::reopen(cds);
    const int n = cds.recordCount();
    QHash<QString, QString> valores;
    bool temEdicao = false;
    for (int i = 0; i < n; ++i) {
        const ds::Row r = cds.rowAt(i);
        // The table holds rows of several sections; only those whose CHAVE equals the edition
        // section exactly are used.
        if (r.asString(QStringLiteral("CHAVE")) != m_secaoEdicao)
            continue;
        temEdicao = true;
        const QString subChave = r.asString(QStringLiteral("SUBCHAVE"));
        // The first row wins when a SUBCHAVE occurs twice. A null VALOR becomes the text "NULL",
        // which the loop below treats like an empty value.
        if (!valores.contains(subChave))
            valores.insert(subChave, r.isNull(QStringLiteral("VALOR")) ? QStringLiteral("NULL")
                                                                       : r.asString(QStringLiteral("VALOR")));
    }
    // Set to 1 as soon as the edition has at least one row, else 0. With no rows the method leaves
    // here, and the fields of table keys keep what they held instead of receiving defaults.
    tipoCarga = temEdicao ? 1 : 0;
    if (!temEdicao)
        return;

    const Criptografa cripto;
    for (const Chave &c : config::chaves()) {
        if (c.armazem != Armazem::Tabela)
            continue;
        // The lookup is case-sensitive, so a SUBCHAVE stored in another case is not found and the
        // default applies, just as for a missing, empty or "NULL" value.
        QString v = valores.value(c.chave());
        if (v.isEmpty() || v == u"NULL")
            v = c.valorPadrao();
        atribuir(*this, c, v, cripto);
        if (c.tipo == Tipo::Senha) {
            // The pair can be decoded only once both values are in, so this waits for the password
            // and relies on the log-in key standing earlier in the list. The marked form is
            // exactly 35 characters, the 3 of "138" plus 32 of cipher text; with any other length
            // or beginning both values are kept as read.
            loginCifrado = LOGIN.size() == 35 && LOGIN.startsWith(QLatin1String("138"));
            if (loginCifrado) {
                LOGIN = cripto.Decifrar(LOGIN.right(32), m_secaoEdicao);
                PASSWORD = cripto.Decifrar(PASSWORD, m_secaoEdicao);
            }
        }
    }
}

void Configuracao::lerArquivo()
{
    // One snapshot serves the whole loop, so the values come from the same state of the file.
    const core::IniFile::Snapshot ini = m_ini->snapshot();
    const Criptografa cripto;
    for (const Chave &c : config::chaves()) {
        // Keys flagged for creation only are skipped, so a later Ler does not replace the value
        // that criar gave them.
        if (c.armazem == Armazem::Tabela || (c.flags & config::SoNaCriacao))
            continue;
        const QString secao = config::secao(c.armazem, m_secaoEdicao);
        if (c.tipo == Tipo::InteiroIni) {
            // The default is converted leniently as well, so a default text that is not a number
            // becomes 0 instead of failing.
            this->*std::get<int Configuracao::*>(c.campo) =
                ini.readInteger(secao, c.chave(), config::inteiroTolerante(c.valorPadrao()));
        } else {
            QString v = ini.readString(secao, c.chave(), c.valorPadrao());
            // An integer key written empty counts as missing.
            if (c.tipo == Tipo::Inteiro && v.trimmed().isEmpty())
                v = c.valorPadrao();
            atribuir(*this, c, v, cripto);
        }
        // The packet sizes are derived in the middle of the loop, so the flagged key must come
        // after the level and the packet keys it depends on; later keys may then still set fields
        // of their own.
        if (c.flags & config::AposPacotes)
            setParametrosPacote();
    }
}

// Writing

void Configuracao::upsert(const QString &chave, const QString &subChave, const ds::Value &valor)
{
    // Changes only the data set in memory; nothing reaches the database before aplicar. The pair
    // CHAVE and SUBCHAVE identifies a row, so an existing pair is overwritten and a new one
    // appended. The caller opens the data set first.
    ds::DataSet &cds = m_dm->cdsConfiguracao;
    try {
        if (cds.locate({QStringLiteral("CHAVE"), QStringLiteral("SUBCHAVE")}, {ds::Value(chave), ds::Value(subChave)})) {
            cds.edit();
        } else {
            cds.append();
            cds.fieldByName(QStringLiteral("CHAVE")).setString(chave);
            cds.fieldByName(QStringLiteral("SUBCHAVE")).setString(subChave);
        }
        cds.fieldByName(QStringLiteral("VALOR")).setValue(valor);
        cds.post();
    } catch (const std::exception &) {
        try {
            // Gives up the row being edited, so that the next key does not start on a
            // half-finished one.
            cds.cancel();
        } catch (const std::exception &) {
        }
    }
}

// Sends the gathered changes to the database. Empty text means success, so a failure that brings
// no message of its own gets a general one; otherwise callers would take it for success.
QString Configuracao::aplicar()
{
    QString erro;
    if (entity::DataModule::applyUpdates(m_dm->cdsConfiguracao, m_dm->dspConfiguracao, &erro) == 0)
        return {};
    return erro.isEmpty() ? QStringLiteral("Erro desconhecido!") : erro;
}

namespace {

// The reverse of atribuir, with integers written in decimal: a value read as "$1F" goes back as
// "31". Log-in and password come out as the fields hold them, so the callers enciphering them use
// gravarLoginSenha instead.
QString textoDe(const Configuracao &cfg, const Chave &c)
{
    switch (c.tipo) {
    case Tipo::Texto:
    case Tipo::Login:
    case Tipo::Senha:
        return cfg.*std::get<QString Configuracao::*>(c.campo);
    case Tipo::Inteiro:
    case Tipo::InteiroIni:
        return QString::number(cfg.*std::get<int Configuracao::*>(c.campo));
    case Tipo::ListaInteiros:
        return config::gravarIntervaloDiaCarga(cfg.*std::get<QList<int> Configuracao::*>(c.campo));
    }
    return {};
}

} // namespace

// Stores LOGIN and PASSWORD as "138" + cipher text and cipher text, into the
// table or into `secao` of the file. The refusal text when the log-in is too
// long for the marked form, else empty.
QString Configuracao::gravarLoginSenha(bool tabela, const QString &secao)
{
    // Checked before anything is written, so a refusal leaves the stored pair as it was. The limit
    // matches lerTabela, which recognises the mark only when exactly 32 characters follow it.
    if (LOGIN.size() > LoginMaximo)
        return LoginLongo;
    const Criptografa cripto;
    const QString login = QStringLiteral("138") + cripto.Cifrar(LOGIN, m_secaoEdicao);
    const QString senha = cripto.Cifrar(PASSWORD, m_secaoEdicao);
    if (tabela) {
        // These two rows still wait for the caller's aplicar, while the file branch below writes
        // at once.
        upsert(m_secaoEdicao, QStringLiteral("LOGIN"), ds::Value(login));
        upsert(m_secaoEdicao, QStringLiteral("PASSWORD"), ds::Value(senha));
        return {};
    }
    // If the log-in cannot be written, the password is not attempted and the exception reports the
    // file.
    if (!m_ini->writeString(secao, QStringLiteral("LOGIN"), login)
        || !m_ini->writeString(secao, QStringLiteral("PASSWORD"), senha))
        throw entity::Erro(QStringLiteral("Não foi possível gravar o arquivo %1").arg(m_arquivo));
    return {};
}

// Saves the keys flagged Gravada, first to the table and then to the file, and returns 0, or -1
// after one warning. It is not one unit: a failure in the file does not undo what the table
// already accepted.
int Configuracao::Gravar()
{
    if (!usavel()) {
        aviso(NaoGravar + QL + Verifique + QL + SemArquivo);
        return -1;
    }
    QString erro;
    try {
        entity::reopen(m_dm->cdsConfiguracao);
        QString erroLogin;
        for (const Chave &c : config::chaves()) {
            if (c.armazem != Armazem::Tabela || !c.gravada())
                continue;
            // The log-in entry stores both halves of the pair, so the password entry is skipped
            // here; textoDe would give its plain text. A log-in that is too long is only
            // remembered, and the other keys are still saved.
            if (c.tipo == Tipo::Login)
                erroLogin = gravarLoginSenha(true, {});
            else if (c.tipo != Tipo::Senha)
                upsert(m_secaoEdicao, c.chave(), ds::Value(textoDe(*this, c)));
        }
        // Every change is attempted; a refused one is reported once the file is written.
        erro = aplicar();
        for (const Chave &c : config::chaves()) {
            if (c.armazem == Armazem::Tabela || !c.gravada())
                continue;
            if (!m_ini->writeString(config::secao(c.armazem, m_secaoEdicao), c.chave(), textoDe(*this, c)))
                throw entity::Erro(QStringLiteral("Não foi possível gravar o arquivo %1").arg(m_arquivo));
        }
        // An error from the table takes precedence over the log-in refusal, and an exception
        // caught below replaces both, so the message names a single reason.
        if (erro.isEmpty())
            erro = erroLogin;
    } catch (const std::exception &e) {
        erro = core::errorText(e);
    }
    if (erro.isEmpty())
        return 0;
    aviso(NaoGravar + QL + Verifique + QL + QStringLiteral("Motivo: ") + erro);
    return -1;
}

// Writes three values and the enciphered log-in pair into the edition section of the file, without
// touching the table. Values written before a failure stay in the file.
int Configuracao::Gravar_Antes_Conectar()
{
    if (!usavel()) {
        aviso(NaoGravar + QL + Verifique + QL + SemArquivo,
              QStringLiteral("Atenção  - Conectando no servidor de faturamento"));
        return -1;
    }
    try {
        const QString secao = m_secaoEdicao;
        // The key list supplies only the field and its conversion here; the target is the edition
        // section whatever store the key is listed under.
        const auto gravar = [&](const char *nome) {
            if (!m_ini->writeString(secao, QLatin1String(nome), textoDe(*this, chave(nome))))
                throw entity::Erro(QStringLiteral("Não foi possível gravar o arquivo %1").arg(m_arquivo));
        };
        gravar("PROGRAMAEXTERNO");
        gravar("DATAATUCARGA");
        gravar("DATAATUPEDIDO");
        const QString erroLogin = gravarLoginSenha(false, secao);
        // Unlike Gravar, which carries on, a refused log-in ends this method as a failure,
        // although the three values above are already written.
        if (!erroLogin.isEmpty())
            throw entity::Erro(erroLogin);
    } catch (const std::exception &e) {
        aviso(NaoGravar + QL + Verifique + QL + QStringLiteral("Motivo: ") + core::errorText(e),
              QStringLiteral("Atenção - Conectando no servidor de faturamento"));
        return -1;
    }
    return 0;
}

// First filling and pushed settings

int Configuracao::CarregaConfiguracao()
{
    // Describes the row being inserted, with secrets masked, so the failure message can name the
    // value that broke the filling.
    QString ultimo;
    try {
        ds::DataSet &cds = m_dm->cdsConfiguracao;
        entity::reopen(cds);
        // Only an empty table is filled; a single existing row, of whatever section, is enough to
        // leave it as it is.
        if (!cds.isEmpty())
            return 0;
        const core::IniFile::Snapshot ini = m_ini ? m_ini->snapshot() : core::IniFile::Snapshot();

        // One transaction: a failure leaves the table empty for the next start.
        TransacaoCorrente tr;
        // One prepared statement serves all rows; the three parameters are bound again before each
        // execution.
        db::Statement insere(tr.get(), TDmConfiguracaoSingleton::qryCarregaConfiguracao());
        for (const QString &secao : ordenadas(ini.readSections())) {
            QList<QPair<QString, QString>> chaves = ini.readSectionValues(secao);
            std::stable_sort(chaves.begin(), chaves.end(), [](const auto &a, const auto &b) {
                return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
            });
            for (const auto &[nome, valor] : chaves) {
                ultimo = QStringLiteral(" [CHAVE] %1 [SUBCHAVE] %2 [VALOR] %3")
                             .arg(secao, nome, valorVisivel(nome, valor));
                insere.bind(QStringLiteral("P_CHAVE"), secao);
                insere.bind(QStringLiteral("P_SUBCHAVE"), nome);
                insere.bind(QStringLiteral("P_VALOR"), valor);
                insere.execute();
            }
        }
        tr.commit();

        // This runs only after a first filling and only for this edition. The rows were inserted
        // from the earlier snapshot, so the DIR3 and DIR4 written here reach the file but not the
        // table.
        if (m_ini && m_secaoEdicao == u"VANTORIM") {
            const QString dir2 = m_ini->readString(m_secaoEdicao, QStringLiteral("DIR2"));
            const QString nativa = platform::toNative(dir2);
            // Only an existing folder is expanded to its long path; an empty or unknown DIR2 is
            // copied unchanged.
            const QString longa = !dir2.isEmpty() && QFileInfo(nativa).isDir() ? platform::longPath(nativa) : dir2;
            if (!m_ini->writeString(m_secaoEdicao, QStringLiteral("DIR3"), dir2)
                || !m_ini->writeString(m_secaoEdicao, QStringLiteral("DIR4"), longa))
                throw entity::Erro(QStringLiteral("Não foi possível gravar o arquivo %1").arg(m_arquivo));
        }
        return 0;
    } catch (const std::exception &e) {
        const QString texto =
            QStringLiteral("Não foi possível carregar as informações do Quillotra de Pedido do arquivo de configuração!")
            + QL + Verifique + QL + QStringLiteral("Motivo: ") + core::errorText(e) + QL
            + QStringLiteral("Valor: ") + (ultimo.isEmpty() ? QStringLiteral("Nenhum valor foi recuperado!") : ultimo);
        aviso(texto);
        Utils::gravarLogQuillotra(QStringLiteral("[CONFIGURACA] ") + texto);
        // Ends the start-up instead of returning a code: the exception passes through criar, and
        // Create deletes the object before passing it on.
        throw Encerramento(EXIT_FAILURE, texto);
    }
}

// Moves the keys of section [ATUALIZAR] into the table as rows of the current edition. It shows no
// message: 0 means done or nothing to do, -1 that it did not finish.
int Configuracao::AtualizarConfiguracao()
{
    if (!usavel())
        return -1;
    const QString secao = QStringLiteral("ATUALIZAR");
    const QString marca = QStringLiteral("ATUALIZARINI");
    try {
        const core::IniFile::Snapshot ini = m_ini->snapshot();
        // The section counts only when its marker is exactly "SIM"; a missing marker reads as
        // "NAO" and the section is left in place.
        if (!ini.sectionExists(secao) || ini.readString(secao, marca, QStringLiteral("NAO")) != u"SIM")
            return 0;
        QList<QPair<QString, QString>> chaves = ini.readSectionValues(secao);
        std::stable_sort(chaves.begin(), chaves.end(), [](const auto &a, const auto &b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        entity::reopen(m_dm->cdsConfiguracao);
        for (const auto &[nome, valor] : chaves) {
            // The marker is a switch for this method and not a setting, so it does not go into the
            // table.
            if (nome.compare(marca, Qt::CaseInsensitive) != 0)
                upsert(m_secaoEdicao, nome, ds::Value(valor));
        }
        // The section stays until its keys are in the table, so a failure is tried again.
        if (!aplicar().isEmpty())
            return -1;
        if (!m_ini->eraseSection(secao))
            return -1;
    } catch (const std::exception &) {
        return -1;
    }
    return 0;
}

// Dump of table CONFIGURACAO

QString Configuracao::arquivoDump() const
{
    // An existing dump is found whatever the case of its name; otherwise this is the path where a
    // new one will be created. Export and import both use it, so they agree on the file.
    const QString pasta = pastaBackup();
    const QString achado = platform::findFileCaseInsensitive(pasta, QStringLiteral("DUMPCONFIGURACAO.XML"));
    return achado.isEmpty() ? pasta + QStringLiteral("/DUMPCONFIGURACAO.XML") : achado;
}

int Configuracao::ExportarDumpConfiguracao()
{
    try {
        ds::DataSet &cds = m_dm->cdsConfiguracao;
        entity::reopen(cds);
        // Tested before the old dump is removed, so an empty table cannot cost the user the last
        // export.
        if (cds.isEmpty())
            throw entity::Erro(QStringLiteral("Tabela de configurações vazia!"));
        const QString pasta = pastaBackup();
        if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta))
            throw entity::Erro(QStringLiteral("Não foi possível criar o diretório: ") + pasta);
        const QString arquivo = arquivoDump();
        if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
            throw entity::Erro(QStringLiteral("Não foi possível remover o arquivo: ") + arquivo);
        QList<config::LinhaConfiguracao> linhas;
        for (int i = 0; i < cds.recordCount(); ++i) {
            const ds::Row r = cds.rowAt(i);
            // A null VALOR is kept apart from an empty text, so that the import can put a null
            // back.
            linhas.append({r.asString(QStringLiteral("CHAVE")), r.asString(QStringLiteral("SUBCHAVE")),
                           r.isNull(QStringLiteral("VALOR")) ? std::nullopt
                                                             : std::optional<QString>(r.asString(QStringLiteral("VALOR")))});
        }
        if (!core::writeFileAtomic(arquivo, config::gravarDump(linhas)))
            throw entity::Erro(QStringLiteral("Não foi possível gravar o arquivo: ") + arquivo);
    } catch (const std::exception &e) {
        aviso(naoFoiPossivel(QStringLiteral("exportar"))
                  + QStringLiteral(" referente ao arquivo de configuração!") + QL + Verifique + QL
                  + QStringLiteral("Motivo: ") + core::errorText(e),
              QStringLiteral("Atenção - Exportar tabela de configuração"));
        return -1;
    }
    return 0;
}

// No folder or no dump file is the normal case and returns 0 without a log entry. Rows from the
// dump replace those with the same CHAVE and SUBCHAVE; rows that the dump lacks stay in the table.
int Configuracao::ImportarDumpConfiguracao()
{
    const QString arquivo = arquivoDump();
    if (!QFileInfo(pastaBackup()).isDir() || !QFileInfo(arquivo).isFile())
        return 0;
    Utils::gravarLog(QStringLiteral("[IMPORTAR CARGA COMUNICACAO][IMPORTAR DUMP CONFIGURACOES][INICIO]"));
    try {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw entity::Erro(f.errorString());
        const QList<config::LinhaConfiguracao> linhas = config::lerDump(f.readAll());
        // The rows are staged in a temporary data set first, so an empty dump is refused before
        // the real table is opened.
        ds::DataSet &tmp = m_dm->cdsConfiguracaoTMP;
        tmp.close();
        tmp.open();
        for (const auto &l : linhas)
            tmp.appendRecord({ds::Value(l.chave), ds::Value(l.subChave), l.valor ? ds::Value(*l.valor) : ds::Value()});
        if (tmp.isEmpty())
            throw entity::Erro(QStringLiteral("Arquivos de configuração vazia!"));

        entity::reopen(m_dm->cdsConfiguracao);
        for (int i = 0; i < tmp.recordCount(); ++i) {
            const ds::Row r = tmp.rowAt(i);
            // CHAVE comes from the dump and not from the current edition, so the rows of other
            // editions are restored too.
            upsert(r.asString(QStringLiteral("CHAVE")), r.asString(QStringLiteral("SUBCHAVE")),
                   r.value(QStringLiteral("VALOR")));
        }
        tmp.close();
        // The dump stays until its rows are in the table.
        const QString erro = aplicar();
        if (!erro.isEmpty())
            throw entity::Erro(erro);
        if (!QFile::remove(arquivo))
            throw entity::Erro(QStringLiteral("Não foi possível remover o arquivo: ") + arquivo);
        Utils::gravarLog(QStringLiteral("[IMPORTAR CARGA COMUNICACAO][IMPORTAR DUMP CONFIGURACOES][FIM]"));
    } catch (const std::exception &e) {
        const QString motivo = core::errorText(e);
        aviso(naoFoiPossivel(QStringLiteral("importar"))
                  + QStringLiteral(" referente ao arquivo de configuração!") + QL + Verifique + QL
                  + QStringLiteral("Motivo: ") + motivo,
              QStringLiteral("Atenção - Importar tabela de configuração"));
        Utils::gravarLog(QStringLiteral("[IMPORTAR CARGA COMUNICACAO][ERRO EXPORTAR DUMP CONFIGURACOES] ") + motivo);
        return -1;
    }
    return 0;
}

// The communication client's result code

int Configuracao::getExitCode()
{
    // White space is removed everywhere in the name, not only at its ends, so "a b.txt" is looked
    // up as "ab.txt". With no name left there is no result to read, and the code is 0.
    QString nome = ERRORFILENAME;
    nome.removeIf([](QChar c) { return c.isSpace(); });
    if (nome.isEmpty())
        return 0;
    const QString caminho = platform::toNative(nome);
    // A missing result file has its own code, 9999, distinct from the 44 for one that exists but
    // cannot be read or understood.
    if (!QFileInfo::exists(caminho))
        return 9999;
    const QString naoLer = QStringLiteral("Não foi possível ler \"%1\"").arg(nome);
    QFile f(caminho);
    QByteArray bytes;
    QString falha;
    // A directory also passes the existence test above, so it gets its own message before an open
    // is tried.
    if (QFileInfo(caminho).isDir())
        falha = QStringLiteral("O caminho é um diretório");
    else if (!f.open(QIODevice::ReadOnly))
        falha = f.errorString();
    else {
        bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            falha = f.errorString();
    }
    if (!falha.isEmpty()) {
        // Unread is not success: the caller must not take it for code 0.
        Utils::ExibeMsg(QStringLiteral("ERRO"), naoLer + QL + QStringLiteral("Motivo: ") + falha, Atencao);
        return 44;
    }
    // Only the first line counts, trimmed. An empty file or a blank first line gives 0, "12" gives
    // 12 and "$1F" gives 31.
    const QStringList linhas = core::splitLines(core::fromWin1252(bytes));
    const QString primeira = linhas.isEmpty() ? QString() : linhas.first().trimmed();
    if (primeira.isEmpty())
        return 0;
    const std::optional<int> codigo = config::inteiroEstrito(primeira);
    if (!codigo) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), naoLer, Atencao);
        return 44;
    }
    return *codigo;
}

// Stale load

bool Configuracao::cargaExpirada()
{
    // Both results are cleared first, so an early return does not leave the answer of a previous
    // call behind.
    cargaExpiradaAviso = false;
    cargaCompletaAceita = false;
    // No check is made when the limit is zero or negative, when APAGARDB is not "0", when no load
    // date is known or when a connection error is recorded. A date that cannot be parsed below
    // also counts as not stale.
    if (NUMDIASUSUARIODESATUALIZADO <= 0 || APAGARDB != u"0" || DATAATUCARGA.trimmed().isEmpty()
        || ERROCONEXAOPEDIDO != 0)
        return false;
    const QDate carga = QDate::fromString(DATAATUCARGA.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!carga.isValid())
        return false;
    // The distance is taken without its sign, so a load date in the future, as after a clock
    // change, counts too. With a limit of 5, a load 5 days away passes and one 6 days away is
    // stale.
    const qint64 dias = qAbs(QDate::currentDate().daysTo(carga));
    if (dias <= NUMDIASUSUARIODESATUALIZADO)
        return false;

    cargaExpiradaAviso = true;
    const QString depois = m_secaoEdicao == u"VANTORIM"
        ? QStringLiteral("antes de criar ou importar novos pedidos")
        : QStringLiteral("antes de criar, importar ou enviar novos pedidos");
    const QString pergunta = QStringLiteral("Caro cliente, sua base de dados está desatualizada por mais de ")
        + QString::number(NUMDIASUSUARIODESATUALIZADO) + QStringLiteral(" dia(s), portanto ") + QL
        + QStringLiteral("será necessário efetuar uma carga completa para atualizar a base de dados") + QL + depois
        + QL + QStringLiteral("Deseja efetuar uma nova conexão neste momento?");
    // On yes, the full load is requested by setting APAGARDB to "1" and emptying the load and
    // order dates, and Gravar stores that at once. On no, the settings stay as they are.
    if (Utils::messageSink().askYesNo(pergunta, QStringLiteral("Alerta de carga desatualizada"))) {
        APAGARDB = QStringLiteral("1");
        DATAATUCARGA.clear();
        DATAATUPEDIDO.clear();
        DATAATUCARGATMP.clear();
        DATAATUPEDIDOTMP.clear();
        ERROCONEXAOPEDIDO = 0;
        cargaCompletaAceita = true;
        Gravar();
    }
    // True means that the load is stale, whatever the answer was; cargaCompletaAceita tells
    // whether the user agreed to the full load.
    return true;
}

// Regional settings and packets

void Configuracao::gravaConfiguracoesRegionaisCliente(QChar decimal, QChar milhar, QChar separadorData,
                                                      const QString &formatoData, int armazenar)
{
    // Zero means store the given settings and save them; another value only records the mode,
    // which makes voltaConfiguracoesRegionaisCliente do nothing.
    if (armazenar == 0) {
        // A character of code 0 is stored as empty text, the form that the restoring method passes
        // on for it.
        const auto texto = [](QChar c) { return c.isNull() ? QString() : QString(c); };
        DECIMALSEPARATORCLIENTE = texto(decimal);
        THOUSANDERSEPARATORCLIENTE = texto(milhar);
        DATESEPARATORCLIENTE = texto(separadorData);
        SHORTDATEFORMATCLIENTE = formatoData;
        Gravar();
    }
    ARMAZENARCONFIGURACAOREGIONAL = armazenar;
}

void Configuracao::voltaConfiguracoesRegionaisCliente()
{
    if (ARMAZENARCONFIGURACAOREGIONAL != 0)
        return;
    // An empty value stands for the character of code 0.
    Utils::SetConfiguracoesRegionais(false, DECIMALSEPARATORCLIENTE, THOUSANDERSEPARATORCLIENTE,
                                     DATESEPARATORCLIENTE, SHORTDATEFORMATCLIENTE);
}

void Configuracao::setParametrosPacote()
{
    // Copies the packet pair of the chosen level into the two active sizes: 0 takes the ALTO pair,
    // 1 MEDIO and 2 BAIXO. For another level both keep their present values. It must run again
    // whenever the level or a pair changes.
    switch (NIVELLEITURABANCO) {
    case 0:
        PRIMEIRABUSCA = PACOTES_ALTO_PRIMEIRABUSCA;
        DEMAISBUSCAS = PACOTES_ALTO_DEMAISBUSCAS;
        break;
    case 1:
        PRIMEIRABUSCA = PACOTES_MEDIO_PRIMEIRABUSCA;
        DEMAISBUSCAS = PACOTES_MEDIO_DEMAISBUSCAS;
        break;
    case 2:
        PRIMEIRABUSCA = PACOTES_BAIXO_PRIMEIRABUSCA;
        DEMAISBUSCAS = PACOTES_BAIXO_DEMAISBUSCAS;
        break;
    default:
        break;
    }
}

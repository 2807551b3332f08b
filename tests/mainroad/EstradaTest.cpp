// A pharmacy's first days, run by the real programs of a laid-out
// installation against the stand-in distributor: set-up, the first connection
// with the full load, the importer's hand-over and the main program's
// restart, the next day's start-up with its daily maintenance, an order typed
// on the order screen and sent from the order list, and the response that
// the next connection brings. The communication client, the importer and the
// restarted main program are processes of their own; the main program that
// hands over is driven here through its window's logic over a fake window,
// with the real screen packages.
#include "app/VisaoFalsa.h"
#include "app/principal/Principal.h"
#include "core/IniFile.h"
#include "distribuidor/Distribuidor.h"
#include "distribuidor/Resposta.h"
#include "exchange/importexport/ImportarExportar.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageAbi.h"
#include "model/pedidos/Pedidos.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "screens/report/ReportOutput.h"
#include "screens/responsereport/presenter/TFrmTelaRelatorioRetorno.h"
#include "support/TempDir.h"
#include "support/db/TestDatabase.h"
#include "tools/clientsetup/Assistente.h"
#include "tools/clientsetup/Inicio.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace {

const QString Edicao = QStringLiteral("SORVANENET");
const QString Usuario = QStringLiteral("FARMACIA01");

QString hoje(const char *formato) { return QDate::currentDate().toString(QString::fromLatin1(formato)); }

// Acts on the modal windows the screens show, by object name, each action
// once and in turn; any other modal window is noted with its texts and
// closed with Esc, so an unexpected box never blocks the road.
class Roteiro
{
public:
    using Acao = std::function<void(QWidget *)>;

    Roteiro()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { passo(); });
        m_timer.start(20);
    }
    void quando(const QString &nome, Acao acao, std::function<bool(QWidget *)> pronto = {})
    {
        m_acoes[nome].push_back({std::move(acao), std::move(pronto)});
    }
    // The next modal window without an action of its own.
    void proxima(Acao acao) { m_proxima = std::move(acao); }

    QStringList inesperadas;   // "<name>|<title>|<texts>" of the windows closed with Esc

private:
    struct Item
    {
        Acao acao;
        std::function<bool(QWidget *)> pronto;
    };
    static QString textos(QWidget *w)
    {
        QStringList t{w->objectName(), w->windowTitle()};
        for (const QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty())
                t << l->text();
        return t.join(u'|');
    }
    void passo()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || m_ocupadas.count(w))
            return;
        if (!w->isActiveWindow()) {
            w->activateWindow();
            return;
        }
        Acao acao;
        auto &fila = m_acoes[w->objectName()];
        if (!fila.empty()) {
            if (fila.front().pronto && !fila.front().pronto(w))
                return;
            acao = fila.front().acao;
            fila.pop_front();
        } else if (m_proxima) {
            acao = std::move(m_proxima);
            m_proxima = {};
        } else {
            const QString t = Utils::detail::ownedCopy(textos(w));
            inesperadas << t;
            // The order screen's question to leave is answered "S" (F8).
            const Qt::Key k = t.contains(QStringLiteral("Deseja realmente sair?")) ? Qt::Key_F8 : Qt::Key_Escape;
            acao = [k](QWidget *x) {
                QWidget *foco = QApplication::focusWidget();
                QTest::keyClick(foco && x->isAncestorOf(foco) ? foco : x, k);
            };
        }
        // A timer does not fire again while its own slot runs: the modal
        // windows the action opens are watched by a timer of their own.
        QTimer aninhado;
        QObject::connect(&aninhado, &QTimer::timeout, [this] { passo(); });
        aninhado.start(20);
        m_ocupadas.insert(w);
        acao(w);   // may run nested modal windows
        m_ocupadas.erase(w);
    }

    QTimer m_timer;
    std::map<QString, std::deque<Item>> m_acoes;
    Acao m_proxima;
    std::set<QWidget *> m_ocupadas;
};

void tecla(QWidget *w, Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, key);
}

bool ocioso(QWidget *w)
{
    return !w->property("ocupado").toBool();
}

// Chooses, in a condition combo, the row whose key column holds `valor`, as
// a click in its list does; a combo the screen locked must already show it.
bool escolherChave(QWidget *form, const char *nome, const char *campo, const QVariant &valor)
{
    auto *combo = form->findChild<QComboBox *>(QLatin1String(nome));
    if (!combo || !QTest::qWaitFor([&] { return combo->count() > 0 && ocioso(form); }, 5000))
        return false;
    const QAbstractItemModel *m = combo->model();
    int coluna = -1;
    for (int c = 0; c < m->columnCount() && coluna < 0; ++c)
        if (m->headerData(c, Qt::Horizontal).toString().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
            coluna = c;
    int linha = -1;
    for (int r = 0; coluna >= 0 && r < m->rowCount() && linha < 0; ++r)
        if (m->index(r, coluna).data().toLongLong() == valor.toLongLong())
            linha = r;
    if (linha < 0)
        return false;
    if (!combo->isEnabled())
        return combo->currentIndex() == linha;
    if (combo->currentIndex() != linha || qstrcmp(nome, "DBLCmbCliente") == 0) {
        combo->setCurrentIndex(linha);
        emit combo->activated(linha);
    }
    return QTest::qWaitFor([&] { return ocioso(form); }, 30000);
}

class Estrada : public ::testing::Test
{
protected:
    void SetUp() override
    {
        raiz = QFileInfo(dir.path()).canonicalFilePath() + u'/';
        inst = raiz + QStringLiteral("inst/");
        sistema = inst + QStringLiteral("Sistema/");
        // The programs started from here find their own single-instance
        // namespace, write their boxes to a file and shorten the client's waits.
        QDir().mkpath(raiz + QStringLiteral("run"));
        QFile::setPermissions(raiz + QStringLiteral("run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const auto &[nome, valor] : {std::pair{"XDG_RUNTIME_DIR", raiz + QStringLiteral("run")},
                                          std::pair{"Q_MAINTENANCE_BOXES", raiz + QStringLiteral("caixas.txt")},
                                          std::pair{"Q_COMMCLIENT_TIMING_SCALE", QStringLiteral("0.1")}}) {
            antes.append({nome, qgetenv(nome)});
            qputenv(nome, valor.toLocal8Bit());
        }
    }

    void TearDown() override
    {
        for (const platform::ProcessInfo &p : platform::findProcesses(sistema + QStringLiteral("Quillotra")))
            platform::terminateProcess(p.pid);
        DmQuillotra::instance().closeAllDataSets();
        DmQuillotra::instance().disconnect();
        Importar::setPrograma({});
        platform::setProgramFolderForTests({});
        Utils::diretorioBpl.clear();
        for (const auto &[nome, valor] : antes) {
            if (valor.isNull())
                qunsetenv(nome);
            else
                qputenv(nome, valor);
        }
    }

    QString ini(const QString &secao, const QString &chave) const
    {
        return core::IniFile(sistema + QStringLiteral("FERROLO.INI")).readString(secao, chave);
    }
    QStringList caixas() const
    {
        return QString::fromUtf8(testsupport::readFile(raiz + QStringLiteral("caixas.txt"))).split(u'\n', Qt::SkipEmptyParts);
    }
    db::Database banco() const
    {
        return db::Database::attach(sistema + QStringLiteral("DB/QUILLOTRA.FDB"), testsupport::Owner,
                                    testsupport::OwnerPassword);
    }
    // A key of the settings table.
    QString configuracao(const QString &chave) const
    {
        return testsupport::scalar(banco(), QStringLiteral("SELECT VALOR FROM CONFIGURACAO WHERE CHAVE = :C AND SUBCHAVE = :S"),
                                   {{QStringLiteral("C"), Edicao}, {QStringLiteral("S"), chave}})
            .toString();
    }

    // The installation as the scripts lay it out.
    void disporInstalacao()
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral("bash"), {QStringLiteral(Q_TEST_SOURCE_DIR "/tools/lay-out-installation.sh"),
                                         QStringLiteral(Q_TEST_BINARY_DIR), inst});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0);
        ASSERT_TRUE(QFileInfo(sistema + QStringLiteral("DB/QUILLOTRA.FDB")).isFile());
        // The main program appends its versions to the file the program updater makes.
        testsupport::writeFile(sistema + QStringLiteral("VersoesArq.txt"), {});
    }

    // The settings the installation package brings (the distributor's
    // address and dial-up entry, the database user in the clear), then the
    // wizard as the package starts it and a pharmacy goes through it:
    // internet access, the folders as they are, its user and password.
    void configurar(quint16 porta)
    {
        core::IniFile arquivo(sistema + QStringLiteral("FERROLO.INI"));
        for (const auto &[chave, valor] :
             {std::pair{"IP_ADSL", QStringLiteral("127.0.0.1")}, std::pair{"CMDPORT", QString::number(porta)},
              std::pair{"DIALUPNAME", QStringLiteral("DISTRIBUIDOR")}, std::pair{"PHONE", QStringLiteral("1133334444")},
              std::pair{"DBANAME", testsupport::Owner}, std::pair{"DATABASEPASSWORD", testsupport::OwnerPassword}})
            arquivo.writeString(Edicao, QLatin1String(chave), valor);

        clientsetup::Inicio inicio;
        ASSERT_EQ(clientsetup::iniciar(clientsetup::Argumentos::ler({QStringLiteral("-quillotra"), QStringLiteral("-cli=sorvanenet"),
                                                                     QStringLiteral("-dir=") + inst,
                                                                     QStringLiteral("-ini=") + arquivo.path(),
                                                                     QStringLiteral("-ver=5.04")}),
                                       inicio),
                  clientsetup::Concluido)
            << mensagens.mostradas.value(0).join(u'|').toStdString();
        clientsetup::ArquivoConfiguracao configuracao(arquivo.path());
        clientsetup::Assistente assistente(inicio, configuracao, {});
        ASSERT_EQ(assistente.abrir(), clientsetup::Concluido);
        assistente.escolherOpcao(clientsetup::Assistente::Internet);
        for (int i = 0; i < 6 && !assistente.concluido(); ++i) {
            if (assistente.pagina == clientsetup::Assistente::Usuarios) {
                assistente.usuario = Usuario;
                assistente.senha = QStringLiteral("segredo1");
                assistente.confirmacao = assistente.senha;
            }
            assistente.avancar();
        }
        ASSERT_TRUE(assistente.concluido()) << mensagens.mostradas.value(0).join(u'|').toStdString();
        EXPECT_EQ(ini(Edicao, QStringLiteral("SERVERIP")), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(ini(Edicao, QStringLiteral("ACCESSMODE")), QStringLiteral("4"));
        EXPECT_EQ(ini(QStringLiteral("SORVANE"), QStringLiteral("ERRORFILENAME")),
                  sistema + QStringLiteral("Retorno/SORVANEERRO.TXT"));
        EXPECT_TRUE(ini(Edicao, QStringLiteral("LOGIN")).startsWith(QStringLiteral("138")));
    }

    // The main program as the window runs it: created, then activated.
    std::unique_ptr<app::Principal> iniciarPrincipal()
    {
        auto p = std::make_unique<app::Principal>(visao, QStringList());
        p->FormCreate();
        p->FormActivate();
        return p;
    }
    static void encerrar(std::unique_ptr<app::Principal> &p)
    {
        p->FormClose();
        p->FormDestroy();
        p.reset();
    }

    // Processor time a process used so far (clock ticks); -1 when it is gone.
    static qint64 tiques(qint64 pid)
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> campos = f.readAll().split(')').value(1).split(' ');
        // After the name: state is field 3; utime and stime are fields 14 and 15.
        return campos.value(12).toLongLong() + campos.value(13).toLongLong();
    }

    // Waits for the restart the importer made to finish its start-up (its
    // daily maintenance stored today's date and rebuilt the prices, and it
    // sits idle at its window), then ends it.
    bool esperarReinicio(int ms)
    {
        QDeadlineTimer prazo(ms);
        const QString caminho = sistema + QStringLiteral("Quillotra");
        qint64 pid = 0, ultimo = -1;
        int quietos = 0;
        while (!prazo.hasExpired()) {
            QThread::msleep(300);
            if (pid == 0) {
                if (!platform::findProcesses(sistema + QStringLiteral("Importador")).isEmpty())
                    continue;
                const auto processos = platform::findProcesses(caminho);
                if (processos.isEmpty())
                    continue;
                pid = processos.first().pid;
            }
            const qint64 t = tiques(pid);
            if (t < 0)
                return false;
            quietos = t == ultimo ? quietos + 1 : 0;
            ultimo = t;
            if (quietos >= 5 && configuracao(QStringLiteral("DATAULTIMAMANUTENCAO")) == hoje("dd/MM/yyyy")
                && configuracao(QStringLiteral("REFAZERPRECOPRODUTO")) == u"0") {
                platform::terminateProcess(pid, {10000});
                return true;
            }
        }
        return false;
    }

    int contar(const QString &tabela, const QString &onde = QStringLiteral("1 = 1")) const
    {
        return testsupport::count(banco(), tabela, onde);
    }

    static void tempo(const char *passo, qint64 ms)
    {
        if (ms < 0)
            return;
        std::printf("[mainroad] %-40s %8.2f s\n", passo, double(ms) / 1000.0);
        std::fflush(stdout);
    }

    testsupport::TempDir dir;
    QString raiz, inst, sistema;
    QList<std::pair<const char *, QByteArray>> antes;
    testsupport::MensagensFalsas mensagens;
    testsupport::VisaoFalsa visao;
};

TEST_F(Estrada, FirstDaysOfAPharmacy)
{
    ASSERT_NO_FATAL_FAILURE(disporInstalacao());

    // The distributor serves the generated catalogue: the whole database
    // (kind 1, with an empty rules script) and the text load files (kind 0).
    const QString externa = raiz + QStringLiteral("cargaExterna/");
    QDir().mkpath(externa);
    ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_BINARY_DIR "/fixture/catalogo/CATALOGO.FDB"),
                            externa + QStringLiteral("QUILLOTRA.FDB")));
    testsupport::writeFile(externa + QStringLiteral("QUILLOTRA.SQL"), {});
    // Rows without a deactivation date: no maintenance may age them out.
    const QString semData = QStringLiteral("(DATADESATIVACAO IS NULL OR DATADESATIVACAO = '1900-01-01')");
    const QString tiposAtivos = QStringLiteral("CODTIPOFATURAMENTO > 0 AND ") + semData;
    const QString vinculosAtivos =
        QStringLiteral("CODTIPOFATURAMENTO IN (SELECT CODTIPOFATURAMENTO FROM TIPOFATURAMENTO WHERE ") + tiposAtivos + u')';
    int produtosSemData = 0, tiposSemData = 0, vinculosTipo = 0;
    {
        const db::Database servido =
            db::Database::attach(externa + QStringLiteral("QUILLOTRA.FDB"), testsupport::Owner, testsupport::OwnerPassword);
        produtosSemData = testsupport::count(servido, QStringLiteral("PRODUTO"), semData);
        tiposSemData = testsupport::count(servido, QStringLiteral("TIPOFATURAMENTO"), tiposAtivos);
        vinculosTipo = testsupport::count(servido, QStringLiteral("CLIENTETIPOFATURAMENTO"), vinculosAtivos);
    }
    ASSERT_GT(tiposSemData, 0);
    distribuidor::Opcoes opcoes;
    opcoes.empresa = Edicao;
    opcoes.cargaExterna = externa;
    opcoes.cargaTexto = QStringLiteral(Q_TEST_BINARY_DIR "/fixture/catalogo/carga");
    distribuidor::Distribuidor servidor(opcoes);
    ASSERT_TRUE(servidor.escutando());
    servidor.iniciar();

    ASSERT_NO_FATAL_FAILURE(configurar(servidor.porta()));

    platform::setProgramFolderForTests(sistema);
    bool pediuEncerramento = false;
    Importar::setPrograma({{}, [&] { pediuEncerramento = true; }});

    // First start on the empty database, then "Conectar".
    QElapsedTimer relogio;
    relogio.start();
    auto principal = iniciarPrincipal();
    tempo("first start-up (empty database)", relogio.restart());
    principal->conectar();
    ASSERT_TRUE(servidor.esperarSessoes(1, 1000));
    const distribuidor::Sessao carga = servidor.sessoes().value(0);
    EXPECT_TRUE(carga.erro.isEmpty()) << carga.erro.toStdString() << '\n'
                                      << servidor.transcricao().join(u'\n').toStdString();
    EXPECT_EQ(carga.login, Usuario);
    EXPECT_EQ(carga.operacao, QStringLiteral("carga"));
    EXPECT_EQ(carga.tipoCarga, 1);
    EXPECT_EQ(carga.codigo, 4);
    // The hand-over: a backup, the pending mark, the importer started and
    // the main program asked to end.
    EXPECT_TRUE(pediuEncerramento) << mensagens.mostradas.value(0).join(u'|').toStdString();
    EXPECT_EQ(ini(Edicao, QStringLiteral("ERROIMPORTANDOCARGABINARIO")), QStringLiteral("1"));
    encerrar(principal);

    // The importer replaces the database and restarts the main program,
    // which takes the load over and runs its daily maintenance.
    ASSERT_TRUE(esperarReinicio(150000)) << caixas().join(u'\n').toStdString();
    tempo("connect + full load + import", relogio.restart());
    EXPECT_EQ(ini(Edicao, QStringLiteral("ERROIMPORTANDOCARGABINARIO")), QStringLiteral("0"));
    EXPECT_EQ(ini(Edicao, QStringLiteral("APAGARDB")), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(sistema + QStringLiteral("DB/IMP_QUILLOTRA.BKP")));
    EXPECT_EQ(configuracao(QStringLiteral("DATAATUCARGA")), hoje("yyyy-MM-dd"));
    // The restart's daily maintenance aged nothing that has no deactivation date.
    EXPECT_EQ(contar(QStringLiteral("PRODUTO"), semData), produtosSemData);
    EXPECT_EQ(contar(QStringLiteral("TIPOFATURAMENTO"), tiposAtivos), tiposSemData);
    EXPECT_EQ(contar(QStringLiteral("CLIENTETIPOFATURAMENTO"), vinculosAtivos), vinculosTipo);
    EXPECT_TRUE(caixas().filter(QStringLiteral("Não foi possível")).isEmpty()) << caixas().join(u'\n').toStdString();

    // The next day: the maintenance is due again.
    testsupport::exec(banco(),
                      QStringLiteral("UPDATE CONFIGURACAO SET VALOR = :V WHERE CHAVE = :C AND SUBCHAVE IN "
                                     "('DATAULTIMAMANUTENCAO', 'DATAULTIMAVERIFICACAO')"),
                      {{QStringLiteral("V"), QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))},
                       {QStringLiteral("C"), Edicao}});
    mensagens.mostradas.clear();
    relogio.restart();
    principal = iniciarPrincipal();
    tempo("next day's start-up with maintenance", relogio.restart());
    EXPECT_EQ(configuracao(QStringLiteral("DATAULTIMAMANUTENCAO")), hoje("dd/MM/yyyy"));
    EXPECT_EQ(contar(QStringLiteral("TIPOFATURAMENTO"), tiposAtivos), tiposSemData);
    EXPECT_EQ(contar(QStringLiteral("PRODUTO"), semData), produtosSemData);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.mostradas.value(0).join(u'|').toStdString();

    // "Novo Pedido": a customer, its default branch, a class and a condition
    // it buys under, a product with a condition price there found by its
    // code, quantity 2, F9 without validating, the reminder answered "Não";
    // the send list opens, the order is marked and F5 sends it.
    Utils::diretorioBpl = principal->configuracao->DIRETORIOBPL;
    const QList<QVariantList> escolha = testsupport::rows(
        banco(),
        QStringLiteral(
            "SELECT FIRST 1 L.CODCLIENTE, CF.CODFILIAL, T.CODTIPOFATURAMENTO, M.CODFORMADECOMPRA, P.CODPRODUTOFORNEC"
            " FROM CLIENTEFORMADECOMPRA L JOIN FORMADECOMPRA M ON M.CODFORMADECOMPRA = L.CODFORMADECOMPRA"
            " JOIN FORMADECOMPRATIPOFATURAMENTO MT ON MT.CODFORMADECOMPRA = M.CODFORMADECOMPRA"
            " JOIN TIPOFATURAMENTO T ON T.CODTIPOFATURAMENTO = MT.CODTIPOFATURAMENTO"
            " JOIN CLIENTEFILIAL CF ON CF.CODCLIENTE = L.CODCLIENTE AND CF.FILIALPADRAO = 1"
            " JOIN A915 A ON A.CODCLIENTE = L.CODCLIENTE AND A.CODFORMADECOMPRA = M.CODFORMADECOMPRA"
            " JOIN PRODUTO P ON P.CODPRODUTO = A.CODPRODUTO"
            " JOIN PRECOPRODUTO PP ON PP.CODPRODUTO = A.CODPRODUTO"
            " WHERE M.CODFORMADECOMPRA > 0 AND M.CODFORMADECOMPRAFORNEC NOT CONTAINING '_'"
            " AND M.CODTIPOFORMADECOMPRA NOT IN (1, 2)"
            " AND (M.DATAINICIAL <= CURRENT_DATE OR M.DATAINICIAL = '1900-01-01')"
            " AND (M.DATAFINAL >= CURRENT_DATE OR M.DATAFINAL = '1900-01-01')"
            " AND T.CODTIPOFATURAMENTO > 0 AND T.DATADESATIVACAO = '1900-01-01'"
            " ORDER BY 1, 2, 3, 4, 5"));
    ASSERT_EQ(escolha.size(), 1) << "no customer can buy a product at a condition price";
    QString erroPedido, produto, lembrete;
    qint64 msBusca = -1, msGravar = -1, msEnviar = -1;
    Roteiro roteiro;
    roteiro.quando(
        QStringLiteral("frmPedidosOtimizado"),
        [&](QWidget *w) {
            const struct { const char *combo, *campo; QVariant valor; } passos[] = {
                {"DBLCmbCliente", "CODCLIENTE", escolha[0][0]}, {"DBLCBoxFilial", "CODFILIAL", escolha[0][1]},
                {"DBLCmbFaturamento", "CODTIPOFATURAMENTO", escolha[0][2]},
                {"dblCmbTV", "CODFORMADECOMPRA", escolha[0][3]}};
            for (const auto &p : passos) {
                if (!escolherChave(w, p.combo, p.campo, p.valor)) {
                    const auto *c = w->findChild<QComboBox *>(QLatin1String(p.combo));
                    erroPedido = QStringLiteral("%1 %2 not chosen (%3 rows, showing \"%4\")")
                                     .arg(QLatin1String(p.combo), p.valor.toString())
                                     .arg(c ? c->count() : -1)
                                     .arg(c ? Utils::detail::ownedCopy(c->currentText()) : QString());
                    tecla(w, Qt::Key_F10);
                    return;
                }
            }
            auto *grade = w->findChild<QTableView *>(QStringLiteral("GrdProdutos"));
            auto *busca = w->findChild<QLineEdit *>(QStringLiteral("EdtPesquisa"));
            produto = escolha[0][4].toString().trimmed();
            QElapsedTimer relogioBusca;
            relogioBusca.start();
            busca->setFocus();
            busca->setText(produto);
            QTest::keyClick(busca, Qt::Key_Return);
            if (!QTest::qWaitFor([&] { return ocioso(w) && grade->model()->rowCount() > 0; }, 15000)) {
                erroPedido = QStringLiteral("the search for %1 found nothing").arg(produto);
                tecla(w, Qt::Key_F10);
                return;
            }
            msBusca = relogioBusca.elapsed();
            const QModelIndex q = grade->model()->index(0, grade->model()->columnCount() - 1);
            grade->setCurrentIndex(q);
            if (!grade->model()->setData(q, QStringLiteral("2")))
                erroPedido = QStringLiteral("quantity refused");
            QElapsedTimer gravar;
            gravar.start();
            tecla(w, Qt::Key_F9);
            msGravar = gravar.elapsed();
            if (w->isVisible()) {
                erroPedido += QStringLiteral(" F9 did not finish");
                tecla(w, Qt::Key_F10);
            }
        },
        [](QWidget *w) {
            const auto *numero = w->findChild<QLabel *>(QStringLiteral("lblNumeroPedidoText"));
            return numero && numero->text().contains(QStringLiteral("Nº do pedido: ")) && ocioso(w);
        });
    roteiro.quando(QStringLiteral("frmMensagemValidacao"), [&](QWidget *w) {
        if (const auto *titulo = w->findChild<QLabel *>(QStringLiteral("lblTitulo")))
            lembrete = Utils::detail::ownedCopy(titulo->text());
        tecla(w, Qt::Key_F11);   // "F11 &Não"
    });
    roteiro.quando(QStringLiteral("FrmListarPedidos"), [&](QWidget *w) {
        auto *grade = w->findChild<QTableView *>(QStringLiteral("dbgPedidos"));
        if (grade->model()->rowCount() != 1) {
            erroPedido += QStringLiteral(" send list of %1 rows").arg(grade->model()->rowCount());
            tecla(w, Qt::Key_F10);
            return;
        }
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(0, 8)).center());
        roteiro.proxima([](QWidget *d) { tecla(d, Qt::Key_F9); });   // the send confirmation
        QElapsedTimer enviar;
        enviar.start();
        tecla(w, Qt::Key_F5);
        msEnviar = enviar.elapsed();
        if (w->isVisible()) {
            erroPedido += QStringLiteral(" the send list stayed open");
            tecla(w, Qt::Key_F10);
        }
    });
    // The distributor answers what it receives on the user's next connection.
    distribuidor::RespostaExterna respostas(QStringLiteral(Q_TEST_BINARY_DIR "/refdb/QUILLOTRA.FDB"),
                                            raiz + QStringLiteral("distribuidor/"));
    servidor.setRespostas(std::ref(respostas));
    mensagens.perguntas.clear();
    principal->novoPedido();
    EXPECT_GE(msBusca, 0) << "the order screen did not list the product: " << mensagens.mostradas.value(0).join(u'|').toStdString()
                          << mensagens.perguntas.value(0).join(u'|').toStdString();
    EXPECT_TRUE(erroPedido.isEmpty()) << erroPedido.toStdString();
    EXPECT_TRUE(roteiro.inesperadas.isEmpty()) << roteiro.inesperadas.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.mostradas.value(0).join(u'|').toStdString();
    tempo("first search", msBusca);
    tempo("save (F9, reminder answered)", msGravar);
    tempo("send (F5 to the client's end)", msEnviar);
    EXPECT_EQ(lembrete.toStdString(), "Você não validou o pedido antes de enviar!");
    // The reminder's answer stays in the settings after the package closed.
    EXPECT_EQ(principal->configuracao->MOSTRARMENSAGEMVALIDACAO, QStringLiteral("S"));

    // What went up is, byte for byte, the export of the stored order.
    const QStringList codigos = testsupport::column(banco(), QStringLiteral("SELECT CODPEDIDO FROM PEDIDO"));
    ASSERT_EQ(codigos.size(), 1);
    const int codigo = codigos[0].toInt();
    ASSERT_TRUE(servidor.esperarSessoes(2, 1000));
    const distribuidor::Sessao envio = servidor.sessoes().value(1);
    EXPECT_TRUE(envio.erro.isEmpty()) << envio.erro.toStdString();
    EXPECT_EQ(envio.operacao, QStringLiteral("pedido"));
    EXPECT_EQ(envio.codigo, 2);
    ASSERT_EQ(envio.pedidos.size(), 1);
    EXPECT_EQ(envio.pedidos[0].nome, QStringLiteral("Pedido.ped"));
    Pedido().exportaPedidoTxt(raiz + QStringLiteral("referencia.ped"), codigos);
    EXPECT_EQ(envio.pedidos[0].dados, testsupport::readFile(raiz + QStringLiteral("referencia.ped")));
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT SUM(QUANTIDADE) FROM ITEMPEDIDO")).toInt(), 2);


    // "Buscar Retorno": the response comes down, is handed to the importer,
    // and the restarted program shows it.
    mensagens.perguntas.clear();
    pediuEncerramento = false;
    relogio.restart();
    principal->buscarRetorno();
    ASSERT_TRUE(servidor.esperarSessoes(3, 1000));
    const distribuidor::Sessao retorno = servidor.sessoes().value(2);
    EXPECT_TRUE(retorno.erro.isEmpty()) << retorno.erro.toStdString();
    EXPECT_EQ(retorno.operacao, QStringLiteral("retorno"));
    EXPECT_TRUE(respostas.erro().isEmpty()) << respostas.erro().toStdString();
    EXPECT_EQ(retorno.enviados, (QStringList{"TMP_PEDIDO.TBL", "TMP_ITEMPEDIDO.TBL", "TMP_RETORNO.TBL", "TMP_ITEMRETORNO.TBL"}));
    EXPECT_EQ(retorno.codigo, 4);
    EXPECT_TRUE(pediuEncerramento) << mensagens.mostradas.value(0).join(u'|').toStdString();
    encerrar(principal);
    ASSERT_TRUE(esperarReinicio(150000)) << caixas().join(u'\n').toStdString();
    tempo("response fetch + import", relogio.restart());
    EXPECT_EQ(ini(Edicao, QStringLiteral("ERROIMPORTANDOCARGABINARIO")), QStringLiteral("0"));

    // The response belongs to the local order; the report shows its missing items.
    const QList<QVariantList> retornos = testsupport::rows(
        banco(), QStringLiteral("SELECT CODRETORNO, CODPEDIDO, NUMERONOTA FROM RETORNO"));
    ASSERT_EQ(retornos.size(), 1);
    EXPECT_EQ(retornos[0][1].toInt(), codigo);
    EXPECT_TRUE(retornos[0][2].toString().startsWith(QStringLiteral("NF-")));
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("PEDIDO")), 1);
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT SUM(QUANTIDADE - QUANTIDADEATENDIDA) FROM ITEMRETORNO")).toInt(), 1);

    principal = iniciarPrincipal();
    std::optional<report::Document> documento;
    screens::TFrmTelaRelatorioRetorno relatorio;
    relatorio.codPedido = codigo;
    relatorio.codRetorno = retornos[0][0].toInt();
    relatorio.mostrar = [&](const report::Document &d) { documento = d; };
    ASSERT_TRUE(relatorio.preparaRelatorio()) << mensagens.mostradas.value(0).join(u'|').toStdString();
    ASSERT_TRUE(documento);
    const QStringList linhas = documento->lines(1, report::Band::Kind::Detail);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas[0].contains(QStringLiteral(" 2 1 "))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[0].endsWith(distribuidor::RespostaExterna::DescricaoFalta)) << linhas[0].toStdString();
    encerrar(principal);
    servidor.parar();
}

} // namespace

/*
 * Runs the upkeep of the local database at start-up and leaves the window ready to connect.
 * ManutBasededados drives it: it reads dates and flags from Configuracao, does some steps on each
 * run and others once a day, then decides whether a connection should follow. The daily part is
 * marked done in advance, and a failing step sets the mark back to yesterday so that the next
 * start tries again. adicionarRegistrosDefault fills in the placeholder rows and leaves its
 * failure reason in erroRegistrosDefault for the caller. The module version list is written on
 * request, and its errors travel up as exceptions instead of being shown here.
 */
#include "app/principal/Principal.h"

#include "app/principal/VisaoPrincipal.h"
#include "control/productprices/PrecoProdutos.h"
#include "core/ErrorText.h"
#include "core/RegionalFormat.h"
#include "core/Win1252.h"
#include "foundation/entidades/Entidade.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "model/billingtypes/TipoFaturamentos.h"
#include "model/categorias/Categorias.h"
#include "model/clientes/Clientes.h"
#include "model/company/Company.h"
#include "model/filiais/Filiais.h"
#include "model/orderstatus/StatusPedido.h"
#include "model/pedidos/Pedidos.h"
#include "model/pricegroup/GrupoPrecos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/representantes/Representantes.h"
#include "model/similares/Similares.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Stands for "no date" in the rows written below, where a real date would mislead.
const QDate SemData{1900, 1, 1};

// Regional short format, used for the maintenance date in the configuration; the verification date
// uses a fixed format instead.
QString dataCurta(const QDate &d)
{
    return core::RegionalFormat::current().formatDate(d);
}

// A step of the placeholder rows that could not be done.
[[noreturn]] void falhou(const char *tabela)
{
    throw Utils::Erro(QStringLiteral("Não foi possível adicionar o registro default da tabela ") + QLatin1String(tabela));
}

// The model calls report failure with a negative number. Zero passes, so a caller that must tell
// "not found" from "found" has to test for it separately.
void exigir(int resultado, const char *tabela)
{
    if (resultado < 0)
        falhou(tabela);
}

// Windows-style path: "\" separators, doubled ones collapsed.
QString caminhoWindows(QString caminho)
{
    caminho.replace(u'/', u'\\');
    // One pass is not enough for longer runs: three separators become two after the first replace
    // and one after the second.
    while (caminho.contains(QStringLiteral("\\\\")))
        caminho.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return caminho;
}

// The system-parameter row, with its defaults when there is none.
void garantirSysParams()
{
    PrecoProduto preco;
    // Negative means the read failed, zero means there is no row. Keeping the two apart stops a
    // read error from being answered with a write of defaults.
    const int linhas = preco.readSysParams();
    if (linhas < 0)
        throw Utils::Erro(QStringLiteral("Não foi possível ler os parâmetros do sistema (SYSPARAM)"));
    if (linhas == 0) {
        preco.defaultSysParams();
        if (preco.writeSysParams() < 0)
            throw Utils::Erro(QStringLiteral("Não foi possível gravar os parâmetros do sistema (SYSPARAM)"));
    }
}

// Adds one placeholder payment condition unless its code is already there, so repeated calls are
// harmless. A failed lookup is not told apart from a missing row: it goes on to the insert, whose
// own result is then checked.
void garantirFormaDeCompra(int codigo, const QString &descricao)
{
    FormadeCompra forma;
    if (forma.dadosFormadeCompra(codigo) > 0)
        return;
    const QDate hoje = QDate::currentDate();
    forma.setCodFormadeCompra(codigo);
    forma.setCodFormadeCompraFornec(QString::number(codigo));
    forma.setDescricao(descricao);
    forma.setTipoFormaDeCompra(tfcSentinela);
    forma.setSenhaContrato(QStringLiteral(" "));
    forma.setDescontoPadraoComercial(core::Money());
    forma.setDescontoPadraoFinanceiro(core::Money());
    forma.setTipoDesconto(0);
    forma.setFiltroProdutos(0);
    forma.setCorExibicao(QStringLiteral("00000000"));
    forma.setDataInicial(hoje);
    // The validity starts today and is fixed when the row is created; later runs find the row and
    // do not extend it.
    forma.setDataFinal(hoje.addDays(365));
    forma.setPrazoMaximoComercial(0);
    forma.setPrazoMaximoFinanceiro(0);
    forma.setDataAtualizacao(QDateTime(SemData, QTime(0, 0)));
    // Runs before the insert so that a failure with type 0 is reported under its own table name,
    // not as a failure of FORMADECOMPRA.
    exigir(forma.existeTipoFormadeCompra(0), "TIPOFORMADECOMPRA");
    exigir(forma.adicionarFormadeCompra(), "FORMADECOMPRA");
}

} // namespace

// Reads year, month and day from fixed positions 0-3, 5-6 and 8-9. Separators are not checked and
// text after the day is ignored: "2024-03-15 10:20" gives 15 March 2024. Short text, non-digits
// and impossible dates such as "2024-02-30" give nullopt.
std::optional<QDate> Principal::converteData(const QString &texto)
{
    bool a = false, m = false, d = false;
    const int ano = texto.mid(0, 4).toInt(&a);
    const int mes = texto.mid(5, 2).toInt(&m);
    const int dia = texto.mid(8, 2).toInt(&d);
    const QDate data(ano, mes, dia);
    if (!a || !m || !d || !data.isValid())
        return std::nullopt;
    return data;
}

void Principal::ManutBasededados()
{
    // All dates and flags used below live in the configuration, so without one there is nothing to
    // decide on.
    if (!configuracao)
        return;
    Configuracao &c = *configuracao;
    const QDate hoje = QDate::currentDate();
    const QDate ontem = hoje.addDays(-1);
    // A blank load date is a normal state, not an error: it is replaced by 1900-01-01 below, which
    // parses, so the warning about a bad date stays silent.
    const bool semCarga = c.DATAATUCARGA.trimmed().isEmpty();

    // An unreadable load date counts as a date other than today.
    const std::optional<QDate> dataCarga = converteData(semCarga ? QStringLiteral("1900-01-01") : c.DATAATUCARGA.trimmed());
    if (!dataCarga)
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Não possível converter a data de atualização da base da dados!") + CRLF
                            + QStringLiteral("Motivo: '") + c.DATAATUCARGA + QStringLiteral("' is not a valid date"),
                        caption);

    // An empty or unreadable date falls back to yesterday, which makes the daily part run. The old
    // value must be read here because the next statement overwrites it with today.
    const QDate ultimaManutencao =
        core::RegionalFormat::current().parseDate(c.DATAULTIMAMANUTENCAO.trimmed(), u"dd/MM/yyyy").value_or(ontem);
    // Set to today in advance; the failing steps below put yesterday back before the final Gravar.
    c.DATAULTIMAMANUTENCAO = dataCurta(hoje);

    if (c.GRAVARARQUIVOVERSOES == u"SIM") {
        verificaVersaoModulos();
        // Reached only when the list was written. An exception leaves this method first, so the
        // request stays at SIM.
        c.GRAVARARQUIVOVERSOES = QStringLiteral("NAO");
        c.Gravar();
    }

    if (!c.ERRORFILENAME.trimmed().isEmpty()) {
        const QFileInfo erro(platform::toNative(c.ERRORFILENAME.trimmed()));
        // Handles a configured error file whose folder no longer exists: the file name is kept and
        // the folder becomes DIR2. With DIR2 "D:\App", "C:\Old\erro.txt" turns into
        // "D:\App\erro.txt".
        if (!erro.dir().exists()) {
            const QString nome = QString(c.ERRORFILENAME).replace(u'\\', u'/').section(u'/', -1);
            c.ERRORFILENAME = caminhoWindows(c.DIR2 + QStringLiteral("\\") + nome);
            c.DISCADOR_PRG = caminhoWindows(platform::shortPath(platform::programFolder()) + QStringLiteral("\\FerroloW.exe"));
            // The dialler option embeds the error file path, so it has to be rebuilt after
            // ERRORFILENAME changes; otherwise the two would point to different files.
            c.DISCADOR_OPT = QStringLiteral("-BLOQ -ERRO=") + c.ERRORFILENAME;
            c.Gravar();
        }
    }

    {
        // Runs at each start, outside the daily part. A failure here is shown but does not touch
        // the maintenance date, since the next start repeats the step anyway.
        Utils::ProgressSink &painel = m_visao.painelImportar();
        const QString anterior = painel.text();
        m_visao.mostrarPainelImportar(true);
        painel.setText(QStringLiteral("Executando remoção de pedidos inválidos..."));
        try {
            Pedido().removerPedidosSemItens();
        } catch (const std::exception &e) {
            Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), caption);
        }
        painel.setText(anterior);
        m_visao.mostrarPainelImportar(false);
    }

    // Compares for difference, not for age, so a stored date later than today also triggers the
    // daily part.
    if (ultimaManutencao != hoje) {
        Utils::ProgressSink &rotulo = m_visao.painelManutencao();
        Utils::ProgressSink &barra = m_visao.barraManutencao();
        m_visao.mostrarPainelManutencao(true);

        // Fixed format, so the text comparison below does not change with the regional settings.
        const QString hojeTexto = hoje.toString(QStringLiteral("dd/MM/yyyy"));
        // The removal keeps a date of its own. If another step fails and the daily part runs again
        // on the same day, this one is skipped because it already succeeded.
        if (c.DATAULTIMAVERIFICACAO != hojeTexto) {
            m_visao.cursorEspera(true);
            rotulo.setText(QStringLiteral("Executando remoção de registros antigos ..."));
            barra.setPosition(20);
            try {
                Entidade().remocaoParametrizadaSAP();
                c.DATAULTIMAVERIFICACAO = hojeTexto;
                // Saved at once, so that a later failure or an abrupt end does not make the
                // removal run again today.
                c.Gravar();
            } catch (const std::exception &e) {
                c.DATAULTIMAMANUTENCAO = dataCurta(ontem);
                Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), caption);
            }
            m_visao.cursorEspera(false);
        }

        // Comes before the price step. adicionarRegistrosDefault makes the same call later, which
        // then finds the row and writes nothing.
        try {
            garantirSysParams();
        } catch (const std::exception &e) {
            c.DATAULTIMAMANUTENCAO = dataCurta(ontem);
            Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), caption);
        }

        // Skipped while no load was ever recorded. The flag drops to 0 only after success, so a
        // failed rebuild is tried again in the next daily run.
        if (c.REFAZERPRECOPRODUTO == 1 && !semCarga) {
            barra.setPosition(50);
            rotulo.setText(QStringLiteral("Gerando dicionário de preços..."));
            try {
                PrecoProduto().atualizaPrecoProdutoSAP();
                c.REFAZERPRECOPRODUTO = 0;
            } catch (const std::exception &e) {
                c.DATAULTIMAMANUTENCAO = dataCurta(ontem);
                Utils::ExibeMsg(QStringLiteral("ERRO"),
                                QStringLiteral("O seguinte problema ocorreu ao tentar atualizar o dicionário de preços:")
                                    + CRLF + core::errorText(e),
                                QStringLiteral("Atualizando dicionário de preços!"));
            }
            c.Gravar();
        }

        barra.setPosition(30);
        rotulo.setText(QStringLiteral("Verificando registros default..."));
        // adicionarRegistrosDefault has already shown its own message; this one adds the advice on
        // regional settings and repeats the reason.
        if (!adicionarRegistrosDefault()) {
            c.DATAULTIMAMANUTENCAO = dataCurta(ontem);
            Utils::ExibeMsg(
                QStringLiteral("ERRO"),
                QStringLiteral("Não foi possível adicionar os registros default necessários para o funcionando da base de dados!")
                    + CRLF
                    + QStringLiteral("Verifique nas Configurações Regionais do Windows: Separador de data como \"/\" e "
                                     "separador de casas decimais como \",\"!")
                    + CRLF + QStringLiteral("Motivo: ") + erroRegistrosDefault + CRLF + CRLF
                    + QStringLiteral("Dúvidas, entre em contato com o responsável pelo suporte técnico!"),
                caption);
        }

        barra.setPosition(100);
        m_visao.mostrarPainelManutencao(false);
        // Stores whichever maintenance date survived: today if all went well, yesterday if a step
        // failed.
        c.Gravar();
    }

    // With this warning set the answer is already in cargaCompletaAceita, so the user is not asked
    // again here. The question about orders is switched off whether or not the load was accepted.
    if (c.cargaExpiradaAviso) {
        if (c.cargaCompletaAceita)
            conectarAoIniciar = true;
        perguntarPedidosAoConectar = false;
    } else if (c.APAGARDB == u"0" && c.APAGARBANCOATUALIZACAOAUTOMATICA == 0 && c.ERROCONEXAOPEDIDO == 0
               && (semCarga || !dataCarga || *dataCarga != hoje)) {
        // Asked only when the three state fields are zero and the load is not from today. A
        // refusal leaves both connection flags as they were.
        if (Utils::messageSink().askYesNo(
                QStringLiteral("         Caro cliente, sua base de dados está desatualizada!") + CRLF + CRLF
                    + QStringLiteral("Deseja efetuar uma nova conexão para atualizar a base de dados?"),
                QStringLiteral("Banco desatualizado"))) {
            perguntarPedidosAoConectar = false;
            conectarAoIniciar = true;
        }
    }

    m_visao.trazerParaFrente();
}

void Principal::verificaVersaoModulos()
{
    Utils::ProgressSink &rotulo = m_visao.painelManutencao();
    const QString anterior = rotulo.text();
    m_visao.mostrarPainelManutencao(true);
    rotulo.setText(QStringLiteral("Verificando versão dos módulos..."));
    // Shared by the normal and the failing exit, so the panel does not stay open with this text
    // when the list cannot be written.
    const auto restaurar = [&] {
        rotulo.setText(anterior);
        m_visao.mostrarPainelManutencao(false);
    };
    try {
        escreverVersoesArq();
    } catch (...) {
        restaurar();
        throw;
    }
    restaurar();
}

void Principal::escreverVersoesArq()
{
    Utils::ProgressSink &barra = m_visao.barraManutencao();
    try {
        const QString pasta = platform::programFolder();
        QString caminho = platform::findFileCaseInsensitive(pasta, QStringLiteral("VersoesArq.txt"));
        // The name is appended without a separator, so programFolder must end with one.
        if (caminho.isEmpty())
            caminho = pasta + QStringLiteral("VersoesArq.txt");
        // Opening for append would create a missing file; this check makes its absence an error
        // instead.
        if (!QFileInfo(caminho).isFile())
            throw Utils::Erro(QStringLiteral("Arquivo não encontrado: ") + caminho);
        QFile arquivo(caminho);
        // Append keeps what the file already holds, so each run adds its lines after the earlier
        // ones.
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
            throw Utils::Erro(arquivo.errorString());
        const auto linha = [&](const QString &texto) {
            if (arquivo.write(core::toWin1252(texto + CRLF)) < 0)
                throw Utils::Erro(arquivo.errorString());
        };

        EntidadeGenerica entidade;
        QString versaoInterna;
        entidade.retornaVersaoInternaDB(versaoInterna);
        linha(QStringLiteral("QUILLOTRADB.ZIP=") + versaoInterna);

        // The method can also be called without a configuration; the package folder then comes
        // from the global setting.
        const QString bpl = configuracao ? configuracao->DIRETORIOBPL : Utils::diretorioBpl;
        const QString pastaPacotes = platform::toNative(bpl.trimmed() + QStringLiteral("\\"), pasta);
        const QStringList pacotes = platform::listFiles(pastaPacotes, QStringLiteral("_*.bpl"));
        if (pacotes.isEmpty())
            throw Utils::Erro(QStringLiteral("Nenhum módulo encontrado, nenhuma versão será gravada!"));

        const int total = int(pacotes.size());
        barra.setMaximum(total);
        int decimoAnterior = 0;
        for (int i = 0; i < total; ++i) {
            const QString nome = QFileInfo(pacotes.at(i)).fileName();
            const QString versao = Utils::extraiVersao(nome);
            if (!versao.isEmpty())
                linha(nome + u'=' + versao);
            // Moves the bar only when another tenth is complete, at most ten times however many
            // packages there are. With 25 packages the first move is at the third: 3 * 10 / 25 =
            // 1. The empty-list check above keeps total from being zero.
            const int decimo = (i + 1) * 10 / total;
            if (decimo != decimoAnterior) {
                decimoAnterior = decimo;
                barra.setPosition(i + 1);
            }
        }
        arquivo.close();
        // ManutBasededados uses the same bar on a scale of 100, so the package count must not
        // remain as its maximum, here or in the failure path.
        barra.setMaximum(100);
        barra.setPosition(0);
    } catch (const std::exception &e) {
        barra.setMaximum(100);
        barra.setPosition(0);
        throw Utils::Erro(QStringLiteral("Erro gerando arquivo de versões!") + CRLF + core::errorText(e) + CRLF
                          + QStringLiteral("Entre em contato com o responsável pelo suporte técnico!"));
    }
}

// Looks up each placeholder row and adds it if absent, so it can run again after a partial failure
// and fill in what is left. The first failure ends the sequence, and the steps after it are not
// tried.
bool Principal::adicionarRegistrosDefault()
{
    erroRegistrosDefault.clear();
    m_visao.cursorEspera(true);
    try {
        garantirSysParams();

        garantirFormaDeCompra(-1, QStringLiteral("SELECIONE UMA CONDIÇÃO DE PAGAMENTO"));
        garantirFormaDeCompra(-2, QStringLiteral("DIGITAR CONDIÇÃO"));

        Categoria categoria;
        if (categoria.recuperaCategoria(-1) <= 0) {
            categoria.setCodCategoria(-1);
            categoria.setCodCategoriaFornec(QStringLiteral("-1"));
            categoria.setNomeCategoria(QStringLiteral("Todos os produtos"));
            categoria.setDescricao(QStringLiteral("Todos os produtos"));
            categoria.setDataAtualizacao(QDateTime::currentDateTime());
            exigir(categoria.adicionarCategoria(), "CATEGORIA");
        }

        Representante representante;
        if (representante.buscarRepresentante(-1) <= 0) {
            representante.setCodRepresentante(-1);
            representante.setCodRepresentanteFornec(QStringLiteral("-1"));
            representante.setNome(QStringLiteral("Nenhum"));
            representante.setTelefone(QStringLiteral("Nenhum"));
            representante.setEmail(QStringLiteral("Nenhum"));
            representante.setDataAtualizacao(QDateTime::currentDateTime());
            exigir(representante.adicionar(), "REPRESENTANTE");
        }

        Cliente cliente;
        // Here a negative lookup result stops the sequence at once, unlike the tests with <= 0
        // above, which go on to the insert.
        const int clientes = cliente.recuperarCliente(-1);
        exigir(clientes, "CLIENTE");
        if (clientes == 0) {
            // Built in a fresh object, so nothing the lookup may have left in the first one can
            // reach the new row.
            Cliente novo;
            novo.setNome(QStringLiteral("SELECIONE UM CLIENTE"));
            exigir(novo.adicionarCliente(), "CLIENTE");
        }

        Company company;
        const int companies = company.recuperarCompany(-1);
        exigir(companies, "COMPANY");
        if (companies == 0) {
            company.setCodCompany(-1);
            company.setCompany(QStringLiteral("Nenhum"));
            company.setNumContrato(QStringLiteral("-1"));
            company.setBlock(-1);
            company.setNoSpy(-1);
            company.setAnexo(-1);
            company.setDataAtualizacao(QDateTime::currentDateTime());
            exigir(company.adicionarCompany(), "COMPANY");
        }

        GrupoPrecos grupo;
        if (grupo.dadosGrupoPreco(-1) <= 0) {
            grupo.setCodGrupoPreco(-1);
            grupo.setCodGrupoPrecoFornec(QStringLiteral("-1"));
            grupo.setAliquota(core::Money::fromInteger(1));
            grupo.setDataAtualizacao(QDateTime::currentDateTime());
            exigir(grupo.adcionarGrupoPreco(), "GRUPOPRECO");
        }

        Filial filial;
        if (filial.dadosFilial(-1) <= 0) {
            filial.setCodFilial(-1);
            filial.setCodFilialFornec(QStringLiteral("-1"));
            // The branch refers to company -1 and, below, to price group -1. Both are added
            // earlier in this method, and that order must be kept.
            filial.setCodCompany(-1);
            filial.setNome(QStringLiteral("SELECIONE UMA FILIAL"));
            filial.setCnpj(QStringLiteral("-1"));
            filial.setSistemaFaturamento(-1);
            filial.setBloqInterestadual(-1);
            filial.setCodGrupoPreco(-1);
            exigir(filial.adcionarFilial(), "FILIAL");
        }

        TipoFaturamento tipo;
        if (tipo.recuperarTipoFaturamento(-1) <= 0) {
            tipo.setCodTipoFaturamento(-1);
            tipo.setDescricao(QStringLiteral("SELECIONE UMA CLASSE DE CONDIÇÃO"));
            tipo.setCodTipoFaturamentoFornec(QStringLiteral("-1"));
            tipo.setDataDesativacao(SemData);
            tipo.setDataAtualizacao(QDateTime(SemData, QTime(0, 0)));
            exigir(tipo.adicionarTipoFaturamento(), "TIPOFATURAMENTO");
        }

        Similar similar;
        // The placeholder code is 0 here, not -1 as in most of the tables above.
        const int similares = similar.dadosSimilar(0);
        exigir(similares, "SIMILAR");
        if (similares == 0) {
            similar.setCodSimilar(0);
            similar.setCodSimilarFornec(QStringLiteral("0"));
            similar.setDescricao(QStringLiteral("Nenhum"));
            similar.setDataAtualizacao(QDateTime::currentDateTime());
            exigir(similar.adicionarSimilar(), "SIMILAR");
        }

        // No result is tested, so this step counts as failed only if it throws.
        StatusPedido().criaStatusDefault();
    } catch (const std::exception &e) {
        erroRegistrosDefault = core::errorText(e);
        // Restored before the message, so the user does not answer it under a wait cursor.
        m_visao.cursorEspera(false);
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Ocorreu o seguinte erro ao fazer a atualização na base de dados:") + CRLF
                            + erroRegistrosDefault,
                        QStringLiteral("Manutenção na base de dados"));
        return false;
    }
    m_visao.cursorEspera(false);
    return true;
}

} // namespace app

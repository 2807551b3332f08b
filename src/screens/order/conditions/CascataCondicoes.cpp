/*
 * Fills the linked lists of an order's commercial conditions and decides which row each one starts
 * on. A chosen row goes through escolhido() to its check method, which remembers the key and loads
 * the next list. That load resets the levels it makes stale, looks for a preferred row and lets
 * aplicar() place the cursor, which may call escolhido() again. One choice can therefore run down
 * to the payment condition inside a single nested call, so remembered keys must be set before the
 * next load starts. The view is told after each list change.
 */
#include "screens/order/conditions/CascataCondicoes.h"

#include "foundation/utils/Text.h"

#include <algorithm>
#include <optional>

namespace condicoes {

namespace {

// The destination is keyed by CODPROMOCAO. The default serves the payment condition, matching the
// default of lista(), so the two switches must stay in step.
const char *campoChave(Caixa c)
{
    switch (c) {
    case Caixa::Cliente: return "CODCLIENTE";
    case Caixa::FilialDestino: return "CODPROMOCAO";
    case Caixa::Filial: return "CODFILIAL";
    case Caixa::ClasseCondicao: return "CODTIPOFATURAMENTO";
    default: return "CODFORMADECOMPRA";
    }
}

// Gives -1 for a closed or empty list, a missing field or a null, the same number the placeholder
// row carries. Callers that must tell "no list" from "nothing chosen" test isActive() first.
int inteiro(const ds::DataSet &lista, const char *campo)
{
    if (!lista.isActive() || lista.isEmpty())
        return -1;
    const int i = lista.fieldIndex(QString::fromLatin1(campo));
    const ds::Row r = lista.current();
    return i < 0 || r.isNull(i) ? -1 : r.asInteger(i);
}

QString textoAtual(const ds::DataSet &lista, const char *campo)
{
    if (!lista.isActive() || lista.isEmpty())
        return {};
    const int i = lista.fieldIndex(QString::fromLatin1(campo));
    const ds::Row r = lista.current();
    return i < 0 || r.isNull(i) ? QString() : r.asString(i);
}

bool vazia(const ds::DataSet &lista) { return !lista.isActive() || lista.isEmpty(); }

// The field is tested first, so a list without that column counts as "not found" and locate() is
// not called.
bool localiza(ds::DataSet &lista, const char *campo, int valor)
{
    return lista.fieldIndex(QString::fromLatin1(campo)) >= 0
           && lista.locate(QString::fromLatin1(campo), ds::Value(qint64(valor)));
}

// Rewinds first, so the result does not depend on where a failed search left the cursor.
void segunda(ds::DataSet &lista)
{
    lista.first();
    lista.next();
}

} // namespace

CascataCondicoes::CascataCondicoes(const PoliticaCascata &politica, VisaoCondicoes &visao, FonteCondicoes &fonte)
    : m_p(politica), m_v(visao), m_fonte(fonte)
{
}

ds::DataSet &CascataCondicoes::lista(Caixa caixa)
{
    switch (caixa) {
    case Caixa::Cliente: return cdsCliente;
    case Caixa::FilialDestino: return cdsPromocao;
    case Caixa::Filial: return cdsFilial;
    case Caixa::ClasseCondicao: return cdsTipoFaturamento;
    default: return cdsTv;
    }
}

// The cast only reaches the non-const lista(); inteiro() takes the list by const reference and
// just reads it.
int CascataCondicoes::chave(Caixa caixa) const
{
    return inteiro(const_cast<CascataCondicoes *>(this)->lista(caixa), campoChave(caixa));
}

// While the form is not showing the cascade still picks rows and loads lists; only focus and
// drop-down are skipped.
void CascataCondicoes::focarEAbrir(Caixa caixa)
{
    if (!exibindo)
        return;
    m_v.focar(caixa);
    m_v.abrirLista(caixa);
}

void CascataCondicoes::mostrarDigitada()
{
    m_v.setVisivel(Caixa::CondicaoDigitada, true);
    m_v.setVisivel(Caixa::CondicaoPagamento, false);
    if (exibindo)
        m_v.focar(Caixa::CondicaoDigitada);
}

// The payment check is virtual, so a form's override is reached from here too. The typed box has
// no list and does nothing.
void CascataCondicoes::escolhido(Caixa caixa)
{
    switch (caixa) {
    case Caixa::Cliente: verificaCliente(); break;
    case Caixa::FilialDestino: verificaFilialDestino(); break;
    case Caixa::Filial: verificaFilial(); break;
    case Caixa::ClasseCondicao: verificarClasseDeCondicao(); break;
    case Caixa::CondicaoPagamento: verificarCondicaoPagamento(); break;
    default: break;
    }
}

// ---- Picking the row of a loaded list ----------------------------------------

bool CascataCondicoes::localizarPreferida(Caixa caixa, const RegraLista &regra, bool &usada)
{
    if (m_p.preferenciasSoEmEdicao && !emEdicao())
        return false;
    ds::DataSet &l = lista(caixa);
    const int linhas = l.recordCount();
    // Keys below 1 mean nothing is stored. A stored 42 that is absent from the list returns false
    // but still leaves usada true.
    const auto configurada = [&](int valor) {
        if (valor < 1)
            return false;
        usada = true;
        return localiza(l, campoChave(caixa), valor);
    };
    const auto valorConfigurado = [&] {
        switch (caixa) {
        case Caixa::Cliente: return preferencias.cliente;
        case Caixa::Filial: return preferencias.filial;
        case Caixa::ClasseCondicao: return preferencias.classe;
        default: return preferencias.condicao;
        }
    };
    // Needs clienteSel, which verificaCliente() sets before loading the destinations. With sempre
    // the look-up runs even when no branch is stored.
    const auto tipoDaFilial = [&](bool sempre) {
        if (!sempre && preferencias.filial < 1)
            return false;
        usada = true;
        const int padrao = m_fonte.filialPadrao(clienteSel, preferencias.filial);
        const QString tipo = padrao == 1   ? QStringLiteral("NORMAL")
                             : padrao == 0 ? QStringLiteral("ESPECIAL")
                                           : QStringLiteral("NAO ENCONTRADA");
        return l.locate(QStringLiteral("DESCRICAO"), ds::Value(tipo));
    };
    switch (regra.preferida) {
    case Preferida::Nenhuma:
        return false;
    case Preferida::Configurada:
        return configurada(valorConfigurado());
    case Preferida::TipoDaFilial:
        return tipoDaFilial(false);
    case Preferida::TipoDaFilialOuNormal:
        if (tipoDaFilial(false) || localiza(l, "CODPROMOCAO", 1))
            return true;
        if (linhas < 2)
            return false;
        segunda(l);
        return true;
    case Preferida::TipoDaFilialOuSegunda:
        if (tipoDaFilial(false))
            return true;
        // With three rows, no stored branch and no typed code this gives up and the row-count rule
        // decides; with a stored branch whose kind is not listed, usada is true and the second row
        // is taken.
        if (linhas < 2 || (!usada && preferencias.condicaoTextual.isEmpty()))
            return false;
        segunda(l);
        return true;
    case Preferida::FixaOuConfigurada:
        // A match on "FIXA" leaves usada false, so it does not count as a stored preference for
        // the two-row disabling; the fallback to the stored class does.
        if (l.locate(QStringLiteral("DESCRICAO"), ds::Value(QStringLiteral("FIXA")), {.caseInsensitive = true}))
            return true;
        return configurada(preferencias.classe);
    case Preferida::ConfiguradaUmaVez:
        if (m_condicaoPreferidaUsada)
            return false;
        // Spent before the search, so a preference that is missing or not found is not tried
        // again. Nothing clears the flag during the object's life.
        m_condicaoPreferidaUsada = true;
        if (preferencias.condicao > 0)
            return configurada(preferencias.condicao);
        if (preferencias.condicao < 0 && !preferencias.condicaoTextual.isEmpty()) {
            usada = true;
            return localiza(l, campoChave(caixa), -2);
        }
        return false;
    case Preferida::Gravada:
        // Skips the "at least 1" test of configurada(), so a stored -1 can land on the placeholder
        // row.
        usada = true;
        return localiza(l, campoChave(caixa), valorConfigurado());
    case Preferida::TipoDaFilialSempre:
        if (!tipoDaFilial(true))
            segunda(l);
        return true;
    case Preferida::GravadaOuSegunda:
        usada = true;
        if (preferencias.condicao < 1) {
            segunda(l);
            return true;
        }
        return localiza(l, campoChave(caixa), preferencias.condicao);
    }
    return false;
}

// The list must have rows: with none, the index into porLinhas would be -1. Each loader returns on
// an empty list before calling this.
void CascataCondicoes::aplicar(Caixa caixa, const RegraLista &regra, bool achou, bool preferenciaUsada)
{
    ds::DataSet &l = lista(caixa);
    const int linhas = l.recordCount();
    const bool desabilitaDuas = linhas == 2
                                && (regra.desabilita == Desabilita::DuasLinhas
                                    || (regra.desabilita == Desabilita::DuasLinhasComPreferencia && preferenciaUsada));
    const auto seguir = [&] { escolhido(caixa); };
    // A single row ignores the preferred match and follows its row-count rule, unless
    // preferidaPrimeiro is set. seguir() comes last because it runs the levels below before
    // returning.
    if ((linhas != 1 || regra.preferidaPrimeiro) && achou) {
        m_v.listaAlterada(caixa);
        if (regra.desabilitaPreferida || (!regra.preferidaPrimeiro && desabilitaDuas))
            m_v.setHabilitado(caixa, false);
        seguir();
        return;
    }
    // Four or more rows share the last rule: 7 rows give min(7, 4) - 1 = 3, and 2 rows give index
    // 1.
    switch (regra.porLinhas[std::min(linhas, 4) - 1]) {
    case Passo::Focar:
        l.first();
        m_v.listaAlterada(caixa);
        if (exibindo)
            m_v.focar(caixa);
        break;
    case Passo::FocarEAbrir:
        l.first();
        m_v.listaAlterada(caixa);
        focarEAbrir(caixa);
        break;
    case Passo::FocarOuSeguir:
        l.first();
        m_v.listaAlterada(caixa);
        if (exibindo)
            m_v.focar(caixa);
        // On the placeholder the user is left in the box to choose; any other key locks the box
        // and goes on.
        if (chave(caixa) != -1) {
            m_v.setHabilitado(caixa, false);
            seguir();
        }
        break;
    case Passo::SeguirPrimeira:
        l.first();
        m_v.listaAlterada(caixa);
        seguir();
        break;
    case Passo::SeguirSegunda:
    case Passo::SeguirDigitada:
        // The typed-code row is searched only for SeguirDigitada; SeguirSegunda short-circuits to
        // the second row.
        if (regra.porLinhas[std::min(linhas, 4) - 1] == Passo::SeguirSegunda || !localiza(l, campoChave(caixa), -2))
            segunda(l);
        m_v.listaAlterada(caixa);
        if (desabilitaDuas)
            m_v.setHabilitado(caixa, false);
        seguir();
        break;
    case Passo::SeguirTerceira:
        segunda(l);
        l.next();
        m_v.listaAlterada(caixa);
        if (exibindo)
            m_v.focar(caixa);
        seguir();
        break;
    }
}

// ---- Loading ------------------------------------------------------------------

void CascataCondicoes::carregaClientes()
{
    // Runs before anything else because the form may fill preferencias here, and
    // localizarPreferida() reads them further down.
    aoCarregar(Caixa::Cliente);
    // NivelCliente also clears clienteSel; NivelDestino keeps it, so verificaCliente() can compare
    // the newly picked row with it. Either way the lists below are closed.
    setUltimosSelecionados(m_p.clientesEsquecemCliente ? NivelCliente : NivelDestino);
    m_v.setHabilitado(Caixa::Cliente, true);
    m_fonte.clientes(cdsCliente);
    m_v.listaAlterada(Caixa::Cliente);
    if (vazia(cdsCliente)) {
        if (m_p.clientesVaziosAbrem)
            focarEAbrir(Caixa::Cliente);
        return;
    }
    // With no fixed count, 5 customers give 5 visible rows and 20 give 8.
    m_v.setLinhasLista(Caixa::Cliente,
                       m_p.linhasClientes > 0 ? m_p.linhasClientes : std::min(8, cdsCliente.recordCount()));
    bool usada = false;
    const bool achou = localizarPreferida(Caixa::Cliente, m_p.cliente, usada);
    aplicar(Caixa::Cliente, m_p.cliente, achou, usada);
}

void CascataCondicoes::carregaFilialDestino()
{
    aoCarregar(Caixa::FilialDestino);
    m_v.setHabilitado(Caixa::FilialDestino, true);
    // Clears destinoSel as well, so the row picked below differs from the remembered one and
    // verificaFilialDestino() goes on to load the branches.
    setUltimosSelecionados(NivelDestino);
    m_fonte.destinos(cdsPromocao, clienteSel);
    m_v.listaAlterada(Caixa::FilialDestino);
    if (vazia(cdsPromocao))
        return;
    bool usada = false;
    const bool achou = localizarPreferida(Caixa::FilialDestino, m_p.destino, usada);
    aplicar(Caixa::FilialDestino, m_p.destino, achou, usada);
}

void CascataCondicoes::carregaFilial()
{
    aoCarregar(Caixa::Filial);
    m_v.setHabilitado(Caixa::Filial, true);
    // Resets from the class level, not the branch level: under resetTrocaDestinoFilial,
    // NivelFilial would clear the destinoSel that verificaFilialDestino() has just set. Hence
    // filialSel is cleared by hand on the next line.
    setUltimosSelecionados(NivelClasse);
    filialSel = -1;
    // Without a customer no branches can be looked up, so the remembered choices are dropped and,
    // where the policy asks, the customer box reopens on its placeholder.
    if (clienteSel < 1) {
        clienteSel = destinoSel = classeSel = condicaoSel = -1;
        if (m_p.cliente.reabreNoMarcador && localiza(cdsCliente, "CODCLIENTE", -1)) {
            m_v.listaAlterada(Caixa::Cliente);
            focarEAbrir(Caixa::Cliente);
        }
        return;
    }
    m_fonte.filiais(cdsFilial, clienteSel);
    if (m_p.filtraFiliaisPeloDestino && cdsFilial.isActive()) {
        const int cod = cdsFilial.fieldIndex(QStringLiteral("CODFILIAL"));
        const int padrao = cdsFilial.fieldIndex(QStringLiteral("FILIALPADRAO"));
        const int destino = inteiro(cdsPromocao, "CODPROMOCAO");
        // With destination 1, rows whose FILIALPADRAO is 1 stay, along with the -1 placeholder; a
        // null is dropped. The values are captured by copy because the filter outlives this call,
        // so another destination needs a new load.
        cdsFilial.setFilter([cod, padrao, destino](const ds::Row &r) {
            return r.asInteger(cod) == -1 || (padrao >= 0 && !r.isNull(padrao) && r.asInteger(padrao) == destino);
        });
        cdsFilial.first();
    }
    m_v.listaAlterada(Caixa::Filial);
    if (vazia(cdsFilial))
        return;
    bool usada = false;
    const bool achou = localizarPreferida(Caixa::Filial, m_p.filial, usada);
    aplicar(Caixa::Filial, m_p.filial, achou, usada);
}

void CascataCondicoes::carregaClasseDeCondicao()
{
    aoCarregar(Caixa::ClasseCondicao);
    setUltimosSelecionados(NivelClasse);
    m_fonte.classes(cdsTipoFaturamento, clienteSel, filialSel);
    m_v.listaAlterada(Caixa::ClasseCondicao);
    if (vazia(cdsTipoFaturamento)) {
        // Locks the payment box too, since it has nothing to load from without a class. The block
        // after the return unlocks both when a later load finds rows.
        if (m_p.classesVaziasDesabilitam) {
            m_v.setHabilitado(Caixa::ClasseCondicao, false);
            m_v.setHabilitado(Caixa::CondicaoPagamento, false);
        }
        return;
    }
    if (m_p.classesVaziasDesabilitam) {
        m_v.setHabilitado(Caixa::ClasseCondicao, true);
        m_v.setHabilitado(Caixa::CondicaoPagamento, true);
    }
    bool usada = false;
    const bool achou = localizarPreferida(Caixa::ClasseCondicao, m_p.classe, usada);
    aplicar(Caixa::ClasseCondicao, m_p.classe, achou, usada);
}

void CascataCondicoes::carregarCondicaoPagamento()
{
    aoCarregar(Caixa::CondicaoPagamento);
    setUltimosSelecionados(NivelCondicao);
    // The list is shown before a row is picked, because picking the typed-code row makes
    // verificarCondicaoPagamento() swap the boxes again; the other order would undo that swap.
    m_v.setVisivel(Caixa::CondicaoPagamento, true);
    m_v.setVisivel(Caixa::CondicaoDigitada, false);
    // Uses the description of the current destination row, so the destination list must still be
    // open and positioned here.
    m_fonte.condicoes(cdsTv, clienteSel, filialSel, classeSel, textoAtual(cdsPromocao, "DESCRICAO"));
    m_v.listaAlterada(Caixa::CondicaoPagamento);
    if (vazia(cdsTv))
        return;
    bool usada = false;
    const bool achou = localizarPreferida(Caixa::CondicaoPagamento, m_p.condicao, usada);
    aplicar(Caixa::CondicaoPagamento, m_p.condicao, achou, usada);
}

// ---- Choices --------------------------------------------------------------------

void CascataCondicoes::verificaCliente()
{
    const int c = chave(Caixa::Cliente);
    if (c > 0) {
        if (m_p.soQuandoMuda && c == clienteSel)
            return;
        // Called before clienteSel changes, so the form can still see the previous customer. The
        // other checks keep the same order.
        aoEscolher(Caixa::Cliente, c);
        clienteSel = c;
        filialSel = -1;
        if (m_p.clienteLimpaAbaixo) {
            m_v.setTextoDigitado(QString());
            // The destination box is left out because carregaFilialDestino() enables it right
            // after; the branch box is enabled again by its own load.
            for (Caixa b : {Caixa::Filial, Caixa::ClasseCondicao, Caixa::CondicaoPagamento}) {
                m_v.setHabilitado(b, false);
                m_v.fecharLista(b);
            }
        }
        carregaFilialDestino();
    } else if (c == -1 || !m_p.soQuandoMuda) {
        // Reached with keys of 0 or below. Under soQuandoMuda only the -1 placeholder gets here
        // and other such keys are ignored.
        aoEscolher(Caixa::Cliente, c);
        clienteSel = -1;
        setUltimosSelecionados(m_p.nivelSemCliente);
    }
}

void CascataCondicoes::verificaFilialDestino()
{
    const int c = chave(Caixa::FilialDestino);
    // Key 0 is a real destination, unlike customers and branches, which start at 1. The comparison
    // with destinoSel applies whatever soQuandoMuda says.
    if (c >= 0 && c != destinoSel) {
        aoEscolher(Caixa::FilialDestino, c);
        destinoSel = c;
        if (m_p.destinoEsqueceClasse)
            classeSel = -1;
        carregaFilial();
    } else if (c == -1) {
        aoEscolher(Caixa::FilialDestino, c);
        destinoSel = -1;
        if (m_p.destino.reabreNoMarcador)
            focarEAbrir(Caixa::FilialDestino);
        // Closes the branch list and those below it, so the destination list just opened stays
        // open.
        setUltimosSelecionados(NivelFilial);
    }
}

void CascataCondicoes::verificaFilial()
{
    const int c = chave(Caixa::Filial);
    if (c < 1) {
        if (m_p.soQuandoMuda && c != -1)
            return;
        aoEscolher(Caixa::Filial, c);
        filialSel = -1;
        if (m_p.filial.reabreNoMarcador)
            focarEAbrir(Caixa::Filial);
        setUltimosSelecionados(NivelClasse);
        return;
    }
    if (m_p.soQuandoMuda && c == filialSel)
        return;
    aoEscolher(Caixa::Filial, c);
    filialSel = c;
    // Lets the same destination be chosen again: verificaFilialDestino() then sees a difference
    // and reloads the branches.
    if (m_p.filialEsqueceDestino)
        destinoSel = -1;
    carregaClasseDeCondicao();
}

void CascataCondicoes::verificarClasseDeCondicao()
{
    // A closed list would read as -1 and be handled as a choice of the placeholder.
    if (!cdsTipoFaturamento.isActive())
        return;
    const int c = chave(Caixa::ClasseCondicao);
    if (c >= 1) {
        if (m_p.soQuandoMuda && c == classeSel) {
            if (m_p.mesmaClasseRetomaPagamento)
                retomarPagamento();
            return;
        }
        aoEscolher(Caixa::ClasseCondicao, c);
        classeSel = c;
        if (!m_p.condicaoLembrada)
            condicaoSel = -1;
        // When the condition comes from the file, the cascade ends at the class and no payment
        // list is loaded.
        if (!lerCondicaoDoArquivo)
            carregarCondicaoPagamento();
    } else if (c == -1) {
        aoEscolher(Caixa::ClasseCondicao, c);
        classeSel = -1;
        if (m_p.classe.reabreNoMarcador)
            focarEAbrir(Caixa::ClasseCondicao);
        setUltimosSelecionados(NivelCondicao);
    }
}

// The same class chosen again: a list not loaded is loaded; the two
// placeholder rows take the typed-code row again; a longer list forgets the
// class and drops down on its placeholder.
void CascataCondicoes::retomarPagamento()
{
    if (vazia(cdsTv)) {
        carregarCondicaoPagamento();
        return;
    }
    if (cdsTv.recordCount() == 2) {
        localiza(cdsTv, campoChave(Caixa::CondicaoPagamento), -2);
        m_v.listaAlterada(Caixa::CondicaoPagamento);
        verificarCondicaoPagamento();
        return;
    }
    aoPedirEscolha(Caixa::CondicaoPagamento);
    m_v.setVisivel(Caixa::CondicaoDigitada, false);
    // With the class forgotten, choosing it once more reloads the payment list instead of coming
    // back here.
    classeSel = -1;
    localiza(cdsTv, campoChave(Caixa::CondicaoPagamento), -1);
    m_v.listaAlterada(Caixa::CondicaoPagamento);
    m_v.setVisivel(Caixa::CondicaoPagamento, true);
    if (exibindo) {
        m_v.abrirLista(Caixa::CondicaoPagamento);
        m_v.focar(Caixa::CondicaoPagamento);
    }
}

void CascataCondicoes::verificarCondicaoPagamento()
{
    const int c = chave(Caixa::CondicaoPagamento);
    // After a reset condicaoSel is -1, so under this policy picking the -1 placeholder returns at
    // once.
    if (m_p.pagamentoSoQuandoMuda && c == condicaoSel)
        return;
    condicaoSel = c;
    if (c == -2) {
        mostrarDigitada();
        // Only a blank box receives the stored code; text already typed is kept.
        if (m_v.textoDigitado().trimmed().isEmpty())
            m_v.setTextoDigitado(preferencias.condicaoTextual);
    } else if (c <= 0) {
        if (m_p.marcadorPagamentoDigita) {
            mostrarDigitada();
        } else {
            m_v.setVisivel(Caixa::CondicaoPagamento, true);
            m_v.setVisivel(Caixa::CondicaoDigitada, false);
            focarEAbrir(Caixa::CondicaoPagamento);
        }
    } else if (exibindo) {
        m_v.focar(Caixa::CondicaoPagamento);
    }
}

// Levels add up: 3 closes the branch, class and payment lists, while 5 closes the payment list
// alone. The customer list itself is not closed at any level; 1 only forgets the chosen customer.
void CascataCondicoes::setUltimosSelecionados(int nivel)
{
    const auto fecha = [this](Caixa caixa) {
        lista(caixa).close();
        m_v.fecharLista(caixa);
        m_v.listaAlterada(caixa);
    };
    if (nivel <= NivelCliente)
        clienteSel = -1;
    if (nivel <= NivelDestino) {
        fecha(Caixa::FilialDestino);
        (m_p.resetTrocaDestinoFilial ? filialSel : destinoSel) = -1;
    }
    // Levels 1 and 2 pass through both blocks and clear both keys, so the swap shows only at level
    // 3, where it forgets the destination and keeps the branch.
    if (nivel <= NivelFilial) {
        fecha(Caixa::Filial);
        (m_p.resetTrocaDestinoFilial ? destinoSel : filialSel) = -1;
    }
    if (nivel <= NivelClasse) {
        fecha(Caixa::ClasseCondicao);
        classeSel = -1;
    }
    if (nivel <= NivelCondicao) {
        fecha(Caixa::CondicaoPagamento);
        // condicaoLembrada protects the key only from a reset at exactly level 5; a change higher
        // up still forgets it.
        if (nivel < NivelCondicao || !m_p.condicaoLembrada)
            condicaoSel = -1;
        if (m_p.resetMostraLista) {
            m_v.setVisivel(Caixa::CondicaoDigitada, false);
            m_v.setVisivel(Caixa::CondicaoPagamento, true);
        }
    }
    aoReiniciar(nivel);
}

// ---- Checks and the stored choices ------------------------------------------------

bool CascataCondicoes::verificarOpcoes()
{
    const auto recusa = [this](const char *texto, std::optional<Caixa> caixa = std::nullopt) {
        m_v.aviso(QString::fromUtf8(texto));
        if (caixa)
            focarEAbrir(*caixa);
        return false;
    };
    if (!cdsCliente.isActive())
        return recusa("Nenhum cliente disponível!");
    if (chave(Caixa::Cliente) == -1)
        return recusa("Selecione um cliente!", Caixa::Cliente);
    if (!cdsFilial.isActive())
        return recusa("Nenhuma filial disponível!");
    if (chave(Caixa::Filial) == -1)
        return recusa("Selecione uma filial!", Caixa::Filial);
    if (!cdsPromocao.isActive())
        return recusa("Nenhuma filial de destino disponível!");
    if (inteiro(cdsPromocao, "CODFORMADECOMPRA") == -1)
        return recusa("Selecione uma filial de destino!", Caixa::FilialDestino);
    if (!cdsTipoFaturamento.isActive())
        return recusa("Nenhuma classe de condição disponível!");
    if (chave(Caixa::ClasseCondicao) == -1)
        return recusa("Selecione uma classe de condição!", Caixa::ClasseCondicao);

    if (lerCondicaoDoArquivo)
        return true;
    if (vazia(cdsTv))
        return recusa("Nenhuma condição de pagamento disponível!");
    // Where the payment list has a CODPROMOCAO column, that value decides instead of the key. A
    // result of -1 or -2 means no listed condition is chosen, so the typed code must be checked.
    const int linha = cdsTv.fieldIndex(QStringLiteral("CODPROMOCAO")) >= 0 ? inteiro(cdsTv, "CODPROMOCAO")
                                                                           : chave(Caixa::CondicaoPagamento);
    if (linha != -1 && linha != -2)
        return true;
    const QString digitado = m_v.textoDigitado().trimmed();
    const auto deVolta = [&] {
        if (linha == -2 || m_p.marcadorPagamentoDigita)
            mostrarDigitada();
        else
            focarEAbrir(Caixa::CondicaoPagamento);
        return false;
    };
    if (digitado.isEmpty()) {
        // The two forms spell the message differently.
        m_v.aviso(m_p.marcadorPagamentoDigita ? QStringLiteral("Digite um valor para a Condição de pagamento!")
                                              : QStringLiteral("Digite um valor para a condição de pagamento!"));
        return deVolta();
    }
    // condicaoValida() shows its own message, so a refused code only returns the user to the box;
    // deVolta() runs just in that case and yields false.
    return m_fonte.condicaoValida(chave(Caixa::Cliente), digitado) || deVolta();
}

Escolhas CascataCondicoes::escolhas() const
{
    Escolhas e;
    e.cliente = chave(Caixa::Cliente);
    e.filial = chave(Caixa::Filial);
    e.classe = chave(Caixa::ClasseCondicao);
    const int condicao = chave(Caixa::CondicaoPagamento);
    // Both placeholders, -1 and -2, are stored as -1. The typed code is filled in regardless of
    // the row chosen.
    e.condicao = condicao < 1 ? -1 : condicao;
    e.condicaoDigitada = Utils::acertaFormadeCompraDigitada(m_v.textoDigitado().trimmed());
    return e;
}

} // namespace condicoes

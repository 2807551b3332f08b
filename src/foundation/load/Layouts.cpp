/*
 * Turns the split fields of a data-load line into the columns of an import record. Constant arrays
 * give each table's columns in line order with the conversion for each, and the layouts array
 * joins them to a table name and its flags. A caller finds a layout by table name and hands it to
 * fillImportRecord with the line's fields and a record already in insert or edit state. Texts too
 * long for their column go to the thread's current TextCutCollector or, without one, to the log.
 */
#include "foundation/load/Layouts.h"

#include "core/RegionalFormat.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/utils/Messages.h"

namespace load {

namespace {

using C = Conversion;
// Short names for the conversions, so that each column below stays one compact pair of name and
// conversion.
constexpr C T = C::Text;
constexpr C I = C::Integer;
constexpr C IT = C::IntegerText;
constexpr C M = C::Money;
constexpr C F = C::Float;
constexpr C D = C::Date;
constexpr C H = C::Time;
constexpr C DT = C::DateTime;
constexpr C DZ = C::DateTimeOrZero;

// System entities
constexpr LoadColumn usuario[] = {
    {"CODUSUARIO", I}, {"NOMEUSUARIO", T}, {"SENHA", T}, {"TIPOUSUARIO", I}, {"DATAATUALIZACAO", DT},
    {"CODLICENCA", I}, {"NUMPROXPEDIDO", I}, {"REMOVIDO", I}, {"DIRETORIOPEDIDO", T}, {"DIRETORIORETORNOS", T},
};
// An entry's position is its field number in the line: CODCOMPANY reads field 0 and PREFIXUSER
// field 25. An entry added in the middle moves the columns after it to other fields, so the order
// here and in the load files must change together.
constexpr LoadColumn company[] = {
    {"CODCOMPANY", I}, {"COMPANY", T}, {"NUMCONTRATO", T}, {"RAZAOSOCIAL", T}, {"ENDERECO", T},
    {"BAIRRO", T}, {"CIDADE", T}, {"UF", T}, {"CEP", T}, {"CNPJ", T},
    {"INSCRICAOESTADUAL", T}, {"PREFIX", T}, {"DOMAIN", T}, {"LOGO", T}, {"BLOCK", I},
    {"ANEXO", I}, {"HASH", T}, {"CODSIZE", I}, {"INTERFACE", M}, {"MESTRE", M},
    {"USERCELULAR", M}, {"USERDIAL", M}, {"USERDIALMINUTO", M}, {"DATAATUALIZACAO", DT}, {"NOSPY", I},
    {"PREFIXUSER", T},
};
// CODLAYOUT and CODCOMPANY come after the update date and before the last text, so the codes of
// this line aren't grouped at its start.
constexpr LoadColumn programa[] = {
    {"CODPROGRAMA", I}, {"DESCRICAO", T}, {"DIRPEDIDO", T}, {"DIRTABELA", T}, {"DIRRESPOSTA", T},
    {"ARQPEDIDO", T}, {"ARQTABELA", T}, {"ARQRESPOSTA", T}, {"DATAATUALIZACAO", DT}, {"CODLAYOUT", I},
    {"CODCOMPANY", I}, {"ARQNOTAFISCAL", T},
};
constexpr LoadColumn relacionamento[] = {
    {"CODRELACIONAMENTO", I}, {"RELACIONAMENTOSQL", I}, {"CAMPOPESQUISA", T}, {"TABELAPESQUISA", T},
    {"CAMPORESULTADOPK", T}, {"CONSULTAIMPORTACAO", T}, {"CONSULTAEXPORTACAO", T}, {"DATAATUALIZACAO", DT},
};

// Orders, responses and their items (decimals always with ".")
constexpr LoadColumn pedido[] = {
    {"CODPEDIDO", I}, {"CODPEDIDOFORNEC", T}, {"CODSTATUSPEDIDO", I}, {"DATA", D}, {"HORAINICIAL", H},
    {"HORAFINAL", H}, {"VALORTOTAL", M}, {"CODTIPOFATURAMENTO", I}, {"CODTIPOFATURAMENTOFORNEC", T}, {"PESOTOTAL", M},
    {"INTERESTADUAL", I}, {"CODFORMACOMPRA", I}, {"CODCLIENTE", I}, {"CODFILIAL", I}, {"CODUSUARIO", I},
    {"DESCONTOTOTAL", M}, {"PRAZOESTIMADO", T}, {"IMP_CODPEDIDO", T}, {"IMP_NUMITENS", I}, {"IMP_UNIDADESPEDIDA", M},
    {"DATAATUALIZACAO", DT}, {"CODLAYOUT", I}, {"CODFILIALFORNEC", T}, {"CODFORMADECOMPRAFORNEC", T}, {"TIPODESCONTO", I},
    {"CODCLIENTEFORNEC", T}, {"FORMADECOMPRA", T}, {"TIPOFATURAMENTO", T}, {"NUMPEDIDO", I}, {"CODLICENCA", I},
};
// QUANTIDADE is converted as an integer, while weight, price and discount go through the money
// conversion, for which this layout fixes the separator.
constexpr LoadColumn itemPedido[] = {
    {"CODPEDIDO", I}, {"CODITEMPEDIDO", I}, {"PESO", M}, {"PRECO", M}, {"PRAZO", I},
    {"DESCONTO", M}, {"CODPRODUTO", I}, {"QUANTIDADE", I}, {"DATAATUALIZACAO", DT}, {"CODPRODUTOCLIENTE", T},
    {"CODPRODUTOFORNEC", T},
};
// DATA, HORAINICIAL and HORAFINAL are converted as full date-times here, whereas PEDIDO reads its
// columns of the same names as a date and two times; the entries can't be copied from one table to
// the other. None of the 52 columns is optional, so a response line must bring them all.
constexpr LoadColumn retorno[] = {
    {"CODPEDIDO", I}, {"CODRETORNO", I}, {"PESOTOTAL", M}, {"VALORTOTALPRODUTOS", M}, {"CODTIPOFATURAMENTO", I},
    {"CODFILIAL", I}, {"CODCLIENTE", I}, {"INTERESTADUAL", I}, {"DATA", DT}, {"HORAINICIAL", DT},
    {"CODFORMACOMPRA", I}, {"HORAFINAL", DT}, {"DESCRICAO", T}, {"CODUSUARIO", I}, {"INFORMACAOADICIONAL", T},
    {"DATAATUALIZACAO", DT}, {"NUMERONOTA", T}, {"CODTIPORETORNO", I}, {"IMP_ALIQUOTAICMS", M}, {"IMP_BASECALCULOICMS", M},
    {"IMP_BASEICMSSUBTRIBUTARIA", M}, {"IMP_CFOP", I}, {"IMP_DESCONTONOTA", M}, {"IMP_DESCONTOPRODUTO", M},
    {"IMP_DESCONTOVAREJO", M}, {"IMP_FRETE", M}, {"IMP_ICMSRETIDO", M}, {"IMP_IPI", M}, {"IMP_ITENSACEITOS", I},
    {"IMP_ITENSPEDIDOS", I}, {"IMP_ITENSREJEITADOS", I}, {"IMP_MODELONOTA", T}, {"IMP_NUMITENS", I},
    {"IMP_OUTRASDESPESAS", M}, {"IMP_REPASSEICMS", M}, {"IMP_SEGURO", M}, {"IMP_SERIENOTA", T}, {"IMP_TOTALICMS", M},
    {"IMP_UNIDADESACEITAS", I}, {"IMP_UNIDADESPEDIDAS", I}, {"IMP_UNIDADESREJEITADAS", I}, {"IMP_VALORERRADO", M},
    {"IMP_VALORICMS", M}, {"IMP_VALORISENTO", M}, {"IMP_VALORTOTALNOTA", M}, {"IMP_ALIQUOTABASECALCULOICMS", M},
    {"IMP_ALIQUOTAVALORICMS", M}, {"IMP_ALIQUOTACFOP", M}, {"IMP_ALIQUOTAICMSVALORISENTO", M},
    {"IMP_ALIQUOTAICMSVALORERRADO", M}, {"IMP_DATASAIDA", DT}, {"VALORTOTALPRODDESC", M},
};
// The lot number, quantity and expiry date come three times, for lots 1 to 3. None of these
// columns is optional, so a line for an item with a single lot must still hold the fields of the
// other two, 38 in all.
constexpr LoadColumn itemRetorno[] = {
    {"CODITEMRETORNO", I}, {"CODRETORNO", I}, {"QUANTIDADEATENDIDA", I}, {"PESO", M}, {"PRECO", M},
    {"PRECOLIQUIDO", M}, {"DESCONTO", M}, {"CODPRODUTO", I}, {"CODPRODUTOFORNEC", T}, {"QUANTIDADE", I},
    {"QUANTIDADEREJEITADA", I}, {"DESCRICAORETORNO", T}, {"DATAATUALIZACAO", DT}, {"IMP_ALIQUOTAICMS", M},
    {"IMP_ALIQUOTAIPI", M}, {"IMP_BASEICMSSUBTRIB", M}, {"IMP_BASEICMS", M}, {"IMP_CFOP", I},
    {"IMP_FLAGSUBTRIBUTARIA", I}, {"IMP_ICMSREPASSADO", M}, {"IMP_LISTAPOSITIVANEGATIVA", I},
    {"IMP_PERCENTUALDESCONTO", M}, {"IMP_PRAZOPRODUTO", I}, {"IMP_REPASSE", M}, {"IMP_VALORICMS", M},
    {"IMP_VALORIPI", M}, {"IMP_VALORTOTAL", M}, {"VALORPMC", M}, {"CODSTATUSITEMRETORNO", I},
    {"LOTEPRODUTO1", T}, {"QUANTIDADELOTE1", I}, {"VENCIMENTOLOTE1", DT}, {"LOTEPRODUTO2", T},
    {"QUANTIDADELOTE2", I}, {"VENCIMENTOLOTE2", DT}, {"LOTEPRODUTO3", T}, {"QUANTIDADELOTE3", I},
    {"VENCIMENTOLOTE3", DT},
};
constexpr LoadColumn statusPedido[] = {{"CODSTATUSPEDIDO", I}, {"DESCRICAO", T}, {"DATAATUALIZACAO", DT}};

// Catalogue
constexpr LoadColumn laboratorio[] = {
    {"CODLABORATORIO", I}, {"CODLABORATORIOFORNEC", T}, {"DESCRICAO", T}, {"REMOVIDO", I}, {"DATAATUALIZACAO", DT},
};
// CATEGORIA is the one layout registered with skipsBadLine: a line with fewer than its 6 fields,
// or with a value that can't be converted, makes fillImportRecord return -1 instead of throwing.
constexpr LoadColumn categoria[] = {
    {"CODCATEGORIA", I}, {"NOMECATEGORIA", T}, {"DESCRICAO", T}, {"DATAATUALIZACAO", DT}, {"REMOVIDO", I},
    {"CODCATEGORIAFORNEC", T},
};
// The two DateTimeOrZero columns are the credit's issue date and the payment date; the other dates
// of the title use the plain date-time conversion. Each name is looked up in the record exactly as
// spelled here, DATAEMISAOCREDITO included, so it must match the record's column.
constexpr LoadColumn titulo[] = {
    {"CODTITULO", I}, {"CODCLIENTE", I}, {"CODNOTAFISCAL", T}, {"CODNOTAFISCALCREDITO", T}, {"CODRETORNO", I},
    {"CODTITULOFORNEC", T}, {"DATAEMISSAO", DT}, {"DATAEMISAOCREDITO", DZ}, {"DATAVENCIMENTO", DT},
    {"DATAPAGAMENTO", DZ}, {"LINHADIGITAVELBOLETO", T}, {"NUMEROTITULO", T}, {"NUMEROTITULOCREDITO", T},
    {"VALOR", M}, {"PARCELA", I}, {"PARCELATOTAL", I}, {"SERIENOTACREDITO", T}, {"SERIENOTAFISCAL", T},
    {"VALORCREDITODEVOLUCAO", M}, {"VALORPAGO", M}, {"VALORTOTALCREDITO", M}, {"QUITADO", I}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn tipoRetorno[] = {{"CODTIPORETORNO", I}, {"DESCRICAO", T}, {"DATAATUALIZACAO", DT}};
constexpr LoadColumn statusRetorno[] = {{"CODSTATUSRETORNO", I}, {"DESCRICAO", T}, {"DATAATUALIZACAO", DT}};
constexpr LoadColumn statusItemRetorno[] = {{"CODSTATUSITEMRETORNO", I}, {"DESCRICAO", T}, {"DATAATUALIZACAO", DT}};
// DESCONTO is declared Float, but fillImportRecord switches it to the Money conversion when the
// record's field has the Money type. PESO in PRODUTO is the only other column declared so.
constexpr LoadColumn kit[] = {
    {"CODKIT", I}, {"CODPRODUTO", I}, {"CODPRODUTOKIT", I}, {"CODKITFORNEC", T}, {"QUANTIDADE", I},
    {"DESCONTO", F}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn similar[] = {{"CODSIMILAR", I}, {"DESCRICAO", T}, {"DATAATUALIZACAO", DT}, {"CODSIMILARFORNEC", T}};
constexpr LoadColumn descontoPrazo[] = {
    {"CODDESCONTOPRAZO", I}, {"CODDESCONTOPRAZOFORNEC", T}, {"DESCONTO", M}, {"DESCONTOFINANCEIRO", M},
    {"INTERVALO", I}, {"PRAZOINICIAL", I}, {"QUANTIDADEMINIMA", I}, {"TIPOPRAZO", I}, {"TOTALPARCELAS", I},
    {"VALORMINIMO", M}, {"GRANULARIDADE", I}, {"DATAATUALIZACAO", DT}, {"PRIORIDADE", I},
};
// The mandatory minimum quantity is field 3 and the plain minimum field 5, with the product
// between them. Both are integers, so exchanging them would pass the conversion and store the
// wrong values without an error.
constexpr LoadColumn itemDescontoPrazo[] = {
    {"CODITEMDESCONTOPRAZO", I}, {"CODITEMDESCONTOPRAZOFORNEC", T}, {"CODDESCONTOPRAZO", I},
    {"QUANTIDADEMINIMAOBRIGATORIA", I}, {"CODPRODUTO", I}, {"QUANTIDADEMINIMA", I}, {"DATAATUALIZACAO", DT},
    {"DESCONTOFINANCEIRO", M}, {"DESCONTO", M}, {"PRAZO", I},
};
constexpr LoadColumn pesquisaDescontoPrazo[] = {
    {"CODPESQUISADESCONTOPRAZO", I}, {"CODTIPOFATURAMENTO", I}, {"CODFORMADECOMPRA", I}, {"CODDESCONTOPRAZO", I},
    {"DATAATUALIZACAO", DT},
};
// CODLINHA uses IntegerText rather than Integer, as it does in LINHADESCONTO and LINHAPRAZO; keep
// the three alike, since they carry the same column.
constexpr LoadColumn produto[] = {
    {"CODPRODUTO", I}, {"CODCATEGORIA", I}, {"DESCRICAO", T}, {"CODEAN13", T}, {"CODPRODUTOFORNEC", T},
    {"CODLINHA", IT}, {"DATADESATIVACAO", DT}, {"DATACADASTRO", DT}, {"ESTADOATIVACAO", I},
    {"ESTADOPRECOPRODUTO", I}, {"PESO", F}, {"CODLABORATORIO", I}, {"CODSIMILAR", I}, {"COREXIBICAO", T},
    {"FLAGKIT", I}, {"DATAATUALIZACAO", DT}, {"REMOVIDO", I},
};
// DATAALTERACAO is the only optional column among these layouts. A line with 11 fields is
// accepted, and so is one whose twelfth field is blank; in both cases the column is left
// untouched. An optional column belongs at the end, because one followed by a required column
// still has to be present in the line.
constexpr LoadColumn preco[] = {
    {"CODPRECO", I}, {"PRECOVENDA", M}, {"PRECOVENDAANTERIOR", M}, {"CODGRUPOPRECO", I}, {"CODPRODUTO", I},
    {"PRECOCUSTO", M}, {"PRECOCUSTOANTERIOR", M}, {"PISCOFINS", M}, {"DESCONTO", M}, {"DATAATUALIZACAO", DT},
    {"CODPRECOFORNEC", T}, {"DATAALTERACAO", DT, true},
};
constexpr LoadColumn grupoPreco[] = {
    {"CODGRUPOPRECO", I}, {"CODGRUPOPRECOFORNEC", T}, {"ALIQUOTA", I}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn estoque[] = {
    {"CODESTOQUE", I}, {"CODPRODUTO", I}, {"CODGRUPOESTOQUE", I}, {"SITUACAOESTOQUE", T}, {"ESTOQUE", I},
    {"DATAATUALIZACAO", DT}, {"CODESTOQUEFORNEC", T},
};

// Customers, branches, representatives and permits
constexpr LoadColumn cliente[] = {
    {"CODCLIENTE", I}, {"CODCLIENTEFORNEC", T}, {"NOME", T}, {"RAZAOSOCIAL", T}, {"FLAGDELETADO", I},
    {"FLAGBLOQUEADO", I}, {"FLAGPESQUISADESCONTO", I}, {"FLAGGERACAODICIONARIO", I}, {"CNPJ", T},
    {"INSCRICAOESTADUAL", T}, {"INSCRICAOMUNICIPAL", T}, {"ENDERECO", T}, {"COMPLEMENTO", T}, {"NUMERO", T},
    {"CIDADE", T}, {"BAIRRO", T}, {"CEP", T}, {"ESTADO", T}, {"TELEFONE", T}, {"DESCRICAO", T},
    {"DATAALVARAPSICOTROPICO", DT}, {"DATAALVARAENTORPECENTE", DT}, {"NUMEROALVARA", T}, {"SEGMENTO", T},
    {"RAMOATIVIDADE", T}, {"LIMITECREDITO", M}, {"CREDITOUTILIZADO", M}, {"DATAATUALIZACAO", DT},
    {"CODCOMPANY", I}, {"CODREPRESENTANTE", I}, {"REDE", I}, {"NIVEL", I}, {"STATUS", I}, {"EXIBIRESTOQUE", I},
    {"REMOVIDO", I},
};
// CODFILIALFORNEC is read as IntegerText here but as plain Text in PEDIDO, so the same branch code
// may go through two different conversions.
constexpr LoadColumn filial[] = {
    {"CODFILIAL", I}, {"CODFILIALFORNEC", IT}, {"NOME", T}, {"CNPJ", T}, {"SISTEMAFATURAMENTO", I},
    {"CONTATO", T}, {"TELEFONE", T}, {"UF", T}, {"DATAATUALIZACAO", DT}, {"BLOQINTERESTADUAL", I},
    {"CODCOMPANY", I}, {"CODGRUPOESTOQUE", I}, {"CODGRUPOPRECO", I},
};
constexpr LoadColumn clienteFilial[] = {
    {"CODCLIENTEFILIAL", I}, {"CODCLIENTE", I}, {"CODFILIAL", I}, {"CODCLIENTEFILIALFORNEC", T},
    {"DATAATUALIZACAO", DT}, {"FILIALPADRAO", I},
};
constexpr LoadColumn representante[] = {
    {"CODREPRESENTANTE", I}, {"CODREPRESENTANTEFORNEC", T}, {"NOME", T}, {"TELEFONE", T}, {"EMAIL", T},
    {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn alvara[] = {
    {"CODALVARA", I}, {"CODCLIENTE", I}, {"NOME", T}, {"CODALVARAFORNEC", T}, {"DATAVENCIMENTO", DT},
    {"DATAATUALIZACAO", DT},
};

// Purchase modes and billing types
constexpr LoadColumn formaDeCompra[] = {
    {"CODFORMADECOMPRA", I}, {"CODFORMADECOMPRAFORNEC", T}, {"DESCRICAO", T}, {"CODTIPOFORMADECOMPRA", I},
    {"PRAZOMAXIMOCOMERCIAL", I}, {"PRAZOMAXIMOFINANCEIRO", I}, {"SENHACONTRATO", T}, {"DESCONTOMAXCOMERCIAL", M},
    {"DESCONTOMAXFINANCEIRO", M}, {"FILTROPRODUTOS", I}, {"DATAINICIAL", DT}, {"DATAFINAL", DT},
    {"COREXIBICAO", T}, {"DESCONTOPADRAOCOMERCIAL", M}, {"DESCONTOPADRAOFINANCEIRO", M}, {"TIPODESCONTO", I},
    {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn tipoFormaDeCompra[] = {
    {"CODTIPOFORMADECOMPRA", I}, {"CODTIPOFORMADECOMPRAFORNEC", T}, {"DESCRICAO", T}, {"DATAATUALIZACAO", DT},
};
// COEFICIENTEAUMENTO is converted as text, not as a number, so what the line holds isn't checked
// as a decimal here.
constexpr LoadColumn tipoFaturamento[] = {
    {"CODTIPOFATURAMENTO", I}, {"CODTIPOFATURAMENTOFORNEC", T}, {"DESCRICAO", T}, {"COEFICIENTEAUMENTO", T},
    {"DATADESATIVACAO", DT}, {"DATAATUALIZACAO", DT},
};

// Discounts
constexpr LoadColumn desconto[] = {
    {"CODDESCONTO", I}, {"PRIORIDADE", I}, {"QUANTIDADEMINIMA", I}, {"VALORMINIMO", M}, {"DESCONTO", M},
    {"DESCONTOFINANCEIRO", M}, {"GRANULARIDADE", I}, {"DATAATUALIZACAO", DT}, {"CODDESCONTOFORNEC", T},
};
// Here QUANTIDADEMINIMA is field 3 and the mandatory quantity closes the line as field 7, the
// reverse of the order in ITEMDESCONTOPRAZO and ITEMPRAZO.
constexpr LoadColumn itemDesconto[] = {
    {"CODITEMDESCONTO", I}, {"CODDESCONTO", I}, {"CODPRODUTO", I}, {"QUANTIDADEMINIMA", I}, {"DESCONTO", M},
    {"DESCONTOFINANCEIRO", M}, {"DATAATUALIZACAO", DT}, {"QUANTIDADEMINIMAOBRIGATORIA", I},
};
constexpr LoadColumn pesquisaDesconto[] = {
    {"CODPESQUISADESCONTO", I}, {"CODTIPOFATURAMENTO", I}, {"CODFORMADECOMPRA", I}, {"CODDESCONTO", I},
    {"DATAATUALIZACAO", DT},
};
// The line starts with the update date, and the row's own code only comes as field 4. The array
// follows the line, so don't move the code to the front to match the other tables.
constexpr LoadColumn intervaloDescontoItem[] = {
    {"DATAATUALIZACAO", DT}, {"DESCONTO", M}, {"DESCONTOFINANCEIRO", M}, {"CODITEMDESCONTO", I},
    {"CODINTERVALODESCONTOITEM", I}, {"CODINTERVALODESCONTOITEMFORNEC", T}, {"QUANTIDADEMINIMA", I},
};
// DESCONTOFINANCEIRO comes before DESCONTO, the opposite of CATEGORIADESCONTO and
// LABORATORIODESCONTO. Both use the money conversion, so a swap would go unnoticed.
constexpr LoadColumn linhaDesconto[] = {
    {"CODLINHADESCONTO", I}, {"CODLINHA", IT}, {"CODDESCONTO", I}, {"NIVEL", I}, {"VALORMINIMO", M},
    {"DESCONTOFINANCEIRO", M}, {"DESCONTO", M}, {"QUANTIDADEMINIMA", I}, {"DATAATUALIZACAO", DT},
};

// Discounts and terms by category and laboratory: the distributor's
// packages for them are not part of the system; their lines carry the
// table's columns in the table's order.
constexpr LoadColumn categoriaDesconto[] = {
    {"CODCATEGORIADESCONTO", I}, {"CODDESCONTO", I}, {"CODCATEGORIA", I}, {"DESCONTO", M},
    {"DESCONTOFINANCEIRO", M}, {"QUANTIDADEMINIMA", I}, {"VALORMINIMO", M}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn laboratorioDesconto[] = {
    {"CODLABORATORIODESCONTO", I}, {"CODDESCONTO", I}, {"CODLABORATORIO", I}, {"DESCONTO", M},
    {"DESCONTOFINANCEIRO", M}, {"QUANTIDADEMINIMA", I}, {"VALORMINIMO", M}, {"DATAATUALIZACAO", DT},
};
// TOTALPARCELAS is field 5 and TIPOPRAZO field 6, while CATEGORIAPRAZO has the two the other way
// round. As both are integers, copying one array over the other would exchange the values without
// any conversion error.
constexpr LoadColumn laboratorioPrazo[] = {
    {"CODLABORATORIOPRAZO", I}, {"CODLABORATORIO", I}, {"CODPRAZO", I}, {"INTERVALO", I},
    {"PRAZOINICIAL", I}, {"TOTALPARCELAS", I}, {"TIPOPRAZO", I}, {"DATAATUALIZACAO", DT},
};

// Condition links
constexpr LoadColumn formaDeCompraTipoFaturamento[] = {
    {"CODFORMADECOMPRATIPOFAT", I}, {"CODFORMADECOMPRA", I}, {"CODTIPOFATURAMENTO", I}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn clienteTipoFaturamento[] = {
    {"CODCLIENTETIPOFATURAMENTO", I}, {"CODCLIENTE", I}, {"CODTIPOFATURAMENTO", I}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn clienteFormaDeCompra[] = {
    {"CODCLIENTEFORMADECOMPRA", I}, {"CODCLIENTE", I}, {"CODFORMADECOMPRA", I}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn filialTipoFaturamento[] = {
    {"CODFILIALTIPOFATURAMENTO", I}, {"CODFILIAL", I}, {"CODTIPOFATURAMENTO", I}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn filialFormaDeCompra[] = {
    {"CODFILIALFORMADECOMPRA", I}, {"CODFILIAL", I}, {"CODFORMADECOMPRA", I}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn clienteFilialGrupoPreco[] = {
    {"CODCLIENTEFILIALGRUPOPRECO", I}, {"CODCLIENTEFILIAL", I}, {"CODGRUPOPRECO", I}, {"DATAATUALIZACAO", DT},
};

// Terms
constexpr LoadColumn prazo[] = {
    {"CODPRAZO", I}, {"TOTALPARCELAS", I}, {"INTERVALO", I}, {"PRAZOINICIAL", I}, {"GRANULARIDADE", I},
    {"DATAATUALIZACAO", DT}, {"TIPOPRAZO", I}, {"CODPRAZOFORNEC", T}, {"PRAZO2", I}, {"PRAZO3", I},
    {"PRAZO4", I}, {"PRAZO5", I},
};
// The mandatory quantity is field 4 and the plain minimum field 5, as in ITEMDESCONTOPRAZO in
// relative order but not in ITEMDESCONTO.
constexpr LoadColumn itemPrazo[] = {
    {"CODITEMPRAZO", I}, {"CODPRAZO", I}, {"CODPRODUTO", I}, {"PRAZO", I}, {"QUANTIDADEMINIMAOBRIGATORIA", I},
    {"QUANTIDADEMINIMA", I}, {"DATAATUALIZACAO", DT}, {"CODITEMPRAZOFORNEC", T},
};
constexpr LoadColumn intervaloItemPrazo[] = {
    {"CODINTERVALOITEMPRAZO", I}, {"CODINTERVALOITEMPRAZOFORNEC", T}, {"CODITEMPRAZO", I},
    {"QUANTIDADEMINIMA", I}, {"PRAZO", I}, {"PRAZOFINANCEIRO", I}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn pesquisaPrazo[] = {
    {"CODPESQUISAPRAZO", I}, {"CODTIPOFATURAMENTO", I}, {"CODFORMADECOMPRA", I}, {"CODPRAZO", I},
    {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn categoriaPrazo[] = {
    {"CODCATEGORIAPRAZO", I}, {"CODCATEGORIA", I}, {"CODPRAZO", I}, {"INTERVALO", I}, {"PRAZOINICIAL", I},
    {"TIPOPRAZO", I}, {"TOTALPARCELAS", I}, {"DATAATUALIZACAO", DT},
};
// NIVEL sits between the term's code and the instalment columns, so the fields from there on are
// one place later than in CATEGORIAPRAZO, and TOTALPARCELAS comes first among them.
constexpr LoadColumn linhaPrazo[] = {
    {"CODLINHAPRAZO", I}, {"CODLINHA", IT}, {"CODPRAZO", I}, {"NIVEL", I}, {"TOTALPARCELAS", I},
    {"INTERVALO", I}, {"PRAZOINICIAL", I}, {"TIPOPRAZO", I}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn prazoValidadeItem[] = {
    {"CODPRAZOVALIDADEITEM", I}, {"CODCOMPANY", I}, {"NUMDIASFORMADECOMPRA", I}, {"NUMDIASPEDIDO", I},
    {"NUMDIASPRODUTO", I}, {"NUMDIASRETORNO", I}, {"NUMDIASTIPOFATURAMENTO", I}, {"NUMDIASTITULO", I},
    {"DATAATUALIZACAO", DT},
};

// Layout tables of order files
constexpr LoadColumn layout[] = {
    {"CODLAYOUT", I}, {"NOME", T}, {"VERSAO", T}, {"DATA", D}, {"FORNECEDOR", T}, {"CONTATO", T},
    {"OBSERVACOES", T}, {"DATAATUALIZACAO", DT},
};
constexpr LoadColumn arquivo[] = {
    {"CODARQUIVO", I}, {"CODLAYOUT", I}, {"TIPOARQUIVO", I}, {"TIPORETORNO", I}, {"FORMATOARQUIVO", I},
    {"DELETAR", I}, {"QUANTREGISTROS", I}, {"NOMENCLATURA", T}, {"MULTIPLO", I}, {"SEPARADORCAMPOS", T},
    {"OBSERVACOES", T}, {"DATAATUALIZACAO", DT},
};
// The maximum size precedes the minimum, and both come after the update date, apart from
// TAMANHOTOTAL. All three are integers, so only the order tells them apart.
constexpr LoadColumn registro[] = {
    {"CODREGISTRO", I}, {"CODARQUIVO", I}, {"TIPOREGISTRO", T}, {"DESCRICAO", T}, {"XPATHZ8", T},
    {"XPATHCLI", T}, {"TAMANHOTOTAL", I}, {"QUANTCAMPOS", I}, {"REPETE", I}, {"DELETAR", I},
    {"AGRUPAR", I}, {"ORDENA", I}, {"OBSERVACOES", T}, {"DATAATUALIZACAO", DT}, {"TAMANHOMAXIMO", I},
    {"TAMANHOMINIMO", I}, {"COMPLEMENTO", I},
};
// SUBFORMATO comes last, after the update date, far from FORMATO. A line must hold all 24 fields,
// even when the texts among them are empty.
constexpr LoadColumn campo[] = {
    {"CODCAMPO", I}, {"CODREGISTRO", I}, {"DESCRICAO", T}, {"CAMPOQUILLOTRA", T}, {"CODRELACIONAMENTO", I},
    {"XPATHZ8", T}, {"XPATHCLI", T}, {"FORMATO", I}, {"POSICAOINICIAL", I}, {"TAMANHOTOTAL", I},
    {"CASASDECIMAIS", I}, {"SEPARADOR", T}, {"FORMATODATA", T}, {"FORMATOHORA", T}, {"CONTEUDO", T},
    {"TOTALIZADOR", I}, {"SEQUENCIAL", I}, {"ALINHAMENTO", I}, {"COMPLEMENTO", I}, {"DELETAR", I},
    {"IGNORADO", I}, {"OBSERVACOES", T}, {"DATAATUALIZACAO", DT}, {"SUBFORMATO", I},
};
constexpr LoadColumn layoutCompany[] = {
    {"CODLAYOUTCOMPANY", I}, {"CODLAYOUT", I}, {"CODCOMPANY", I}, {"DATAATUALIZACAO", DT},
};

// The options of a layout, each off by default: flagUpdate sets the record's FLAGUPDATE to 0 after
// a line is read, pointDecimal makes "." the separator whatever the caller passes, and
// skipsBadLine turns a conversion failure into a -1 return.
struct Flags
{
    bool flagUpdate = false;
    bool pointDecimal = false;
    bool skipsBadLine = false;
};
// Names for the common combinations. The values are positional, in the order flagUpdate,
// pointDecimal, skipsBadLine, so a new member of Flags has to go at the end or these and the
// CATEGORIA entry change meaning.
constexpr Flags None{};
constexpr Flags Flag{true, false, false};
constexpr Flags Point{false, true, false};

// The layout keeps a span, not a copy, of the columns. That holds because the arrays above have
// static storage; a local array passed here would leave the span dangling.
constexpr LoadLayout make(const char *table, std::span<const LoadColumn> columns, Flags f)
{
    return LoadLayout{table, columns, f.flagUpdate, f.pointDecimal, f.skipsBadLine};
}

// The registry that the lookup searches from first to last. A table name must appear once, as a
// second entry with the same name would never be found. An array defined above has no effect until
// it gets an entry here, and the flags belong to the entry, not to the array.
constexpr LoadLayout layouts[] = {
    make("USUARIO", usuario, None),
    make("COMPANY", company, None),
    make("PROGRAMA", programa, Flag),
    make("RELACIONAMENTO", relacionamento, None),
    make("PEDIDO", pedido, Point),
    make("ITEMPEDIDO", itemPedido, Point),
    make("RETORNO", retorno, Point),
    make("ITEMRETORNO", itemRetorno, Point),
    make("STATUSPEDIDO", statusPedido, None),
    make("LABORATORIO", laboratorio, None),
    make("CATEGORIA", categoria, Flags{false, false, true}),
    make("TITULO", titulo, Flag),
    make("TIPORETORNO", tipoRetorno, Flag),
    make("STATUSRETORNO", statusRetorno, None),
    make("STATUSITEMRETORNO", statusItemRetorno, Flag),
    make("KIT", kit, Flag),
    make("SIMILAR", similar, Flag),
    make("DESCONTOPRAZO", descontoPrazo, None),
    make("ITEMDESCONTOPRAZO", itemDescontoPrazo, None),
    make("PESQUISADESCONTOPRAZO", pesquisaDescontoPrazo, None),
    make("PRODUTO", produto, None),
    make("PRECO", preco, None),
    make("GRUPOPRECO", grupoPreco, None),
    make("ESTOQUE", estoque, None),
    make("CLIENTE", cliente, Flag),
    make("FILIAL", filial, Flag),
    make("CLIENTEFILIAL", clienteFilial, None),
    make("REPRESENTANTE", representante, None),
    make("ALVARA", alvara, Flag),
    make("FORMADECOMPRA", formaDeCompra, None),
    make("TIPOFORMADECOMPRA", tipoFormaDeCompra, None),
    make("TIPOFATURAMENTO", tipoFaturamento, None),
    make("DESCONTO", desconto, None),
    make("ITEMDESCONTO", itemDesconto, None),
    make("PESQUISADESCONTO", pesquisaDesconto, None),
    make("INTERVALODESCONTOITEM", intervaloDescontoItem, None),
    make("LINHADESCONTO", linhaDesconto, Flag),
    make("CATEGORIADESCONTO", categoriaDesconto, None),
    make("LABORATORIODESCONTO", laboratorioDesconto, None),
    make("LABORATORIOPRAZO", laboratorioPrazo, None),
    make("FORMADECOMPRATIPOFATURAMENTO", formaDeCompraTipoFaturamento, Flag),
    make("CLIENTETIPOFATURAMENTO", clienteTipoFaturamento, None),
    make("CLIENTEFORMADECOMPRA", clienteFormaDeCompra, None),
    make("FILIALTIPOFATURAMENTO", filialTipoFaturamento, None),
    make("FILIALFORMADECOMPRA", filialFormaDeCompra, None),
    make("CLIENTEFILIALGRUPOPRECO", clienteFilialGrupoPreco, Flag),
    make("PRAZO", prazo, Flag),
    make("ITEMPRAZO", itemPrazo, None),
    make("INTERVALOITEMPRAZO", intervaloItemPrazo, Flag),
    make("PESQUISAPRAZO", pesquisaPrazo, None),
    make("CATEGORIAPRAZO", categoriaPrazo, None),
    make("LINHAPRAZO", linhaPrazo, Flag),
    make("PRAZOVALIDADEITEM", prazoValidadeItem, Flag),
    make("LAYOUT", layout, None),
    make("ARQUIVO", arquivo, None),
    make("REGISTRO", registro, None),
    make("CAMPO", campo, None),
    make("LAYOUTCOMPANY", layoutCompany, Flag),
};

// The innermost live collector of this thread, or null when cuts go straight to the log. Being per
// thread, it keeps imports running in different threads from receiving each other's cuts.
thread_local TextCutCollector *t_collector = nullptr;

// A text field longer than its column: reported, as the record keeps only
// the column's size.
void reportCut(const LoadLayout &layout, const LoadColumn &column, const ds::Field &field, const ds::Value &value)
{
    // get_if gives null when the converted value isn't a string, so numbers, dates and empty
    // values leave at the next test.
    const auto *text = std::get_if<QString>(&value);
    const int size = field.def().size;
    // A size of zero or less is taken as no limit. A text exactly as long as its column fits and
    // isn't reported: with size 10, the check goes on from 11 characters.
    if (!text || field.type() != ds::FieldType::Text || size <= 0 || text->size() <= size)
        return;
    // Losing only blanks isn't reported. For size 5, "ABCDE   " passes quietly, while "ABCDE F"
    // counts as a cut because the part after the fifth character holds an "F".
    if (QStringView(*text).mid(size).trimmed().isEmpty())
        return;
    // The length recorded is that of the whole text, trailing blanks included, not the number of
    // characters lost: "ABCDE F" in a column of 5 gives 7 and 5.
    const TextCut cut{QString::fromLatin1(column.column), text->size(), size};
    // A collected cut isn't logged here, so whoever set up the collector has to report it. The cut
    // itself doesn't know its line or table; only the column and the two sizes are kept.
    if (t_collector) {
        t_collector->cuts.append(cut);
        return;
    }
    const QString table = QString::fromLatin1(layout.table);
    // Table and column are filled in by one arg call, so a "%" sequence inside either isn't taken
    // for a placeholder; the length and the size then take %3 and %4.
    Utils::gravarLog(QStringLiteral("[ALERTA][%1] [SETATRIBUTO] TABELA: %1 - TEXTO CORTADO NA COLUNA %2: "
                                    "%3 CARACTERES, A COLUNA TEM %4")
                         .arg(table, cut.column)
                         .arg(cut.length)
                         .arg(cut.size));
}

} // namespace

// Collectors nest like a stack: each remembers the one that was active and takes its place until
// destroyed. They must therefore be destroyed in reverse order of creation, and on the thread that
// created them, which scoped local objects ensure.
TextCutCollector::TextCutCollector()
    : m_previous(t_collector)
{
    t_collector = this;
}

TextCutCollector::~TextCutCollector()
{
    // The outer collector, if there was one, receives cuts again; otherwise the pointer returns to
    // null and cuts are logged.
    t_collector = m_previous;
}

// The result is the position of the last required column plus one, not a count of required
// columns, because fields are found by position. PRECO has 12 columns with the last optional, so
// it gives 11; had the optional one been in the middle, the result would be 12. A layout without
// required columns gives 0.
int LoadLayout::requiredFields() const
{
    int n = 0;
    for (qsizetype i = 0; i < qsizetype(columns.size()); ++i) {
        if (!columns[size_t(i)].optional)
            n = int(i) + 1;
    }
    return n;
}

// The span views the static registry, so it and the layouts in it stay valid for the whole run and
// nobody has to free them.
std::span<const LoadLayout> loadLayouts()
{
    return layouts;
}

// Matches the full table name regardless of case, so "preco" finds PRECO but a TMP_ name finds
// nothing. The pointer leads into the static registry and may be kept; null means that the table
// has no layout, which callers have to check.
const LoadLayout *findLoadLayout(QStringView table)
{
    for (const LoadLayout &l : layouts) {
        if (table.compare(QLatin1StringView(l.table), Qt::CaseInsensitive) == 0)
            return &l;
    }
    return nullptr;
}

// Writes one line into the record's current row and leaves posting it to the caller. It gives 0
// when the line was stored and -1 when the record isn't being edited; a bad line throws
// ConversionError, or gives -1 if the layout skips bad lines. Columns written before the failing
// one keep their new values, so after a failure the caller has to discard the row rather than post
// it.
int fillImportRecord(const LoadLayout &layout, const QStringList &values, ds::DataSet &record,
                     QChar decimalSeparator)
{
    // The state is tested before anything is read or written, so this -1 leaves the record
    // unchanged.
    const auto state = record.state();
    if (state != ds::DataSet::State::Insert && state != ds::DataSet::State::Edit)
        return -1;
    // The layout's "." wins over the caller's separator, and a null one falls back to the regional
    // setting. With "," passed in, PEDIDO still reads "10.50" with a point, while PRODUTO uses the
    // comma.
    const QChar separator = layout.pointDecimal       ? QChar(u'.')
        : decimalSeparator.isNull() ? core::RegionalFormat::current().decimalSeparator
                                    : decimalSeparator;
    try {
        // Checked before the first write, so a short line changes no column. It also keeps the
        // reads by position below within the list. Fields beyond the layout's last column are
        // ignored, not refused.
        if (values.size() < layout.requiredFields())
            throw ConversionError(QStringLiteral("A linha tem %1 campos; o layout de %2 lê %3")
                                      .arg(values.size())
                                      .arg(QLatin1StringView(layout.table))
                                      .arg(layout.requiredFields()));
        for (size_t i = 0; i < layout.columns.size(); ++i) {
            const LoadColumn &c = layout.columns[i];
            // The lookup is outside the inner try, so an error it raises isn't turned into a
            // ConversionError: a column missing from the record is a mismatch with the layout, not
            // a bad line.
            ds::Field field = record.fieldByName(QLatin1StringView(c.column));
            // The size is compared first because an optional field may lie past the end of the
            // list. Skipping leaves the column with what the record already held; it isn't set to
            // null.
            if (c.optional && (qsizetype(i) >= values.size() || values.at(qsizetype(i)).trimmed().isEmpty()))
                continue;
            // In range for required columns thanks to the field count test, and for optional ones
            // thanks to the test just above.
            const QString &text = values.at(qsizetype(i));
            // A decimal number read into a money column stays exact.
            const Conversion conversion =
                c.conversion == Conversion::Float && field.type() == ds::FieldType::Money ? Conversion::Money
                                                                                          : c.conversion;
            ds::Value value = convert(conversion, text, separator);
            // Has to come before the assignment, while the full text is still at hand to be
            // measured against the column.
            reportCut(layout, c, field, value);
            // A value refused by the data set is handled like one that couldn't be converted, so
            // the outer catch and its skip rule cover both cases.
            try {
                field.setValue(value);
            } catch (const ds::DataSetError &e) {
                throw ConversionError(e.message());
            }
        }
    } catch (const ConversionError &) {
        // The error's text is dropped here, so the caller of a skipping layout learns that the
        // line failed but not why.
        if (layout.skipsBadLine)
            return -1;
        throw;
    }
    // FLAGUPDATE isn't part of the line, so it's set separately, and only once all the fields were
    // stored. The lookup by index allows a record without that column: a negative index leaves it
    // out and the line still succeeds.
    if (layout.flagUpdate) {
        const int flag = record.fieldIndex(QStringLiteral("FLAGUPDATE"));
        if (flag >= 0)
            record.field(flag).setInteger(0);
    }
    return 0;
}

} // namespace load

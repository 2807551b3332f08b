/*
 * Holds constant UTF-16 word tables from which invented catalogue records can be put together by
 * index. A product description can join a substance, a form and a dose and pack that suit it:
 * Forma::tipo selects the matching row of dosagens and embalagens. The other tables stand alone,
 * save that each city carries its own state and postal code. Since entries are reached by
 * position, reordering or resizing a table changes what a given index yields, and so the files a
 * given seed gives.
 */
#pragma once

// Word lists the catalogue's names are made of.

namespace catalogo::nomes {

// There are 40 entries, as many as the default Tamanhos::categorias. A larger scale asks for more
// categories than there are names, so an index must be kept below the array's size.
inline constexpr const char16_t *categorias[] = {
    u"MEDICAMENTOS GENÉRICOS", u"MEDICAMENTOS DE REFERÊNCIA", u"MEDICAMENTOS SIMILARES", u"ANTIBIÓTICOS",
    u"ANALGÉSICOS E ANTITÉRMICOS", u"ANTI-INFLAMATÓRIOS", u"ANTI-HIPERTENSIVOS", u"ANTIDIABÉTICOS",
    u"PSICOTRÓPICOS (PORTARIA 344)", u"VITAMINAS E SUPLEMENTOS", u"DERMOCOSMÉTICOS", u"HIGIENE PESSOAL",
    u"HIGIENE BUCAL", u"PERFUMARIA", u"FRALDAS E ABSORVENTES", u"MATERIAL HOSPITALAR", u"CURATIVOS",
    u"ORTOPEDIA", u"FITOTERÁPICOS", u"HOMEOPATIA", u"NUTRIÇÃO INFANTIL", u"ANTIÁCIDOS E ANTIULCEROSOS",
    u"ANTIALÉRGICOS", u"ANTIGRIPAIS", u"XAROPES E EXPECTORANTES", u"OFTALMOLÓGICOS", u"OTOLÓGICOS",
    u"CONTRACEPTIVOS", u"HORMÔNIOS", u"CARDIOVASCULARES", u"ANTIFÚNGICOS", u"ANTIVIRAIS",
    u"ANTIPARASITÁRIOS", u"ANESTÉSICOS LOCAIS", u"DIURÉTICOS", u"GASTROINTESTINAIS", u"PROTETORES SOLARES",
    u"CORRELATOS", u"TESTES DE DIAGNÓSTICO", u"INSUMOS FARMACÊUTICOS",
};

// The text also goes to Windows-1252 load files, so a new entry here or in the other tables must
// keep to characters that code page has. The comma in 0,9% is the Brazilian decimal separator.
inline constexpr const char16_t *substancias[] = {
    u"DIPIRONA SÓDICA", u"PARACETAMOL", u"IBUPROFENO", u"AMOXICILINA", u"LOSARTANA POTÁSSICA",
    u"CLORIDRATO DE METFORMINA", u"OMEPRAZOL", u"SINVASTATINA", u"ÁCIDO ACETILSALICÍLICO", u"CAPTOPRIL",
    u"ATENOLOL", u"HIDROCLOROTIAZIDA", u"DICLOFENACO SÓDICO", u"NIMESULIDA", u"AZITROMICINA", u"CEFALEXINA",
    u"FLUCONAZOL", u"LORATADINA", u"DEXCLORFENIRAMINA", u"PREDNISONA", u"DEXAMETASONA", u"ESCOPOLAMINA",
    u"BROMOPRIDA", u"METOCLOPRAMIDA", u"PANTOPRAZOL", u"SERTRALINA", u"FLUOXETINA", u"CLONAZEPAM",
    u"DIAZEPAM", u"ALPRAZOLAM", u"AMITRIPTILINA", u"CARBAMAZEPINA", u"LEVOTIROXINA SÓDICA", u"GLIBENCLAMIDA",
    u"MALEATO DE ENALAPRIL", u"BESILATO DE ANLODIPINO", u"ESPIRONOLACTONA", u"FUROSEMIDA", u"VARFARINA",
    u"CLOPIDOGREL", u"ROSUVASTATINA", u"ÁCIDO FÓLICO", u"SULFATO FERROSO", u"ÁCIDO ASCÓRBICO",
    u"POLIVITAMÍNICO", u"COLECALCIFEROL", u"CETOCONAZOL", u"NISTATINA", u"ACICLOVIR", u"MUPIROCINA",
    u"NEOMICINA + BACITRACINA", u"CLORETO DE SÓDIO 0,9%", u"PERÓXIDO DE HIDROGÊNIO", u"ÁLCOOL ETÍLICO 70%",
    u"GUACO", u"MALVA", u"CAMOMILA", u"ALGINATO DE CÁLCIO", u"ÓXIDO DE ZINCO", u"HIOSCINA + DIPIRONA",
};

// Pharmaceutical forms by kind, with the doses and packs that go with them.
struct Forma
{
    const char16_t *nome;
    // Used as a row index, so it must stay within 0 to 3 unless both tables below gain rows.
    int tipo; // 0 solid, 1 liquid, 2 topical, 3 injectable
};
// The kinds are not evenly spread: four solid, four liquid, three topical and one injectable. An
// even draw over the 12 entries therefore gives an injectable once in 12.
inline constexpr Forma formas[] = {
    {u"COMPRIMIDO", 0}, {u"COMPRIMIDO REVESTIDO", 0}, {u"CÁPSULA", 0}, {u"DRÁGEA", 0}, {u"SOLUÇÃO ORAL", 1},
    {u"SUSPENSÃO ORAL", 1}, {u"XAROPE", 1}, {u"GOTAS", 1}, {u"POMADA", 2}, {u"CREME", 2}, {u"GEL", 2},
    {u"SOLUÇÃO INJETÁVEL", 3},
};
// Rows follow Forma::tipo. XAROPE has tipo 1, so its doses run from 2MG/ML to 200MG/5ML. Every row
// must be filled to six, because a shorter one would end in null pointers.
inline constexpr const char16_t *dosagens[4][6] = {
    {u"10MG", u"20MG", u"50MG", u"100MG", u"500MG", u"750MG"},
    {u"2MG/ML", u"5MG/ML", u"20MG/ML", u"50MG/ML", u"100MG/5ML", u"200MG/5ML"},
    {u"0,1%", u"0,5%", u"1%", u"2%", u"5%", u"10%"},
    {u"1MG/ML", u"4MG/ML", u"10MG/ML", u"50MG/ML", u"100MG/ML", u"500MG/ML"},
};
// Same row order as dosagens, but four columns instead of six, so one column index cannot serve
// both tables. For XAROPE, row 1 offers bottles from FR 20ML to FR 120ML.
inline constexpr const char16_t *embalagens[4][4] = {
    {u"CX 10", u"CX 20", u"CX 30", u"CX 60"},
    {u"FR 20ML", u"FR 60ML", u"FR 100ML", u"FR 120ML"},
    {u"BG 15G", u"BG 30G", u"BG 50G", u"BG 80G"},
    {u"AMP 1ML X 5", u"AMP 2ML X 5", u"AMP 5ML X 10", u"FA 10ML"},
};

// No syllable has a space, so they can be run together: BRA and MEL give BRAMEL. Two draws from 26
// allow 676 sequences, more than the 300 laboratories of the default size.
inline constexpr const char16_t *silabas[] = {
    u"BRA", u"CO", u"RA", u"VI", u"MEL", u"LU", u"SA", u"TA", u"VA", u"RES", u"NO", u"VO", u"GE",
    u"FAR", u"MA", u"QUI", u"NOR", u"TE", u"SUL", u"LIS", u"CAN", u"DI", u"DO", u"PE", u"TRO", u"ZÉ",
};

// No entry has a leading or trailing space, so whoever joins one to a name must add the separator.
inline constexpr const char16_t *tiposLaboratorio[] = {
    u"LABORATÓRIO", u"INDÚSTRIA FARMACÊUTICA", u"FARMACÊUTICA", u"LABORATÓRIOS", u"QUÍMICA E FARMACÊUTICA",
    u"GENÉRICOS",
};

inline constexpr const char16_t *nomesProprios[] = {
    u"JOÃO", u"MARIA", u"JOSÉ", u"ANA", u"ANTÔNIO", u"FRANCISCO", u"LUÍS", u"CONCEIÇÃO", u"SEBASTIÃO",
    u"GONÇALO", u"INÊS", u"CÉLIA", u"MÁRCIO", u"FÁBIO", u"PATRÍCIA", u"ROGÉRIO", u"SÉRGIO", u"VINÍCIUS",
    u"LETÍCIA", u"JÚLIA", u"CAIO", u"RENATA", u"OTÁVIO", u"BEATRIZ", u"CLÁUDIA", u"HELENA",
};

// With the 26 first names these 24 surnames make 624 pairs, so random draws can repeat a person's
// name. It cannot serve as a key.
inline constexpr const char16_t *sobrenomes[] = {
    u"SILVA", u"SANTOS", u"OLIVEIRA", u"SOUZA", u"PEREIRA", u"COSTA", u"RODRIGUES", u"ALMEIDA",
    u"NASCIMENTO", u"LIMA", u"ARAÚJO", u"FERNANDES", u"CARVALHO", u"GOMES", u"MARTINS", u"ROCHA",
    u"RIBEIRO", u"ALVES", u"MONTEIRO", u"MENDES", u"BARBOSA", u"FALCÃO", u"GUSMÃO", u"BRANDÃO",
};

// Only 16 names against 500 default customers, so a name taken from here alone must recur.
inline constexpr const char16_t *farmacias[] = {
    u"DROGARIA SÃO JOÃO", u"FARMÁCIA SANTA LUZIA", u"DROGARIA POPULAR", u"FARMÁCIA DO POVO",
    u"DROGARIA BOA SAÚDE", u"FARMÁCIA VIDA", u"DROGARIA BEM-ESTAR", u"FARMÁCIA SÃO BENTO",
    u"DROGARIA CONFIANÇA", u"FARMÁCIA NOSSA SENHORA APARECIDA", u"DROGARIA ECONÔMICA", u"FARMÁCIA ESPERANÇA",
    u"DROGARIA MODELO", u"FARMÁCIA CENTRAL", u"DROGARIA IPÊ", u"FARMÁCIA UNIÃO",
};

struct Cidade
{
    const char16_t *nome;
    const char16_t *uf;
    // Stored as a number, so a leading zero is lost: SÃO PAULO's 1310 stands for 01310 and has to
    // be padded to five digits when written.
    int cep; // first five digits
};
// Take the fields of one record together; drawing them separately would pair a city with another
// state's postal code.
inline constexpr Cidade cidades[] = {
    {u"SÃO PAULO", u"SP", 1310}, {u"CAMPINAS", u"SP", 13010}, {u"RIBEIRÃO PRETO", u"SP", 14010},
    {u"BELO HORIZONTE", u"MG", 30110}, {u"UBERLÂNDIA", u"MG", 38400}, {u"CURITIBA", u"PR", 80010},
    {u"LONDRINA", u"PR", 86010}, {u"PORTO ALEGRE", u"RS", 90010}, {u"FLORIANÓPOLIS", u"SC", 88010},
    {u"GOIÂNIA", u"GO", 74003}, {u"BRASÍLIA", u"DF", 70040}, {u"SALVADOR", u"BA", 40010},
    {u"RECIFE", u"PE", 50010}, {u"FORTALEZA", u"CE", 60010}, {u"BELÉM", u"PA", 66010},
    {u"VITÓRIA", u"ES", 29010}, {u"NITERÓI", u"RJ", 24020}, {u"SÃO LUÍS", u"MA", 65010},
    {u"MACEIÓ", u"AL", 57020}, {u"JOÃO PESSOA", u"PB", 58010}, {u"CUIABÁ", u"MT", 78005},
    {u"CAMPO GRANDE", u"MS", 79002},
};

inline constexpr const char16_t *bairros[] = {
    u"CENTRO", u"JARDIM AMÉRICA", u"VILA NOVA", u"SÃO CRISTÓVÃO", u"BOA VISTA", u"SANTA CECÍLIA",
    u"LIBERDADE", u"JARDIM PAULISTA", u"CONSOLAÇÃO", u"MOOCA", u"BELA VISTA", u"VILA MARIANA",
};

inline constexpr const char16_t *ruas[] = {
    u"RUA DAS FLORES", u"RUA XV DE NOVEMBRO", u"RUA SETE DE SETEMBRO", u"AVENIDA BARÃO DO RIO BRANCO",
    u"AVENIDA DOM PEDRO II", u"RUA TIRADENTES", u"RUA MARECHAL DEODORO", u"RUA SÃO BENTO",
    u"TRAVESSA DA CONCEIÇÃO", u"AVENIDA GETÚLIO VARGAS", u"RUA JOSÉ BONIFÁCIO", u"PRAÇA DA SÉ",
};

// Some names contain slashes, as in 30/60/90, so they cannot be used as file names unchanged.
inline constexpr const char16_t *condicoes[] = {
    u"À VISTA", u"BOLETO 28 DIAS", u"BOLETO 30/60 DIAS", u"BOLETO 30/60/90 DIAS", u"PROMOÇÃO DO MÊS",
    u"OFERTA GENÉRICOS", u"CONTRATO REDE", u"PRAZO ESTENDIDO", u"CAMPANHA DERMOCOSMÉTICOS",
    u"FEIRÃO DE PREÇOS", u"OPERAÇÃO LABORATÓRIO", u"PEDIDO ELETRÔNICO",
};

inline constexpr const char16_t *alvaras[] = {
    u"ALVARÁ SANITÁRIO", u"AUTORIZAÇÃO DE FUNCIONAMENTO (AFE)", u"AUTORIZAÇÃO ESPECIAL (AE)",
    u"CERTIDÃO DE REGULARIDADE TÉCNICA", u"LICENÇA DE FUNCIONAMENTO MUNICIPAL",
};

} // namespace catalogo::nomes

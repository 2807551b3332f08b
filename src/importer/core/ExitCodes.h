/*
 * Gives the importer's steps one set of integer results, grouped by the step that records them.
 * Codes of the work go through Execucao::registrar, where the last one wins, while codes of the
 * log go to registrarFalhaLog and leave the result alone. A new value must not be a multiple of
 * 256, or its low byte would read as success.
 */
#pragma once

namespace importador {

// Result codes of the importer (ImportadorExitCode). On Linux the process
// exit status keeps only the low 8 bits; the full code travels in the main
// program's restart arguments.
namespace codigo {
// Execucao starts from this value, so a run that records nothing ends as a success.
inline constexpr int Sucesso = 0;
// As an 8-bit exit status, -1 reads as 255.
inline constexpr int SemArquivoDeCarga = -1;
inline constexpr int FalhaConexao = 2;
inline constexpr int FalhaApagarBanco = 11;
inline constexpr int BancoInexistente = 12;
inline constexpr int RegrasTransacao = 71;
inline constexpr int RegrasComando = 74;
inline constexpr int RegrasAbrir = 76;
inline constexpr int RemocaoTransacao = 91;
inline constexpr int RemocaoTabelaExterna = 92;
inline constexpr int RemocaoTransacaoAposMover = 93;
inline constexpr int RemocaoPrimeiraChamada = 94;
inline constexpr int RemocaoSegundaChamada = 95;
inline constexpr int RemocaoApagarTemporaria = 96;
inline constexpr int FalhaCriarWorker = 101;
inline constexpr int FalhaIniciarWorker = 102;
inline constexpr int ProgramaPrincipalAtivo = 103;
inline constexpr int CargaTransacao = 412;
inline constexpr int CargaExternaPedido = 413;
inline constexpr int CargaChavesPedido = 414;
inline constexpr int CargaChavesItemPedido = 415;
inline constexpr int CargaExternaRetorno = 416;
inline constexpr int CargaChavesRetorno = 417;
inline constexpr int CargaChavesItemRetorno = 418;
inline constexpr int CargaTabelaExterna = 419;
inline constexpr int CargaVerificaDuplicados = 420;
inline constexpr int CargaCopia = 421;
inline constexpr int CargaApagarTemporaria = 422;
inline constexpr int CargaDuplicados = 423;
inline constexpr int CargaSalvarProxNumPedido = 424;
inline constexpr int CargaRestaurarProxNumPedido = 425;
inline constexpr int CargaRemoverAntigos = 427;
inline constexpr int IndicesListaDesativar = 428;
inline constexpr int IndicesDesativar = 429;
inline constexpr int IndicesListaAtivar = 430;
inline constexpr int IndicesAtivar = 431;
inline constexpr int IndicesListaEstatisticas = 432;
inline constexpr int IndicesEstatisticas = 433;
// The dump and erase modes (each low byte stays non-zero).
inline constexpr int DumpExportar = 601;
// 602 - 512 = 90 is what remains in the low byte.
inline constexpr int DumpImportar = 602;
// 603 - 512 = 91, the same low byte as RemocaoTransacao; only the full code tells them apart.
inline constexpr int ApagarBancoFalhou = 603;
// Failures of the log itself.
inline constexpr int LogCriarImportacao = 801;
inline constexpr int LogCriarExportaBanco = 802;
inline constexpr int LogCriarImportaBanco = 803;
// Shared by the erase log, the rules log and an unknown log mode.
inline constexpr int LogCriarOutros = 804;
inline constexpr int LogGravar = 805;
inline constexpr int LogGravarErroBanco = 806;
inline constexpr int LogQuebrarLinha = 811;
inline constexpr int LogFechar = 812;
} // namespace codigo

} // namespace importador

// Replacement of the screen's search logic for the lifecycle and condition
// tests while it is not on this branch: nothing is searched.
#include "screens/order/presenter/TelaPedido.h"

namespace pedidotela {

void TelaPedido::buscaProdutos(int) {}
int TelaPedido::getMinimoBuscaProdutos() { return 0; }
void TelaPedido::getInformacoesProdutos() {}
void TelaPedido::verificarFiltro() {}
void TelaPedido::verificarCategoria() {}
void TelaPedido::verificarSubCategoria() {}
void TelaPedido::carregarCategoria() {}
void TelaPedido::carregarFiltro() {}
void TelaPedido::atualizarStringCategorias() {}
void TelaPedido::setInformacaoTipoFiltro(const QString &) {}
void TelaPedido::setTipoInformacaoEstoque() {}
void TelaPedido::LoadListarKits() {}
void TelaPedido::pesquisaEnter() {}
void TelaPedido::entrarPesquisa() {}
void TelaPedido::tickPesquisa() {}
void TelaPedido::exibirTodosClicado() {}
void TelaPedido::filtroEstoqueClicado() {}
void TelaPedido::fecharResultado() {}

} // namespace pedidotela
